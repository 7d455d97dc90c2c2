/*
 * Puts a bare banner panel and an inactive help panel side by side under the canvas.
 */
#include "scenes/Tracking.h"

#include "platform/services/ar.h"
#include "scenes/Builder.h"
#include "startup/TrackingInfo.h"

namespace orolume::scenes {

platform::GameObject* BuildTracking(platform::GameObject* canvas, platform::ARSessionComponent* arSession) {
  (void)arSession;
  platform::GameObject* banner = Panel("Tracking", canvas);
  // Appended after the banner, so once active it draws over it.
  Inactive(Panel("TrackingInfo", canvas))->AddComponent<TrackingInfo>();
  return banner;
}

}  // namespace orolume::scenes
