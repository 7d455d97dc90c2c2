#pragma once
#include "platform/core/object.h"

namespace orolume {
class InfoPanel;
}

namespace orolume::scenes {

// The status strip as a band across `parent`'s width, anchored at its bottom.
InfoPanel* BuildInfoPanelTree(platform::GameObject* parent);

}  // namespace orolume::scenes
