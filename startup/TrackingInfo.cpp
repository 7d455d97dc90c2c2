#include "startup/TrackingInfo.h"

#include "frame/Timeout.h"
#include "frame/UI.h"
#include "platform/services/ar.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "startup/Tracking.h"
#include "view/control/InfoPanel.h"
#include "view/geo/GPS.h"

namespace orolume {

using namespace platform;

namespace {

constexpr float kResetDelaySeconds = 0.4f;
constexpr float kPressedAlpha = 0.75f;

bool IsTrackingWarning(int warningType) {
  return warningType >= Tracking::kExcessiveMotion && warningType <= Tracking::kTrackingLost;
}

}  // namespace

const char* TrackingInfo::HelpText(int warningType) {
  switch (warningType) {
    case Tracking::kPoorAccuracy: {
      static const std::string kPoorAccuracyHelp =
          platform::HairSpaced("目前 GPS 座標的精準度過低，請確認是否於室外無遮蔽物下使用。");
      return kPoorAccuracyHelp.c_str();
    }
    case Tracking::kExcessiveMotion:
      return "當景物變化過快時，無法判定手機轉動角度，請放慢手機移動速度，並且不要在行進的車輛中使用。";
    case Tracking::kInsufficientLight:
      return "在光線過暗的情況下無法判定手機轉動角度，請在光線充足的地方使用，並檢察鏡頭是否被遮住。";
    case Tracking::kInsufficientFeatures:
      return "鏡頭畫面沒有足夠的紋理可以判定手機轉動角度，請嘗試將鏡頭轉向其他方向，避開純色的牆面或視線不佳的濃霧。";
    case Tracking::kTrackingLost:
      return "本程式採用圖像辨識來判定手機轉動角度，請嘗試將鏡頭朝向其他方位，並緩慢移動手機，盡可能讓畫面呈現清楚的影像。";
    case Tracking::kLocationOff: {
      static const std::string kLocationOffHelp =
          platform::HairSpaced("請開啟手機的 GPS 定位服務，才能取得目前的位置。");
      return kLocationOffHelp.c_str();
    }
  }
  return "";
}

// ---- creation ----------------------------------------------------------------

void TrackingInfo::Start() {
  // RestartButton::OnClick does nothing without a parent, so both buttons are linked here.
  if (button) button->parent = this;
  if (maskButton) maskButton->parent = this;
  Window::Start();
}

// ---- operations -----------------------------------------------------------------

void TrackingInfo::Open() {
  // On an open panel a second call would move openType on to a newer warning.
  if (open) return;
  openType = Tracking::type;
  // Set only here: the panel keeps explaining the warning it opened for.
  const char* help = HelpText(openType);
  if (text && *help) text->text = help;
  Window::Open();
}

void TrackingInfo::CloseBar() { CloseBar(Tracking::type); }

void TrackingInfo::CloseBar(int warningType) {
  // The banner is left to the next watch, which finds the warning disarmed.
  if (warningType == Tracking::kPoorAccuracy) {
    // Disarms only while the fix is still poor; otherwise the flag is left as it is.
    if (InfoPanel::outOfAccuracy) Tracking::canCheckGPS = false;
  } else if (warningType == Tracking::kLocationOff) {
    if (!GPS::IsEnabledByUser(false)) Tracking::canCheckGPSEnabled = false;
  } else if (IsTrackingWarning(warningType)) {
    // A session that tracks again needs neither the disarming nor the reset.
    if (ARSession::state() == kArSessionTracking) return;
    Tracking::canCheckTracking = false;
    // The lambda captures nothing, so it does not need the panel to be there 0.4 s later.
    Timeout::Set([] { ARSession::Reset(); }, kResetDelaySeconds);
  }
}

void TrackingInfo::Confirm(bool closeBar) {
  if (closeBar) {
    // The panel's own warning, not the banner's current one: the type may have changed while it was open.
    CloseBar(openType);
    // CloseBar has already scheduled any reset, so this close must not add a second one.
    Close(false);
    return;
  }
  // Judged by the banner's present warning, not by openType: type 2 with a session that is not
  // tracking gives a reset, type 0 or 5 gives none.
  Close(Tracking::type != Tracking::kPoorAccuracy && Tracking::type != Tracking::kLocationOff &&
        ARSession::state() != kArSessionTracking);
}

void TrackingInfo::Close(bool resetAR) {
  // A call on a closed panel must not reset the session.
  if (!open) return;
  Window::Close();
  // The window's closing tween ends by deactivating the panel; the reset
  // comes first, once the panel has faded out.
  if (resetAR) {
    // Set after Window::Close, whose tween it hooks; the callback therefore deactivates the panel
    // itself.
    tween.OnComplete([this] {
      ARSession::Reset();
      gameObject()->SetActive(false);
    });
  }
}

// ---- buttons ------------------------------------------------------------------

void RestartButton::Start() {
  // The dim mask gives up its tap when the finger wanders.
  if (!group) canDrag = false;
}

void RestartButton::OnPress() {
  if (group) group->alpha = kPressedAlpha;
}

void RestartButton::OnRelease() {
  if (group) group->alpha = 1;
}

void RestartButton::OnClick() {
  if (!parent) return;
  if (group) {
    parent->Confirm(true);
    return;
  }
  // The lambda holds its own Ref and tests it again, as the tap may be confirmed later.
  Ref<TrackingInfo> window = parent;
  UI::IsClick([window] {
    if (window) window->Confirm(false);
  });
}

}  // namespace orolume
