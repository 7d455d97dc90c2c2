#pragma once
#include "platform/core/object.h"

namespace orolume {
class Footer;
class Header;
class PresentPeak;
class Toast;
}  // namespace orolume

namespace orolume::platform {
class RectTransform;
}

namespace orolume::scenes {

// The screen frame's parts of "Map": a toast, the present-peak bar, and the
// header and footer bars.
Toast* BuildToastTree(const char* name, platform::GameObject* parent, bool isCenter);
PresentPeak* BuildPresentPeakTree(platform::GameObject* parent);
Header* BuildHeaderTree(platform::GameObject* parent);
Footer* BuildFooterTree(platform::GameObject* parent, platform::RectTransform* advertisement);

}  // namespace orolume::scenes
