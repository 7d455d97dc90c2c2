#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/device/Device.h"

namespace orolume::platform {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels from the bottom-left corner
  Vector2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);
  // The back key was released in this frame.
  static bool BackKeyUp();

  // Engine side: turns the device's raw touch events into this frame's touches.
  static void BeginFrame(std::vector<device::TouchEvent> events);
  static void Reset();
};

}  // namespace orolume::platform
