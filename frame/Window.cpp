/*
 * Opens, closes and lays out a panel window around one value, rate, which ApplyRate turns into the
 * panel's scale and opacity and the mask's darkness. Open and Close flip the flag from OpenFlag
 * before the slide starts, so the back-key order sees the new state at once.
 */
#include "frame/Window.h"

#include <algorithm>

#include "frame/UI.h"

namespace orolume {

using namespace platform;

namespace {

constexpr float kOpenSeconds = 0.3f;
constexpr float kCloseSeconds = 0.4f;
constexpr float kMaskAlpha = 75.0f / 255.0f;
constexpr float kSideMargin = 10;    // density units kept free across the screen

}  // namespace

void Window::Start() {
  UI::RegisterBack(BackIndex(), &OpenFlag());
  root_ = dynamic_cast<RectTransform*>(transform());
  ApplyRate();
  gameObject()->SetActive(false);
}

void Window::Update() {
  Layout();
  if (UI::CanBack(BackIndex())) OnBack();
}

// Slides from the current rate, so a window closed while still opening shrinks from where it
// stands. Callers store the result in tween, or the next slide could not stop this one.
Tween Window::StartRate(float target, float seconds) {
  tween.Kill();
  return Tween::To(this, [this] { return rate; }, [this](float v) { rate = v; }, target, seconds)
      .SetEase(Ease::OutQuart)
      .OnUpdate([this] { ApplyRate(); });
}

void Window::Open() {
  bool& open = OpenFlag();
  if (open) return;
  open = true;
  gameObject()->SetActive(true);
  if (mask) mask->raycastTarget = true;
  tween = StartRate(1, kOpenSeconds).OnComplete([this] {
    // The confirm button takes taps only once the window stands open.
    if (buttonBorder) buttonBorder->raycastTarget = true;
  });
  Layout();
}

void Window::Close() {
  bool& open = OpenFlag();
  if (!open) return;
  open = false;
  if (buttonBorder) buttonBorder->raycastTarget = false;
  if (mask) mask->raycastTarget = false;
  tween = StartRate(0, kCloseSeconds).OnComplete([this] { gameObject()->SetActive(false); });
  UI::WindowBeginClose();
}

void Window::ApplyRate() {
  if (panel) panel->SetLocalScale({rate, rate, rate});
  if (panelGroup) panelGroup->alpha = rate;
  if (mask) mask->color = Color(0, 0, 0, rate * kMaskAlpha);
}

void Window::Layout() {
  const float side = UI::landscape ? UI::height : UI::width;
  const float avail = side - kSideMargin * UI::dpiScale;
  // Runs every frame, so it returns early unless an input of the layout changed.
  if (UI::dpiScale == cachedDpi_ && avail == cachedAvail_ && UI::rotation == cachedRotation_) return;
  cachedDpi_ = UI::dpiScale;
  cachedAvail_ = avail;
  cachedRotation_ = UI::rotation;
  const float scale = UI::kPanelUnit * UI::dpiScale;
  if (root_) root_->SetLocalScale({scale, scale, scale});
  if (panel && scale > 0) {
    // Pixels become panel units: width 1080 at dpiScale 3 leaves 1050, and 1050 / 0.42 gives 2500,
    // limited by Cap().
    panel->sizeDelta = {std::min(avail / scale, Cap()), 0};
    panel->SetLocalEulerAngles({0, 0, static_cast<float>(UI::rotation)});
  }
  // Undoes the root's scale, so the mask keeps its size in screen pixels.
  if (mask && scale > 0) mask->transform()->SetLocalScale({1 / scale, 1 / scale, 1 / scale});
}

}  // namespace orolume
