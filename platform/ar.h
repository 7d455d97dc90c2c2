#pragma once
#include <vector>

#include "platform/object.h"

namespace orolume::platform {

// The AR session's state, by the platform's numbering.
enum ARSessionState : int {
  kArNone = 0,
  kArUnsupported = 1,
  kArCheckingAvailability = 2,
  kArNeedsInstall = 3,
  kArInstalling = 4,
  kArReady = 5,
  kArSessionInitializing = 6,
  kArSessionTracking = 7,
};

class ARSession {
 public:
  static int state();
  static int notTrackingReason();
};

// Puts the tracked camera pose on its object's local pose at the start of
// every frame while the session tracks.
class ARPoseDriver : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  static void ApplyAll();
};

}  // namespace orolume::platform
