#pragma once
#include "platform/core/object.h"

namespace orolume::platform {
class ARSessionComponent;
}

namespace orolume::scenes {

// The tracking banner ("Tracking", hanging from the header) and its help
// panel ("TrackingInfo"), as two children appended to `canvas`. Returns the
// banner's object.
platform::GameObject* BuildTracking(platform::GameObject* canvas, platform::ARSessionComponent* arSession);

}  // namespace orolume::scenes
