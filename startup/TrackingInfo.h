#pragma once
#include "platform/core/object.h"

namespace orolume {

// Its panel arrives with its own change; until then it is never open.
class TrackingInfo : public platform::Component {
 public:
  static bool open;
};

inline bool TrackingInfo::open = false;

}  // namespace orolume
