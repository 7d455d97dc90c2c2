/*
 * Lays out the strip for the screen's density, fills in its texts and drives its icons. Update
 * takes the row's design size and derives the row's scale, the block's width and the icons' places
 * from it. Set decides which icons are active and writes the two static flags, while Moving tweens
 * `rate`, which ApplyRate turns into size and opacity. The moving and warning icons therefore need
 * both: active from Set and a share above 0 from `rate`.
 */
#include "view/control/InfoPanel.h"

#include <algorithm>
#include <cmath>

#include "frame/UI.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/services/screen.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "view/geo/GPS.h"

namespace orolume {

using namespace platform;

bool InfoPanel::gpsWarning = false;
bool InfoPanel::outOfAccuracy = false;

namespace {

constexpr float kMovingInSeconds = 0.3f;
constexpr float kMovingOutSeconds = 1;
constexpr float kBlockMarginUnits = 20;    // the block's width beyond the scaled row
constexpr float kIconPaddingShare = 1.25f;  // the row's side padding, in row heights
constexpr float kIconOffsetShare = 0.75f;   // an icon's centre from its text's edge, in row heights
constexpr float kSpinDegreesPerSecond = 180;
constexpr float kBlinkPhasesPerSecond = 2;
constexpr float kBlinkPeriod = 2;

// Ease in-out quint.
float EaseInOutQuint(float a) {
  // Both halves give 0.5 at a = 0.5, so the curve has no jump there.
  if (a < 0.5f) return 16 * a * a * a * a * a;
  const float b = a - 1;
  return 1 + 16 * b * b * b * b * b;
}

void Show(const Ref<Graphic>& icon, bool shown) {
  if (icon) icon->gameObject()->SetActive(shown);
}

void Fade(const Ref<Graphic>& icon, float share) {
  if (!icon) return;
  icon->transform()->SetLocalScale({share, share, share});
  icon->color = Color(1, 1, 1, share);
}

RectTransform* RectOf(const Ref<Graphic>& icon) {
  return icon ? icon->rectTransform() : nullptr;
}

}  // namespace

void InfoPanel::Start() {
  rect = dynamic_cast<RectTransform*>(transform());
  ApplyRate();
}

void InfoPanel::Update() {
  const float d = UI::dpiScale;
  // `dpiScale` starts at 0, so the first real density also lands here. At density 2 the strip is
  // (9.6 + 2 * 4.5) * 2 = 37.2 high.
  if (d != dpiScale) {
    dpiScale = d;
    if (rect) rect->sizeDelta = {0, (height + 2 * padding) * d};
    if (row) row->anchoredPosition = {0, -padding * d};
  }

  const Rect design = row ? row->rect() : Rect{};
  const float h = design.height;
  if (h > 0) {
    const float w = design.width;
    // As tall as the row should be, unless that would make it wider than the screen.
    const float k = std::min(height * d / h, static_cast<float>(Screen::width()) / w);
    // A 600 by 48 row at density 2 gets 19.2 / 48 = 0.4; a screen 180 wide caps that at 0.3.
    row->SetLocalScale({k, k, k});
    if (block) block->sizeDelta = {kBlockMarginUnits * d + w * k, 0};

    // The padding is 0 until the first pass here: the icons are placed once.
    if (layout && layout->padding.left <= 0) {
      // For h = 48 the padding is 60 and an icon's centre lies 36 out, so the icon spans 12 to 60
      // and just fits.
      const int side = Mathf::FloatToInt(Mathf::Truncate(kIconPaddingShare * h));
      layout->padding.left = side;
      layout->padding.right = side;
      for (const Ref<Graphic>* icon : {&warningIcon, &siteIcon, &lockIcon, &editIcon}) {
        if (RectTransform* r = RectOf(*icon)) r->sizeDelta = {h, h};
      }
      for (const Ref<Graphic>* icon : {&warningIcon, &siteIcon, &lockIcon}) {
        if (RectTransform* r = RectOf(*icon)) r->anchoredPosition = {-kIconOffsetShare * h, 0};
      }
      if (RectTransform* r = RectOf(editIcon)) r->anchoredPosition = {kIconOffsetShare * h, 0};
    }
  }

  const float dt = Time::deltaTime();
  if (rate > 0 && siteIcon) {
    Transform* spin = siteIcon->transform();
    const float angle = std::fmod(spin->localEulerAngles().z, 360.0f);
    spin->SetLocalEulerAngles({0, 0, angle - kSpinDegreesPerSecond * dt});
  }
  if (lockIcon && lockIcon->gameObject()->activeSelf()) {
    // Phase 0 to 1 fades the lock out and 1 to 2 brings it back, one full blink a second.
    const float u = sparkTime <= 1 ? sparkTime : kBlinkPeriod - sparkTime;
    lockIcon->color = Color(1, 1, 1, EaseInOutQuint(1 - u));
    sparkTime = std::fmod(sparkTime + kBlinkPhasesPerSecond * dt, kBlinkPeriod);
  }
}

void InfoPanel::Set(const std::string& msg, bool isLock) {
  if (info) info->text = msg;
  Show(lockIcon, isLock);
  // Exactly 30 metres already counts as poor.
  const bool poor = GPS::Accuracy() >= kPoorAccuracyMetres;
  if (isLock) {
    // Phase 0 is full opacity, so each locked update restarts the blink from a visible lock.
    sparkTime = 0;
    gpsWarning = false;
    outOfAccuracy = poor;
  } else {
    gpsWarning = poor;
    outOfAccuracy = poor;
  }
  // Location switched off counts only without a custom position: GPS answers true then.
  Show(warningIcon, gpsWarning || !GPS::IsEnabledByUser(false));
  Show(siteIcon, !isLock);
}

void InfoPanel::Moving(bool isMoving) {
  // Without this, an earlier fade still running would go on writing `rate` against the new one.
  tween.Kill();
  tween = Tween::To(
              this, [this] { return rate; },
              [this](float r) {
                rate = r;
                ApplyRate();
              },
              isMoving ? 1.0f : 0.0f, isMoving ? kMovingInSeconds : kMovingOutSeconds)
              .SetEase(Ease::OutQuart);
}

void InfoPanel::SetAltitude(const std::string& msg) {
  if (altitudeInfo) altitudeInfo->text = msg;
}

void InfoPanel::ApplyRate() {
  // The shares are complementary: at `rate` 0.25 the moving icon has a quarter of its size and
  // opacity, the warning icon three quarters.
  Fade(siteIcon, rate);
  Fade(warningIcon, 1 - rate);
}

}  // namespace orolume
