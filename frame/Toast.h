#pragma once
#include <string>

#include "platform/object.h"

namespace orolume {

// A short message strip over the view. The hub finds the scene's two toasts
// when it starts; showing messages arrives with the toast itself.
class Toast : public platform::Component {
 public:
  void Set(const std::string& info, bool error) {
    (void)info;
    (void)error;
  }
  void Clear() {}
};

}  // namespace orolume
