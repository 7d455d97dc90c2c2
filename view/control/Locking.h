#pragma once
#include "platform/core/object.h"

namespace orolume {

// The frozen view; until it lands the view is never frozen.
class Locking : public platform::Component {
 public:
  static bool paused;
  static float arCameraPausedAngle;  // the AR camera's roll held at the freeze
  static bool IsPaused() { return paused; }
};

inline bool Locking::paused = false;
inline float Locking::arCameraPausedAngle = 0;

}  // namespace orolume
