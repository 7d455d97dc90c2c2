#pragma once
#include "platform/core/math.h"

namespace orolume::platform {

namespace device {
class Device;
}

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

  // Engine side: takes the phone's raw touch events and turns them into this
  // frame's touches.
  static void BeginFrame(device::Device& phone);
  static void Reset();
};

}  // namespace orolume::platform
