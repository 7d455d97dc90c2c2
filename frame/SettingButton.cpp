/*
 * Sets fixed scales and alphas on press and release, so repeated events do not add up; the click
 * alone reaches Setting.
 */
#include "frame/SettingButton.h"

#include "frame/Setting.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace orolume {

using namespace platform;

namespace {

constexpr float kIconScale = 0.6f;
constexpr float kPressedShrink = 0.95f;
constexpr float kPressedAlpha = 0.7f;

}  // namespace

void SettingButton::OnPointerDown(PointerEventData&) {
  // 0.6 × 0.95 = 0.57 while pressed.
  const float s = kIconScale * kPressedShrink;
  if (icon) icon->SetLocalScale({s, s, s});
  if (title) title->color.a = kPressedAlpha;
}

void SettingButton::OnPointerUp(PointerEventData&) {
  if (icon) icon->SetLocalScale({kIconScale, kIconScale, kIconScale});
  if (title) title->color.a = 1;
}

void SettingButton::OnPointerClick(PointerEventData&) {
  // Select changes a setting only for 1, 2 and 4 to 6; type 5 picks name mode 2.
  if (setting) setting->Select(type);
}

}  // namespace orolume
