#pragma once
#include "platform/math.h"

namespace orolume::platform {

class Gyroscope {
 public:
  static bool enabled();
  static void SetEnabled(bool enabled);
  // The device's attitude, as the platform reports it.
  static Quaternion attitude();
};

}  // namespace orolume::platform
