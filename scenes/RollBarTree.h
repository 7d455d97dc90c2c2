#pragma once
#include "platform/core/object.h"

namespace orolume {
class RollBar;
}  // namespace orolume

namespace orolume::scenes {

// The roll bar as a band across the top of `parent` (the header hangs it
// under the compass strip): the track and its knob in a panel centred on the
// screen, an arrow at either end, and a halo round the knob while it is
// touched. The track area takes the touches.
RollBar* BuildRollBarTree(platform::GameObject* parent);

}  // namespace orolume::scenes
