#pragma once
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace orolume {
class LayerButton;
class Peak;
class Setting;
}  // namespace orolume

namespace orolume::platform {
class Material;
class RectTransform;
struct Sprite;
}  // namespace orolume::platform

namespace orolume::scenes {

// The settings panel "Setting" under `canvas`, closed, with its dim mask, its
// scroll view and everything in it; the grid overlay "Grid" under
// `gridParent`, first there so that what else lies under that parent draws
// over it; and the frame-rate watch "Performance" at the scene's root. The
// panel's setting loads when the scene wakes.
Setting* BuildSettingTree(platform::GameObject* canvas, platform::GameObject* gridParent, Peak* peak,
                           std::shared_ptr<platform::Material> outlineMaterial);

// The header's settings button in the header's square `button`: it opens the panel.
LayerButton* BuildLayerButtonTree(platform::RectTransform* button, Setting* setting);

}  // namespace orolume::scenes
