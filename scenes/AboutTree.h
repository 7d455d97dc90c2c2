#pragma once
#include "platform/core/object.h"

namespace orolume {
class About;
class AboutButton;
}  // namespace orolume

namespace orolume::platform {
class RectTransform;
}

namespace orolume::scenes {

// The about page, put into `canvas` right under `before`, active so that its
// first frame lays it out and closes it; the header's `button` square becomes
// its about button.
About* BuildAboutTree(platform::GameObject* canvas, platform::RectTransform* button, platform::GameObject* before);

}  // namespace orolume::scenes
