#pragma once
#include "platform/object.h"

namespace orolume {

// The out-of-range notice; it arrives with its own change.
class OutOfRange : public platform::Component {
 public:
  static bool open;
};

inline bool OutOfRange::open = false;

}  // namespace orolume
