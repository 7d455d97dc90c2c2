#pragma once
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace orolume {

// The short-lived pause or play symbol over the view at a freeze or a
// resume: it grows from nothing to full size while it fades out, then
// removes itself.
class LockingHint : public platform::Component {
 public:
  float time = 0.5f;  // seconds left
  float scale = 1;
  platform::Ref<platform::RectTransform> rect;
  platform::Ref<platform::CanvasGroup> group;

  void Update() override;
};

}  // namespace orolume
