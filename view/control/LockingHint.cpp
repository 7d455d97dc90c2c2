/*
 * Runs the hint from its remaining time down to its removal.
 */
#include "view/control/LockingHint.h"

#include <algorithm>

#include "frame/UI.h"
#include "platform/core/time.h"

namespace orolume {

void LockingHint::Update() {
  if (time <= 0) {
    platform::Destroy(gameObject());
    return;
  }
  // With 0.25 s left k is 0.5, giving 0.75 of full size at alpha 0.25.
  const float k = std::clamp(2 * time, 0.0f, 1.0f);
  const float s = (1 - k * k) * scale;
  if (rect) rect->SetLocalScale({s, s, s});
  if (group) group->alpha = k * k;
  time -= platform::Time::deltaTime();
  if (rect) rect->SetLocalEulerAngles({0, 0, static_cast<float>(UI::rotation)});
}

}  // namespace orolume
