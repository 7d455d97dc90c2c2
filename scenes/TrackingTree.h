#pragma once
#include "platform/core/object.h"

namespace orolume::platform {
class ARSessionComponent;
class RectTransform;
}

namespace orolume::scenes {

// The tracking banner ("Tracking", hanging from the header) and its help
// panel ("TrackingInfo"), as two children appended to `canvas`. Returns the
// banner's object.
platform::GameObject* BuildTrackingTree(platform::GameObject* canvas, platform::ARSessionComponent* arSession);

// A band under the header, as high as the part of the open banner (the
// object that BuildTrackingTree returned) that reaches below the compass strip,
// in portrait; the header stacks it over the bands below it, which the
// banner would otherwise cover.
platform::RectTransform* BuildBannerRoom(platform::GameObject* header, platform::GameObject* banner);

}  // namespace orolume::scenes
