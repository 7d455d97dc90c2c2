#pragma once
#include "platform/core/object.h"
#include "platform/render/camera.h"

namespace orolume {
class Detail;
}

namespace orolume::scenes {

// The peak detail panel "Detail" under `parent`, centred on the screen and
// closed once its first layout is done. Presses on it bubble up to `parent`,
// so the view's touch surface should hold it. `viewCamera` is the viewer's eye.
Detail* BuildDetailTree(platform::GameObject* parent, platform::Camera* viewCamera);

}  // namespace orolume::scenes
