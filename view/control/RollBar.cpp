#include "view/control/RollBar.h"

#include <algorithm>

#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/core/math.h"
#include "platform/services/screen.h"

namespace orolume {

using namespace platform;

float RollBar::siteRate = 0;

namespace {

constexpr float kKnobScale = 0.12f;  // per density unit, for the knob and the arrows
constexpr float kPaddingShare = 1.3f;  // the track's inset, in knob widths
constexpr float kMarginUnits = 12;     // the control's height beyond the knob's
constexpr float kNarrowUnits = 300;    // screens up to this wide get a panel across them
constexpr float kPanelUnits = 250;
constexpr double kTapMillis = 500;
constexpr float kHintInSeconds = 0.2f;
constexpr float kHintOutSeconds = 0.3f;
constexpr float kSpringBackSeconds = 0.5f;

}  // namespace

void RollBar::Start() { rect = dynamic_cast<RectTransform*>(transform()); }

void RollBar::Update() {
  if (!panel || !bar) return;
  const float d = UI::dpiScale;
  // The geometry, once per density.
  if (d != dpiScale) {
    dpiScale = d;
    const float s = kKnobScale * d;
    bar->SetLocalScale({s, s, s});
    if (leftArrow) leftArrow->SetLocalScale({s, s, s});
    if (rightArrow) rightArrow->SetLocalScale({s, s, s});
    size = bar->rect().width * bar->localScale().x;
    padding = Mathf::RoundToInt(size * kPaddingShare);
    const float barScaleY = bar->localScale().y;
    for (RectTransform* segment : {leftBar.get(), rightBar.get()}) {
      if (segment) segment->SetLocalScale({1, barScaleY, 1});
    }
    if (leftBar) leftBar->anchoredPosition = {static_cast<float>(padding), 0};
    if (rightBar) rightBar->anchoredPosition = {-static_cast<float>(padding), 0};
    // The arrows stand in the middle of the insets.
    if (leftArrow) leftArrow->anchoredPosition = {static_cast<float>(padding) / 2, 0};
    if (rightArrow) rightArrow->anchoredPosition = {-static_cast<float>(padding) / 2, 0};
    if (rect) rect->sizeDelta = {rect->sizeDelta.x, size + kMarginUnits * d};
    halfThickness = (leftBar ? leftBar->rect().height : 0) * barScaleY / 2;
  }
  // The track and the knob, every frame.
  const float screenWidth = static_cast<float>(Screen::width());
  const float width = kNarrowUnits * d < screenWidth ? kPanelUnits * d : screenWidth;
  panel->sizeDelta = {width, panel->sizeDelta.y};
  // A panel too narrow for the knob and its insets would give a negative travel,
  // which turns the segments inside out and the drag backwards: no travel instead.
  halfLength = std::max(0.0f, (width - size - 2 * static_cast<float>(padding)) / 2);
  const float x = halfLength * siteRate;
  bar->anchoredPosition = {x, 0};
  if (leftBar) leftBar->sizeDelta = {halfLength + x + halfThickness, leftBar->sizeDelta.y};
  if (rightBar) rightBar->sizeDelta = {halfLength - x + halfThickness, rightBar->sizeDelta.y};
}

void RollBar::OnPointerDown(PointerEventData& eventData) {
  // A press stops a spring-back under way and shows the hint.
  dragging = false;
  hintTween.Kill();
  resetTween.Kill();
  FadeHint(1, kHintInSeconds, Ease::OutQuart);
  // Only a press on the knob can become a quick tap; the panel is centred on the screen.
  const float knob = (bar ? bar->anchoredPosition.x : 0) + static_cast<float>(Screen::width()) / 2;
  const float px = eventData.position.x;
  touchTime = px >= knob - size / 2 && px <= knob + size / 2 ? UI::GetTime() : 0;
  // The outlines show while the bar is touched.
  Setting::ShowLine(true);
}

void RollBar::OnDrag(PointerEventData& eventData) {
  const float px = eventData.position.x;
  // The first drag event anchors the drag; nothing moves.
  if (!dragging) {
    dragging = true;
    startDragSite = px;
    startBarSite = bar ? bar->anchoredPosition.x : 0;
    return;
  }
  // With no travel the rate would be ±infinity or NaN, and the knob would leave the
  // bar: it stays where it is.
  if (halfLength <= 0) return;
  siteRate = (startBarSite + px - startDragSite) / halfLength;
  if (siteRate < -1 || siteRate > 1) {
    siteRate = Mathf::Clamp(siteRate, -1.0f, 1.0f);
    // From where the last layout put the knob, not from the end.
    startDragSite = px;
    startBarSite = bar ? bar->anchoredPosition.x : 0;
  }
}

void RollBar::OnPointerUp(PointerEventData&) {
  // A quick tap on the knob springs it back to the centre.
  if (!dragging && touchTime != 0 && UI::GetTime() - touchTime < kTapMillis) {
    resetTween.Kill();
    resetTween = Tween::To(
                     this, [] { return siteRate; }, [](float v) { siteRate = v; }, 0, kSpringBackSeconds)
                     .SetEase(Ease::OutQuart);
  }
  dragging = false;
  hintTween.Kill();
  FadeHint(0, kHintOutSeconds, Ease::OutQuad);
  Setting::ShowLine(false);
}

void RollBar::UpdateHint() {
  if (hint) hint->color = Color(1, 1, 1, hintOpacity);
}

void RollBar::FadeHint(float to, float seconds, Ease ease) {
  hintTween = Tween::To(
                  this, [this] { return hintOpacity; }, [this](float v) { hintOpacity = v; }, to, seconds)
                  .SetEase(ease)
                  .OnUpdate([this] { UpdateHint(); });
}

}  // namespace orolume
