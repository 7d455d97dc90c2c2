#pragma once
#include <string>

#include "frame/UI.h"
#include "platform/core/object.h"

namespace orolume {

// The out-of-range notice; for now it keeps only its open flag and its text.
class OutOfRange : public platform::Component {
 public:
  static bool open;
  std::string info;

  void Awake() override { UI::RegisterOutOfRange(&open); }

  void Open(bool fast) {
    (void)fast;
    open = true;
  }
  void Close() { open = false; }
  void Set(const std::string& text) { info = text; }
};

inline bool OutOfRange::open = false;

}  // namespace orolume
