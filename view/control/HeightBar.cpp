#include "view/control/HeightBar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "frame/Footer.h"
#include "frame/Header.h"
#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/text.h"
#include "platform/core/time.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "view/geo/GPS.h"
#include "view/peaks/PresentPeak.h"

namespace orolume {

using namespace platform;

float HeightBar::altitude = 0;
int HeightBar::direction = 0;
Ref<Transform> HeightBar::rigRoot;

namespace {

constexpr float kThicknessUnits = 14;  // density units across the bar
constexpr float kEdgeGapUnits = 2;     // density units between the bar and the present-peak bar in landscape
constexpr float kLandscapeRotation = -90;
// Bar units the touch area reaches beyond the bar on either side.
constexpr float kTouchLeft = 60;
constexpr float kTouchRight = 60;
constexpr float kTouchRightLandscape = 20;

constexpr float kSpeedFactor = 0.3f;       // metres per second per square pixel of knob offset
constexpr float kMinGrowth = 0.01f;        // the offset's share of the speed never falls below this
constexpr float kTrackSeconds = 0.3f;
constexpr float kSpringBackSeconds = 0.5f;
constexpr float kInfoFadeSeconds = 0.5f;
constexpr float kKnobAlpha = 100.0f / 255.0f;  // the knob's alpha at full track length
constexpr float kInfoScale = 0.2f;             // popup scale per density unit

}  // namespace

void HeightBar::Start() {
  // The rig root, which bounds how far the view may be lowered.
  GameObject* root = GameObject::Find(kRigRootName);
  rigRoot = root ? root->transform() : nullptr;
  HasRig();
  // The camera-offset node's height above the rig root.
  if (baseHeightCamera) floorDistance = baseHeightCamera->localPosition().y;
  // The design sizes, which the layout scales from.
  rect = dynamic_cast<RectTransform*>(transform());
  if (bar) barImage = bar->GetComponent<Image>();
  if (rect) {
    width = rect->sizeDelta.x;
    height = rect->sizeDelta.y;
  }
  if (bar) barHeight = bar->sizeDelta.y;
  if (background) backgroundHeight = minBackgroundHeight = background->sizeDelta.y;
}

void HeightBar::Update() {
  if (!HasRig()) return;
  RectTransform* self = rect.get();
  if (!self || width <= 0) return;

  // The bar's layout, as thick as its design at every density, turned and placed by the orientation.
  const float s = kThicknessUnits * UI::dpiScale / width;
  self->SetLocalScale({s, s, s});
  self->SetLocalEulerAngles({0, 0, UI::landscape ? kLandscapeRotation : 0});
  if (UI::landscape) {
    self->anchoredPosition = {0, Footer::height - UI::height * 0.5f + PresentPeak::portraitHeight - width * s * 0.5f -
                                     kEdgeGapUnits * UI::dpiScale};
  } else {
    self->anchoredPosition = {UI::width * 0.5f - Header::sidePadding, 0};
  }
  if (touchArea) {
    touchArea->SetOffsetMin({-kTouchLeft, 0});
    touchArea->SetOffsetMax({UI::landscape ? kTouchRightLandscape : kTouchRight, 0});
  }

  // The offset step, while the knob is held off centre.
  if (!resetTween && site != 0) {
    if (direction == 0) {
      ShowInfo();
      if (altitude != 0) direction = altitude > 0 ? 1 : -1;
    }
    const float delta =
        Time::deltaTime() * site * std::abs(site) * kSpeedFactor * std::max(std::abs(altitude) / kMaxAltitude, kMinGrowth);
    // Towards the user's top raises in every orientation; a flipped screen turns the pixels round.
    altitude += UI::flip ? -delta : delta;
    if (direction == 0) {
      direction = site > 0 ? 1 : -1;
      if (UI::flip) direction = -direction;
    }
    ClampAltitude();
    const int metres = gps ? gps->UpdateAltitude() : 0;
    if (infoText) infoText->text = (direction > 0 ? "+" : "-") + IntText(std::abs(static_cast<long long>(metres))) + "m";
    if (baseHeightCamera) baseHeightCamera->SetLocalPosition({0, floorDistance + altitude, 0});
    if (infoArrow) infoArrow->SetLocalEulerAngles({0, 0, direction > 0 ? 0.0f : 180.0f});
  }

  // The track and the knob.
  UpdateBackgroundHeight();

  // The popup's layout.
  if (info) {
    const float scale = kInfoScale * UI::dpiScale;
    info->SetLocalScale({scale, scale, scale});
    const float t = infoText ? infoText->rectTransform()->rect().height : 0;
    if (infoLayout) infoLayout->padding.left = Mathf::RoundToInt(t + static_cast<float>(infoLayout->padding.right));
    if (infoArrow) {
      infoArrow->sizeDelta = {t, t};
      infoArrow->anchoredPosition = {-0.5f * t, 0};
    }
    info->SetLocalEulerAngles({0, 0, static_cast<float>(UI::rotation)});
  }
}

void HeightBar::OnPointerDown(PointerEventData& eventData) {
  if (!HasRig() || pointerId_ != kNoPointer) return;
  pointerId_ = eventData.pointerId;
  // A new press settles its own direction.
  direction = 0;
  resetTween.Kill();
  resetTween = Tween();
  // The track lengthens.
  backgroundTween.Kill();
  backgroundTween = Tween::To(
                        this, [this] { return backgroundHeight; }, [this](float v) { backgroundHeight = v; }, height,
                        kTrackSeconds)
                        .SetEase(Ease::OutQuart);
  // An offset already reached shows at once.
  if (altitude != 0) ShowInfo();
  // The outlines show while the bar is held.
  Setting::ShowLine(true);
}

void HeightBar::OnDrag(PointerEventData& eventData) {
  if (eventData.pointerId != pointerId_) return;
  // The movement up to the drag threshold is not the knob's.
  if (!dragging) {
    dragging = true;
    return;
  }
  site += UI::landscape ? eventData.delta.x : eventData.delta.y;
  UpdateBarSite();
}

void HeightBar::OnPointerUp(PointerEventData& eventData) {
  if (eventData.pointerId != pointerId_) return;
  pointerId_ = kNoPointer;
  dragging = false;
  // The knob springs back; the offset stays where it is.
  resetTween = Tween::To(
                   this, [this] { return site; }, [this](float v) { site = v; }, 0, kSpringBackSeconds)
                   .SetEase(Ease::OutQuart)
                   .OnUpdate([this] { UpdateBarSite(); });
  // The track shortens.
  backgroundTween.Kill();
  backgroundTween = Tween::To(
                        this, [this] { return backgroundHeight; }, [this](float v) { backgroundHeight = v; },
                        minBackgroundHeight, kTrackSeconds)
                        .SetEase(Ease::OutQuart);
  HideInfo();
  Setting::ShowLine(false);
}

void HeightBar::ClampAltitude() {
  // Without the rig there is no lowering bound, and the bar never moved the offset.
  if (!rigRoot) return;
  const float lower = direction > 0 ? 0 : -rigRoot->position().y;
  const float upper = direction < 0 ? 0 : kMaxAltitude;
  // With the rig root below the datum the lowering bound lies above 0: the upper bound wins, so lowering never lifts.
  altitude = std::min(std::max(altitude, lower), upper);
}

void HeightBar::UpdateBarSite() {
  const float s = Scale();
  const float limit = (height - barHeight) * 0.5f * s;
  site = Mathf::Clamp(site, -limit, limit);
  if (bar) bar->anchoredPosition = {0, site / s};
}

void HeightBar::UpdateBackgroundHeight() {
  if (backgroundHeight == lastBackgroundHeight) return;
  lastBackgroundHeight = backgroundHeight;
  if (background) {
    background->sizeDelta = {background->sizeDelta.x,
                             std::max(backgroundHeight, minBackgroundHeight + 2 * std::abs(site) / Scale())};
  }
  if (barImage) {
    const float span = height - minBackgroundHeight;
    const float rate = span != 0 ? (backgroundHeight - minBackgroundHeight) / span : 0;
    barImage->color = Color(1, 1, 1, rate * kKnobAlpha);
  }
}

void HeightBar::ShowInfo() {
  infoTween.Kill();
  infoTween = Tween::To(
                  this, [this] { return infoRate; }, [this](float v) { infoRate = v; }, 1, kInfoFadeSeconds)
                  .SetEase(Ease::OutQuart)
                  .OnUpdate([this] { UpdateInfo(); });
}

void HeightBar::HideInfo() {
  infoTween.Kill();
  infoTween = Tween::To(
                  this, [this] { return infoRate; }, [this](float v) { infoRate = v; }, 0, kInfoFadeSeconds)
                  .SetEase(Ease::OutQuart)
                  .OnUpdate([this] { UpdateInfo(); });
}

void HeightBar::UpdateInfo() {
  if (infoGroup) infoGroup->alpha = infoRate;
}

float HeightBar::Scale() const {
  const float s = rect ? rect->localScale().x : 1;
  return s > 0 ? s : 1;
}

bool HeightBar::HasRig() {
  if (rigRoot) return true;
  if (!rigMissingReported_) {
    rigMissingReported_ = true;
    // Reported once; the bar then leaves the offset and the rig alone.
    Debug::LogError(std::string("height bar: no rig root \"") + kRigRootName + "\" in the scene; the bar does nothing");
  }
  return false;
}

}  // namespace orolume
