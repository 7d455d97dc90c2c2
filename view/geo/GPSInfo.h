#pragma once
#include "platform/object.h"

namespace orolume {

// The custom-location panel; it arrives with its own change. Until then it
// is never open.
class GPSInfo : public platform::Component {
 public:
  static bool open;
};

inline bool GPSInfo::open = false;

}  // namespace orolume
