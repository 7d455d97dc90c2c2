#include "frame/QualityButton.h"

#include "frame/Setting.h"

namespace orolume {

using namespace platform;

namespace {
// Drawn at twice its size, which is the title's height; a little smaller while pressed.
constexpr float kScale = 2;
constexpr float kPressedScale = kScale * 0.93f;
}  // namespace

void QualityButton::OnPointerDown(PointerEventData&) {
  transform()->SetLocalScale({kPressedScale, kPressedScale, kPressedScale});
}

void QualityButton::OnPointerUp(PointerEventData&) { transform()->SetLocalScale({kScale, kScale, kScale}); }

void QualityButton::OnPointerClick(PointerEventData&) {
  if (!setting) return;
  // Open until the panel opens again.
  setting->showQualityInfo = true;
  setting->UpdateQualityInfo();
}

}  // namespace orolume
