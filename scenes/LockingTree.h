#pragma once
#include <memory>

#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/services/ar.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace orolume {
class Compass;
class Locking;
}  // namespace orolume

namespace orolume::scenes {

// The frozen view: the freeze button in the header's `button` rectangle, and
// the hint square with its two hint templates at the middle of the main
// interface, whose alpha group `canvas` the freeze hides for its capture.
Locking* BuildLockingTree(platform::RectTransform* button, platform::CanvasGroup* canvas,
                      platform::Component* postprocessed, platform::ARSessionComponent* arSession,
                      platform::Transform* arCamera, Compass* compass,
                      std::shared_ptr<platform::Material> postprocessMaterial);

}  // namespace orolume::scenes
