#pragma once
#include "platform/core/object.h"

namespace orolume {
class Advertisement;
}  // namespace orolume

namespace orolume::scenes {

// The advert's reserved area under `parent`, which should cover the screen:
// "Advertisement", anchored at the bottom centre and 0 high until a banner
// has loaded, with the waiting spinner "Waitting" hanging from its top.
Advertisement* BuildAdvertisementTree(platform::GameObject* parent);

}  // namespace orolume::scenes
