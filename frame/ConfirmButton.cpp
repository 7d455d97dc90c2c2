/*
 * Turns pointer events into press, release and click steps: a press arms the click, and a long
 * enough drag disarms it until the next press.
 */
#include "frame/ConfirmButton.h"

#include "frame/UI.h"

namespace orolume {

using namespace platform;

namespace {
constexpr float kCancelUnits = 10;
constexpr float kPressedScale = 0.9f;
}  // namespace

void ConfirmButton::OnPointerDown(PointerEventData& eventData) {
  pressPosition = eventData.position;
  canClick = true;
  OnPress();
}

// At a dpiScale of 3 the limit is 30, so a move of 29 keeps the click and one of 30 cancels it.
void ConfirmButton::OnDrag(PointerEventData& eventData) {
  if (canDrag) return;
  // Once cancelled, a press stays cancelled even if the finger comes back.
  canClick = canClick && (eventData.position - pressPosition).magnitude() < kCancelUnits * UI::dpiScale;
}

void ConfirmButton::OnPointerUp(PointerEventData&) { OnRelease(); }

void ConfirmButton::OnPointerClick(PointerEventData&) {
  if (canClick) OnClick();
}

void HeaderButton::OnPointerDown(PointerEventData&) {
  if (pivot) pivot->SetLocalScale({kPressedScale, kPressedScale, kPressedScale});
}

void HeaderButton::OnPointerUp(PointerEventData&) {
  if (pivot) pivot->SetLocalScale({1, 1, 1});
}

}  // namespace orolume
