#include "startup/Tracking.h"

#include <algorithm>

#include "frame/Header.h"
#include "frame/UI.h"
#include "platform/core/time.h"
#include "platform/services/ar.h"
#include "platform/ui/text.h"
#include "startup/TrackingInfo.h"
#include "view/control/CompassBar.h"
#include "view/control/InfoPanel.h"
#include "view/geo/GPS.h"

namespace orolume {

using namespace platform;

namespace {

constexpr float kOpenSeconds = 0.3f;
constexpr float kCloseSeconds = 0.6f;
constexpr float kTrackingDelaySeconds = 3;
constexpr float kAccuracyDelaySeconds = 5;
constexpr float kPressedAlpha = 0.75f;
constexpr float kPressedScale = 0.9f;
constexpr int kUpsideDown = 2;  // the UI orientation of portrait held upside down

// Null both for a missing component and for one whose transform is not a RectTransform, so callers
// need a single test.
RectTransform* RectOf(const Component* component) {
  return component ? dynamic_cast<RectTransform*>(component->transform()) : nullptr;
}

// The not-tracking reasons that have a warning of their own; the rest share one.
int TrackingWarning(int reason) {
  switch (reason) {
    case kArReasonInsufficientLight: return Tracking::kInsufficientLight;
    case kArReasonInsufficientFeatures: return Tracking::kInsufficientFeatures;
    case kArReasonExcessiveMotion: return Tracking::kExcessiveMotion;
    default: return Tracking::kTrackingLost;
  }
}

// The compass strip, in the view layer below, hides while the banner is open.
[[maybe_unused]] const bool kStripSeesTheBanner = (CompassBar::trackingOpen = &Tracking::open, true);

}  // namespace

std::string Tracking::BannerText(int warningType) {
  switch (warningType) {
    case kPoorAccuracy:
      return HairSpaced("無法取得精確的 GPS 位置");
    case kExcessiveMotion: return "手機移動速度過快";
    case kInsufficientLight: return "畫面太暗，光線不足";
    case kInsufficientFeatures: return "畫面特徵點不足";
    case kTrackingLost: return "無法偵測手機轉動方向";
    case kLocationOff:
      return HairSpaced("尚未開啟 GPS 定位服務");
  }
  return {};
}

// ---- start ------------------------------------------------------------------

void Tracking::Start() {
  root_ = dynamic_cast<RectTransform*>(transform());
  rootImage_ = GetComponent<Image>();
  if (panelImage) defaultColor = panelImage->color;
  // Starts closed without a tween: rate 0 is applied directly.
  rate = 0;
  UpdateTween();
}

// ---- per-frame step -----------------------------------------------------------

void Tracking::Update() {
  Layout();
  if (onReady) Watch();
}

void Tracking::Layout() {
  RectTransform* textRect = RectOf(text.get());
  RectTransform* panel = RectOf(panelImage.get());
  // Until the layout pass has sized the text there is nothing to go by.
  if (!textRect || !panel || !(textRect->rect().height > 0)) return;
  const float w = UI::width;
  const float h = UI::height;
  const auto orientationNow = static_cast<float>(UI::orientation);
  if (Header::navHeight == navHeight && orientationNow == orientation && w == screenWidth && h == screenHeight) {
    return;
  }
  // The banner hangs under the header, half a gap into it.
  navHeight = Header::navHeight;
  orientation = orientationNow;
  screenWidth = w;
  screenHeight = h;
  const float rootY = Header::gap * 0.5f - Header::navHeight;
  if (root_) root_->anchoredPosition = {0, rootY};

  // The icon is as tall as the text with some room; the banner is as wide as the
  // text, its icon and its insets, scaled down to fit across the screen.
  const float c = textRect->anchoredPosition.x;
  const float t = textRect->rect().height;
  const float e = textRect->rect().width;
  const float f = t + 0.3f * c;
  if (icon) icon->sizeDelta = {f, f};
  const float n = e + 2.5f * c + f;
  const float g = UI::landscape ? h : w;
  const float k = std::min(UI::kPanelUnit * UI::dpiScale, g / n);
  if (!(k > 0)) return;
  panel->SetLocalScale({k, k, k});
  const float panelHeight = 2 * c + t;
  panel->sizeDelta = {UI::landscape ? n : w / k, panelHeight};

  // In landscape the banner turns with the screen and stands at its side, drawn on
  // its own backdrop instead of the root's; upside down the whole banner turns round.
  panelImage->sprite = UI::landscape ? iconSprite : nullptr;
  if (pivot) pivot->SetLocalEulerAngles({0, 0, UI::orientation == kUpsideDown ? 180.0f : 0.0f});
  if (rootImage_) rootImage_->SetEnabled(!UI::landscape);
  panel->SetLocalEulerAngles({0, 0, UI::landscape ? static_cast<float>(UI::rotation) : 0.0f});
  panel->anchoredPosition = UI::landscape ? Vector2{UI::flip ? -w * 0.5f : w * 0.5f, -h * 0.5f - rootY} : Vector2{0, 0};

  // The close mark's touch area covers the icon and its inset, the banner's full height.
  if (closeArea) closeArea->sizeDelta = {f + 1.5f * c, panelHeight};
}

bool Tracking::SessionEnabled() const { return arSession && arSession->enabled(); }

void Tracking::Watch() {
  const int state = ARSession::state();
  const bool sessionOn = SessionEnabled();
  const bool locationOn = GPS::IsEnabledByUser(false);

  // A warning is armed again once its cause has cleared.
  if (state == kArSessionTracking || !sessionOn) canCheckTracking = true;
  if (!InfoPanel::outOfAccuracy) canCheckGPS = true;
  if (locationOn) canCheckGPSEnabled = true;

  // Which warnings have a cause now; a switched-off location shows at once and
  // ranks above the others.
  const bool ar = canCheckTracking && state == kArSessionInitializing && sessionOn;
  const bool gps = canCheckGPS && InfoPanel::gpsWarning;
  bool shown = false;
  // Shows without a delay. Being first, it sets shown, which keeps the checks below from replacing
  // type.
  if (canCheckGPSEnabled && !locationOn) {
    type = kLocationOff;
    shown = true;
  }

  // The tracking and accuracy warnings show after their delays; the lower warnings' timers run on while a higher one shows.
  const float dt = Time::deltaTime();
  if (ar) {
    arWarningTime += dt;
    if (arWarningTime >= kTrackingDelaySeconds) {
      // Held at the limit, the warning stays due until its cause ends. Tracking trouble that
      // lasted 4 seconds behind the location warning therefore shows at once when location comes
      // back.
      arWarningTime = kTrackingDelaySeconds;
      // The reason is read afresh each frame, so the text can change while the banner stays open.
      if (!shown) type = TrackingWarning(ARSession::notTrackingReason());
      shown = true;
    }
  } else {
    arWarningTime = 0;
  }
  if (gps) {
    gpsWarningTime += dt;
    if (gpsWarningTime >= kAccuracyDelaySeconds) {
      gpsWarningTime = kAccuracyDelaySeconds;
      if (!shown) type = kPoorAccuracy;
      shown = true;
    }
  } else {
    gpsWarningTime = 0;
  }
  if (!shown) {
    Close();
    return;
  }

  // The text changes only when the warning does.
  if (type == lastType) return;
  lastType = type;
  if (text) text->text = BannerText(type);
  // The new text is measured by this frame's layout pass; lay out again by it.
  screenWidth = 0;
  // Does nothing if the banner is already open: a changed warning swaps the text without replaying
  // the slide.
  Open();
}

// ---- operations -----------------------------------------------------------------

void Tracking::Open() {
  if (open) return;
  open = true;
  tween.Kill();
  // Starts from the current rate, so opening during a close carries on from where the banner is.
  tween = Tween::To(this, [this] { return rate; }, [this](float v) { rate = v; }, 1, kOpenSeconds)
              .SetEase(Ease::OutQuart)
              .OnUpdate([this] { UpdateTween(); })
              .OnComplete([this] {
                // Hits are taken only once the banner is fully open, and Close gives them up
                // before its fade begins.
                if (panelImage) panelImage->raycastTarget = true;
              });
}

void Tracking::Close() {
  if (!open) return;
  // Forgets the last type, so the same warning can open the banner again.
  lastType = -1;
  open = false;
  if (panelImage) panelImage->raycastTarget = false;
  tween.Kill();
  tween = Tween::To(this, [this] { return rate; }, [this](float v) { rate = v; }, 0, kCloseSeconds)
              .SetEase(Ease::OutQuart)
              .OnUpdate([this] { UpdateTween(); });
}

void Tracking::UpdateTween() {
  // The anchored position stays put while the pivot moves. At rate 0 the panel lies wholly above
  // its anchor point in its own direction, at 1 wholly below, so it slides by its full height.
  if (RectTransform* panel = RectOf(panelImage.get())) panel->pivot = {0.5f, rate};
  if (panelGroup) panelGroup->alpha = rate;
}

void Tracking::OnPointerDown(PointerEventData& eventData) {
  // The close area takes no hits of its own, so that the closed banner never
  // catches a tap meant for the header under it; the press point decides.
  clickClose = closeArea && closeArea->ContainsScreenPoint(eventData.position);
  if (clickClose) {
    if (closeIcon) closeIcon->SetLocalScale({kPressedScale, kPressedScale, kPressedScale});
  } else if (panelImage) {
    panelImage->color = Color(defaultColor.r, defaultColor.g, defaultColor.b, kPressedAlpha);
  }
}

void Tracking::OnPointerUp(PointerEventData&) {
  // Restores both looks whichever part was pressed. clickClose is left as it is, because the click
  // handler still reads it.
  if (panelImage) panelImage->color = Color(defaultColor.r, defaultColor.g, defaultColor.b, 1);
  if (closeIcon) closeIcon->SetLocalScale({1, 1, 1});
}

void Tracking::OnPointerClick(PointerEventData&) {
  // Copied to a local so that the callback holds the panel's Ref and not this component.
  Ref<TrackingInfo> info = trackingInfo;
  if (clickClose) {
    UI::IsClick([] { TrackingInfo::CloseBar(); });
  } else {
    UI::IsClick([info] {
      if (info) info->Open();
    });
  }
}

}  // namespace orolume
