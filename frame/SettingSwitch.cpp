#include "frame/SettingSwitch.h"

#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace orolume {

using namespace platform;

namespace {

constexpr float kPressedAlpha = 0.7f;
constexpr float kSlideSeconds = 0.3f;
// The knob's centre along the track, in panel units.
constexpr float kKnobOff = 40;
constexpr float kKnobTravel = 80;

void SetAlpha(const Ref<Text>& text, float alpha) {
  if (text) text->color.a = alpha;
}

}  // namespace

void (*SettingSwitch::switchGPSInfo)(const Ref<GPSInfo>&, bool) = nullptr;

void SettingSwitch::Awake() { UpdateColor(); }

void SettingSwitch::OnPointerDown(PointerEventData&) { SetAlpha(title, kPressedAlpha); }

void SettingSwitch::OnPointerUp(PointerEventData&) { SetAlpha(title, 1); }

void SettingSwitch::OnPointerClick(PointerEventData&) { Switch(false); }

void SettingSwitch::Switch(bool fast) {
  on = !on;
  if (fast) {
    rate = on ? 1.0f : 0.0f;
    UpdateColor();
    return;
  }
  // A click during the slide turns it round from where the knob stands.
  tween.Kill();
  tween = Tween::To(
              this, [this] { return rate; }, [this](float v) { rate = v; }, on ? 1.0f : 0.0f, kSlideSeconds)
              .SetEase(Ease::OutQuart)
              .OnUpdate([this] { UpdateColor(); });
  // The owner hears of it at once, not when the knob arrives.
  if (setting) {
    setting->Switch(type, on);
  } else if (switchGPSInfo) {
    switchGPSInfo(gpsInfo, on);
  }
}

void SettingSwitch::UpdateColor() {
  const Color off = UI::buttonColor, lit = UI::themeColor;
  const Color color{off.r + (lit.r - off.r) * rate, off.g + (lit.g - off.g) * rate, off.b + (lit.b - off.b) * rate,
                    off.a + (lit.a - off.a) * rate};
  if (bar) bar->color = color;
  if (border) border->color = color;
  if (toggle) toggle->anchoredPosition = {kKnobOff + kKnobTravel * rate, 0};
}

}  // namespace orolume
