#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace orolume::platform {

class TerrainData;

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

// Why the AR session does not track, by the platform's numbering.
enum ARNotTrackingReason : int {
  kArReasonNone = 0,
  kArReasonInitializing = 1,
  kArReasonRelocalizing = 2,
  kArReasonInsufficientLight = 3,
  kArReasonInsufficientFeatures = 4,
  kArReasonExcessiveMotion = 5,
  kArReasonUnsupported = 6,
  kArReasonCameraUnavailable = 7,
};
constexpr int kArReasonCount = 8;

// An install of the AR service asked of the platform; a routine waits on
// `isDone`, after which the session state tells how it went.
struct ARInstallRequest {
  bool isDone = false;
};

// The phone's own camera, as it truly stands: where, how turned, its lens,
// and the terrain tiles of the world in front of it.
struct ARCameraView {
  struct Tile {
    std::shared_ptr<const TerrainData> data;
    Vector3 position;  // the south-west corner, in scene coordinates
  };
  Vector3 position;
  Quaternion rotation;
  float fieldOfView = 60;  // vertical, degrees
  std::vector<Tile> tiles;
};

class ARSession {
 public:
  static int state();
  static int notTrackingReason();
  // Switched off: the session, and the camera's image with it, stands still.
  static bool paused();
  // Counts the times the session was switched on, so that a still image
  // belongs to one run of it.
  static int run();
  // Whether the phone knows the world its camera sees; then the camera image
  // is drawn from the phone's own camera.
  static bool knowsWorld();
  // That camera at the location fix; none without a world, or at a fix off it.
  static std::optional<ARCameraView> TrueCamera();
  // The platform answers later; the state reads "installing" meanwhile.
  static std::shared_ptr<ARInstallRequest> RequestInstall();
  // Starts the running session over: it initialises again and tracks once
  // the platform has found its bearings. A stopped session stays stopped.
  static void Reset();
};

// The AR session itself: enabled once the service is ready, it brings the
// session up through initialising to tracking, at the platform's pace.
// Switched off, the session stops: it falls back to ready, and the camera's
// image and pose stand still until it is switched on and tracks again.
class ARSessionComponent : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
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
