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
  // The engine's full-screen flag: on, its window hides the system's status bar.
  static bool fullScreen();
  static void SetFullScreen(bool on);
};

}  // namespace orolume::platform
