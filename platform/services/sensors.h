#pragma once
#include "platform/core/math.h"

namespace orolume::platform {

class Gyroscope {
 public:
  static bool enabled();
  static void SetEnabled(bool enabled);
  // The device's attitude, as the platform reports it.
  static Quaternion attitude();
};

// The magnetometer. Like the phone's, it reads zeros until the app enables it.
class Compass {
 public:
  static bool enabled();
  static void SetEnabled(bool enabled);
  // The magnetic field in microtesla, on the device's axes.
  static Vector3 rawVector();
  // Degrees clockwise from magnetic north, as the device computes it.
  static float magneticHeading();
};

}  // namespace orolume::platform
