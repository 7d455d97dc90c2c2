/*
 * Routes one pointer's gesture to the slider it began on, or leaves it to the scroll view. The
 * press records the slider and the pointer id, the first drag settles the axis, and the release
 * clears the id.
 */
#include "frame/ScrollSlider.h"

#include "frame/SettingSlider.h"
#include "platform/ui/controls.h"

namespace orolume {

using namespace platform;

void ScrollSlider::OnPointerDown(PointerEventData& eventData) {
  SetVertical(true);
  // The sliders' own parts (track, fill, handle) sit right under them.
  const GameObject* hit = eventData.pointerCurrentRaycast.get();
  const GameObject* parent = hit ? hit->parent() : nullptr;
  if (parent && slider1 && parent == slider1->gameObject()) {
    slider = slider1;
    pointerId = eventData.pointerId;
  } else if (parent && slider2 && parent == slider2->gameObject()) {
    slider = slider2;
    pointerId = eventData.pointerId;
  }
  // Cleared so that the next Drag weighs the axis again, and a release without a drag counts as a
  // tap.
  if (Follows(eventData)) slider->dragging = false;
}

void ScrollSlider::OnBeginDrag(PointerEventData& eventData) {
  if (Follows(eventData)) slider->dragging = false;
}

void ScrollSlider::OnDrag(PointerEventData& eventData) {
  if (!Follows(eventData)) return;
  Ref<ScrollSlider> self(this);
  slider->Drag(eventData, [self](bool taken) {
    if (!self) return;
    if (taken) {
      self->SetVertical(false);
    } else {
      // The rest of the gesture scrolls the panel.
      self->pointerId = -1;
    }
  });
}

void ScrollSlider::OnPointerUp(PointerEventData& eventData) {
  // After a scroll the id is already −1, so the release neither moves the slider nor reaches
  // onChanged.
  if (!Follows(eventData)) return;
  slider->Release(eventData);
  pointerId = -1;
  SetVertical(true);
}

bool ScrollSlider::Follows(const PointerEventData& eventData) const {
  return slider && pointerId != -1 && pointerId == eventData.pointerId;
}

void ScrollSlider::SetVertical(bool on) {
  if (scrollRect) scrollRect->vertical = on;
}

}  // namespace orolume
