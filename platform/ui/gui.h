#pragma once
// The immediate-mode GUI pass: controls asked for from OnGUI, answered from
// this frame's touches.
#include "platform/ui/rect.h"

namespace orolume::platform {

class GUI {
 public:
  // True when, in this frame, a touch ended inside `screenRect` (pixels, y
  // from the bottom) after its press began inside it; how far it wandered
  // in between does not matter. Draws nothing.
  static bool Button(const Rect& screenRect);
};

}  // namespace orolume::platform
