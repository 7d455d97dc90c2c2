#pragma once
#include "platform/core/object.h"
#include "platform/render/camera.h"

namespace orolume {
class CompassBar;
}

namespace orolume::scenes {

// The compass strip under `canvas`, built as the canvas's last child so that
// it follows the header; its point on the circle goes under `compassParent`.
CompassBar* BuildCompassBarTree(platform::GameObject* canvas, platform::GameObject* header,
                            platform::Transform* arCamera, platform::Camera* viewCamera,
                            platform::Transform* compassParent);

}  // namespace orolume::scenes
