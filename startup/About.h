#pragma once
#include "platform/core/object.h"

namespace orolume {

// Its panel arrives with its own change; until then it is never open.
class About : public platform::Component {
 public:
  static bool open;
};

inline bool About::open = false;

}  // namespace orolume
