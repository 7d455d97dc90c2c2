#pragma once
// The platform's runtime permissions: whether one is held, and a request that
// shows the system's dialog.
#include <functional>
#include <string>

namespace orolume::platform {

class Permission {
 public:
  static constexpr const char* kCamera = "android.permission.CAMERA";
  static constexpr const char* kFineLocation = "android.permission.ACCESS_FINE_LOCATION";
  static constexpr const char* kCoarseLocation = "android.permission.ACCESS_COARSE_LOCATION";

  // The user's answer to a request.
  enum Answer { kDenied = 0, kGranted = 1, kShouldAsk = 2 };

  static bool HasUserAuthorizedPermission(const std::string& name);
  // Asks for `name`. `answered` runs once, on the main thread at the start of
  // the frame in which the user answers the dialog: at once for a permission
  // already held, or refused for good. It may outlive the object that asked,
  // so it must hold a weak handle to whatever it touches. Outside a run it is
  // never called.
  static void RequestUserPermission(const std::string& name, std::function<void(int answer)> answered);
};

}  // namespace orolume::platform
