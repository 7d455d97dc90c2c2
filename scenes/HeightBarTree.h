#pragma once
#include "platform/core/object.h"

namespace orolume {
class GPS;
class HeightBar;
}  // namespace orolume

namespace orolume::scenes {

// The height bar under `parent`, which should cover the screen: a holder
// "Height" with the bar along the right edge, vertically centred, and its
// popup at the screen's centre. Only the bar's touch area takes touches, so
// the holder goes above the view's touch surface. `cameraOffset` is the rig
// node the offset lifts (under "AR Session Origin"); `gps` shows the offset
// in the status strip.
HeightBar* BuildHeightBarTree(platform::GameObject* parent, platform::GameObject* cameraOffset, GPS* gps);

}  // namespace orolume::scenes
