#pragma once
#include "platform/core/object.h"

namespace orolume {
class GPS;
class GPSButton;
class GPSInfo;
class Loading;
class OutOfRange;
}  // namespace orolume

namespace orolume::scenes {

// The custom-location panel "GPSInfo" as the last child of `canvas`: its dim
// mask, and the panel with its title, the two labelled fields, their hidden
// note rows, the message, the switch and the confirm button. It reads the
// stored position when the scene wakes and closes itself at the end of its
// first frame.
GPSInfo* BuildGPSInfoTree(platform::GameObject* canvas, GPS* gps, Loading* loading);

// The out-of-range notice "OutOfRange" as the last child of `canvas`: its
// backdrop, the icon block at the top and the text block at the bottom with
// the position and the button that opens `gpsInfo`. It closes itself after
// its first complete layout.
OutOfRange* BuildOutOfRangeTree(platform::GameObject* canvas, GPSInfo* gpsInfo);

// The main view's custom-location button "GPSButton" under `parent`: a round
// button with the location icon, 120 pixels square until placed; its parts
// follow its rectangle.
GPSButton* BuildGPSButtonTree(platform::GameObject* parent, GPSInfo* gpsInfo);

}  // namespace orolume::scenes
