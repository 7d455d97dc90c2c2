#pragma once
#include "platform/ui/rect.h"

namespace orolume::platform {

// The screen as the platform reports it: pixels, density and the safe area
// (origin at the bottom-left corner).
class Screen {
 public:
  static constexpr int kNeverSleep = -1;

  static int width();
  static int height();
  // Dots per inch; 0 when the platform does not know.
  static float dpi();
  static Rect safeArea();
  static int sleepTimeout();
  static void SetSleepTimeout(int timeout);
};

}  // namespace orolume::platform
