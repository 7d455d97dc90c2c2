#pragma once
#include "platform/core/object.h"

namespace orolume {
class Controller;
}  // namespace orolume

namespace orolume::scenes {

// The view controller's touch feedback under `surface` (the full-screen
// touch surface): the drag hint at the screen's centre, the tap ripple and
// the precision-mode indicator, none of which takes touches. Hands their
// references to `controller`.
platform::GameObject* BuildTouchFeedbackTree(platform::GameObject* surface, Controller* controller);

}  // namespace orolume::scenes
