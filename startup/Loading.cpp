#include "startup/Loading.h"

#include <algorithm>
#include <cmath>

#include "frame/Timeout.h"
#include "frame/UI.h"
#include "platform/core/math.h"
#include "platform/services/ar.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_text.h"
#include "startup/Advertisement.h"
#include "startup/LoadingButton.h"
#include "startup/Tracking.h"
#include "view/control/Compass.h"
#include "view/geo/GPS.h"
#include "view/geo/GPSInfo.h"
#include "view/geo/Map.h"
#include "view/geo/OutOfRange.h"

namespace orolume {

using platform::ARSession;
using platform::Ref;

namespace {

const char* const kCannotStart =
    "無<size=1> </size>法<size=1> </size>啟<size=1> </size>動<size=1> </size> <size=1> </size>Google<size=1> "
    "</size> <size=1> </size>AR<size=1> </size> <size=1> </size>服<size=1> </size>務";
const char* const kCannotInstall =
    "無<size=1> </size>法<size=1> </size>安<size=1> </size>裝<size=1> </size> <size=1> </size>Google<size=1> "
    "</size> <size=1> </size>AR<size=1> </size> <size=1> </size>服<size=1> </size>務<size=1> </size>，<size=1> "
    "</size>請<size=1> </size>先<size=1> </size>關<size=1> </size>閉<size=1> </size> <size=1> </size>APP<size=1> "
    "</size> <size=1> </size>後<size=1> </size>再<size=1> </size>重<size=1> </size>試";
const char* const kNotSupported =
    "您<size=1> </size>的<size=1> </size>設<size=1> </size>備<size=1> </size>不<size=1> </size>支<size=1> "
    "</size>援<size=1> </size> <size=1> </size>Google<size=1> </size> <size=1> </size>AR<size=1> </size> <size=1> "
    "</size>服<size=1> </size>務<size=1> </size>，<size=1> </size>無<size=1> </size>法<size=1> </size>使<size=1> "
    "</size>用<size=1> </size>本<size=1> </size>程<size=1> </size>式";
const char* const kWait = "請稍後";
const char* const kNeedInstall =
    "需<size=1> </size>要<size=1> </size>安<size=1> </size>裝<size=1> </size>最<size=1> </size>新<size=1> "
    "</size>版<size=1> </size>的<size=1> </size> <size=1> </size>Google<size=1> </size> <size=1> </size>AR<size=1> "
    "</size> <size=1> </size>服<size=1> </size>務<size=1> </size>，<size=1> </size>才<size=1> </size>能<size=1> "
    "</size>繼<size=1> </size>續<size=1> </size>使<size=1> </size>用";
const char* const kInstalling =
    "正<size=1> </size>在<size=1> </size>安<size=1> </size>裝<size=1> </size> <size=1> </size>Google<size=1> "
    "</size> <size=1> </size>AR<size=1> </size> <size=1> </size>服<size=1> </size>務";
const char* const kGettingGPS =
    "正<size=1> </size>在<size=1> </size>取<size=1> </size>得<size=1> </size> <size=1> </size>GPS<size=1> "
    "</size> <size=1> </size>座<size=1> </size>標";
const char* const kTurnOnLocation = "請開啟手機的定位服務";
const char* const kRetryingGPS =
    "正<size=1> </size>在<size=1> </size>嘗<size=1> </size>試<size=1> </size>重<size=1> </size>新<size=1> "
    "</size>取<size=1> </size>得<size=1> </size> <size=1> </size>GPS<size=1> </size> <size=1> </size>座<size=1> "
    "</size>標";
const char* const kLoadingData = "資料讀取中";
const char* const kDisabled = "disabled";

constexpr float kRetrySeconds = 1.3f;
constexpr float kOutOfRangeCloseSeconds = 0.5f;
constexpr float kColumnUnits = 165;

// The custom-location panel, in the view layer below, asks for the first map
// load by the step it has reached.
[[maybe_unused]] const bool kPanelSeesTheLoad = (GPSInfo::loadMapStep = &Loading::loadMapStep,
                                                 GPSInfo::loadMap = [](const Ref<Loading>& loading) {
                                                   if (loading) loading->LoadMap();
                                                 },
                                                 true);

}  // namespace

void Loading::Awake() { UI::RegisterStartup(&open, &supported); }

void Loading::Start() { group_ = GetComponent<platform::CanvasGroup>(); }

void Loading::Update() {
  Layout();
  if (isStartGPS) return;
  switch (ARSession::state()) {
    case platform::kArNone:
      SetInfo(kCannotStart, false);
      ShowButton(true, LoadingButton::kCloseApp);
      break;
    case platform::kArUnsupported:
      SetInfo(supported ? kCannotInstall : kNotSupported, false);
      ShowButton(true, LoadingButton::kCloseApp);
      break;
    case platform::kArCheckingAvailability:
      SetInfo(kWait, true);
      ShowButton(false, LoadingButton::kInstall);
      break;
    case platform::kArNeedsInstall:
      SetInfo(kNeedInstall, false);
      ShowButton(true, LoadingButton::kInstall);
      break;
    case platform::kArInstalling:
      SetInfo(kInstalling, true);
      ShowButton(false, LoadingButton::kInstall);
      break;
    case platform::kArReady:
      SetInfo(kWait, true);
      if (arSession) arSession->SetEnabled(true);
      ShowButton(false, LoadingButton::kInstall);
      break;
    case platform::kArSessionInitializing:
    case platform::kArSessionTracking:
      StartGPS();
      break;
    default:
      ShowButton(false, LoadingButton::kInstall);
      break;
  }
}

void Loading::Layout() {
  if (UI::dpiScale != dpiScale) {
    dpiScale = UI::dpiScale;
    const float d = dpiScale;
    // Nearest integer with halves to even, as the default rounding mode does.
    const int fontSize = platform::Mathf::RoundToInt(10 * d);
    if (info) info->fontSize = fontSize;
    if (ellipsisGap) ellipsisGap->fontSize = fontSize;
    if (layout) {
      const int pad = platform::Mathf::FloatToInt(10 * d);
      layout->padding = {pad, pad, pad, pad};
    }
    if (button) button->transform()->SetLocalScale({0.1f * d, 0.1f * d, 0.1f * d});
    if (layout) {
      layout->spacing = static_cast<float>(layout->padding.top) * 0.5f;
      if (button) {
        if (auto* rt = dynamic_cast<platform::RectTransform*>(button->transform())) {
          rt->anchoredPosition = {0, -layout->spacing};
        }
      }
    }
    if (icon) icon->sizeDelta = {60 * d, 60 * d};
    if (layout && icon) layout->padding.top += platform::Mathf::FloatToInt(icon->sizeDelta.y) / 2;
  }
  if (UI::width != screenWidth) {
    screenWidth = UI::width;
    if (panel) {
      const float w = std::min(UI::width, kColumnUnits * dpiScale);
      const float side = (UI::width - w) / 2;
      panel->SetOffsetMin({side, panel->offsetMin().y});
      panel->SetOffsetMax({-side, panel->offsetMax().y});
    }
  }
}

void Loading::ShowButton(bool shown, int role) {
  if (button) button->SetActive(shown);
  if (loadingButton) loadingButton->Set(role);
}

void Loading::SetInfo(const std::string& msg, bool ellipsis) {
  if (info) info->text = ellipsis ? msg + "..." : msg;
  if (ellipsisGap) ellipsisGap->gameObject()->SetActive(ellipsis);
}

void Loading::StartGPS() {
  if (isStartGPS) return;
  isStartGPS = true;
  SetInfo(kGettingGPS, true);
  CheckGPS();
}

void Loading::CheckGPS() {
  if (!gps) return;
  Ref<Loading> self(this);
  gps->StartGPS([self](bool successful, std::string message) {
    if (self) self->OnGPS(successful, message);
  });
}

void Loading::OnGPS(bool successful, const std::string& message) {
  const bool disabled = message == kDisabled;
  SetInfo(disabled ? kTurnOnLocation : message, false);
  if (successful) {
    LoadMap();
  } else {
    if (!alreadyCheckGPS) ShowButton(true, LoadingButton::kCustomGPS);
    Ref<Loading> self(this);
    Timeout::Set(
        [self, disabled] {
          if (!self) return;
          if (disabled) self->SetInfo(kRetryingGPS, true);
          self->CheckGPS();
        },
        kRetrySeconds);
  }
  alreadyCheckGPS = true;
}

void Loading::LoadMap() {
  if (loadMapStep > 0) return;
  loadMapStep = 1;
  if (button) button->SetActive(false);
  double latitude = 0;
  double longitude = 0;
  bool isOutOfRange = false;
  if (GPSInfo::custom) {
    latitude = GPSInfo::latitude;
    longitude = GPSInfo::longitude;
  } else {
    latitude = GPS::Latitude();
    longitude = GPS::Longitude();
    if (GPS::IsOutOfRange(latitude, longitude)) {
      isOutOfRange = true;
      latitude = GPS::errorLatitude;
      longitude = GPS::errorLongitude;
    }
  }
  Map* map = gps ? gps->map.get() : nullptr;
  if (!map) return;
  Ref<Loading> self(this);
  map->InitLocation(
      longitude, latitude,
      [self, isOutOfRange] {
        if (self) self->OnMapReady(isOutOfRange);
      },
      [self](float progress) {
        if (self) self->SetProgress(progress);
      });
}

void Loading::OnMapReady(bool isOutOfRange) {
  if (compass) compass->UpdateNorth(false, false);
  if (gps) {
    if (GPSInfo::custom) {
      gps->SetCustomLocation();
    } else {
      gps->UpdateLocation();
    }
  }
  Ref<Loading> self(this);
  Timeout::Set(
      [self, isOutOfRange] {
        loadMapStep = 2;
        if (!self) return;
        if (!isOutOfRange) {
          self->Close();
          return;
        }
        if (self->gps && self->gps->outOfRange) self->gps->outOfRange->Open(true);
        Timeout::Set(
            [self] {
              if (self) self->Close();
            },
            kOutOfRangeCloseSeconds);
      },
      0);
}

void Loading::SetProgress(float progress) {
  (void)progress;
  SetInfo(kLoadingData, true);
}

void Loading::Close() {
  if (!open) return;
  open = false;
  if (advertisement) advertisement->OnReady();
  tween.Kill();
  tween = platform::Tween::To(
              this, [this] { return rate; }, [this](float value) { rate = value; }, 0, 1)
              .SetEase(platform::Ease::OutQuart)
              .OnUpdate([this] {
                if (group_) group_->alpha = rate;
              })
              .OnComplete([this] {
                Tracking::onReady = true;
                gameObject()->SetActive(false);
              });
}

}  // namespace orolume
