#pragma once
#include <memory>

#include "platform/core/object.h"

namespace orolume {
class Peak;
class Setting;
}  // namespace orolume

namespace orolume::platform {
class Material;
}

namespace orolume::scenes {

// The settings panel "Setting" under `canvas`, closed, and the grid overlay
// "Grid" under `gridParent`, first there so that what else lies under that
// parent draws over it. The panel's setting loads when the scene wakes.
Setting* BuildSettingPanel(platform::GameObject* canvas, platform::GameObject* gridParent, Peak* peak,
                           std::shared_ptr<platform::Material> outlineMaterial);

}  // namespace orolume::scenes
