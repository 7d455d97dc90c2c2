#pragma once
#include <string>

namespace orolume::platform {

// The calls that the app makes into the Android side. Each reports whether it
// went through; a failure never escapes as an exception.
class AndroidBridge {
 public:
  // Asks the host activity to move its task to the background.
  static bool MoveTaskToBack(bool nonRoot);
};

}  // namespace orolume::platform
