/*
 * Runs the start-up screen from the AR service check to the first map load and then fades it out.
 * Update polls the AR session state each frame until the session initializes or tracks, and from
 * then on callbacks drive the flow: CheckGPS, OnGPS, LoadMap, OnMapReady, Close. A failed position
 * is asked for again after a delay, while the custom-location panel can enter at LoadMap directly.
 * The static loadMapStep, 0 before the load, 1 once it has begun and 2 after the map is ready,
 * keeps the two routes from loading twice.
 */
#include "startup/Loading.h"

#include <algorithm>
#include <cmath>

#include "frame/Timeout.h"
#include "frame/UI.h"
#include "platform/core/math.h"
#include "platform/services/ar.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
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

const std::string kCannotStart = platform::HairSpaced("無法啟動 Google AR 服務");
const std::string kCannotInstall = platform::HairSpaced("無法安裝 Google AR 服務，請先關閉 APP 後再重試");
const std::string kNotSupported = platform::HairSpaced("您的設備不支援 Google AR 服務，無法使用本程式");
const char* const kWait = "請稍後";
const std::string kNeedInstall = platform::HairSpaced("需要安裝最新版的 Google AR 服務，才能繼續使用");
const std::string kInstalling = platform::HairSpaced("正在安裝 Google AR 服務");
const std::string kGettingGPS = platform::HairSpaced("正在取得 GPS 座標");
const char* const kTurnOnLocation = "請開啟手機的定位服務";
const std::string kRetryingGPS = platform::HairSpaced("正在嘗試重新取得 GPS 座標");
const char* const kLoadingData = "資料讀取中";
// A reply matched exactly in OnGPS and swapped for kTurnOnLocation, so this word itself never
// reaches the screen.
const char* const kDisabled = "disabled";

constexpr float kRetrySeconds = 1.3f;
constexpr float kOutOfRangeCloseSeconds = 0.5f;
constexpr float kColumnUnits = 165;

// The custom-location panel, in the view layer below, asks for the first map
// load by the step it has reached.
[[maybe_unused]] const bool kPanelSeesTheLoad = (GPSInfo::loadMapStep = &Loading::loadMapStep,
                                                 GPSInfo::loadMap = [](const Ref<Loading>& loading) {
                                                   // Safe to reach after a measured position has
                                                   // already begun the load, because LoadMap returns
                                                   // once the step is above 0.
                                                   if (loading) loading->LoadMap();
                                                 },
                                                 true);

}  // namespace

void Loading::Awake() { UI::RegisterStartup(&open, &supported); }

void Loading::Start() { group_ = GetComponent<platform::CanvasGroup>(); }

void Loading::Update() {
  Layout();
  // From here on the position and map callbacks own the text and the button; without this return
  // the switch would overwrite them every frame.
  if (isStartGPS) return;
  switch (ARSession::state()) {
    case platform::kArNone:
      SetInfo(kCannotStart, false);
      ShowButton(true, LoadingButton::kCloseApp);
      break;
    case platform::kArUnsupported:
      // The same session state has two meanings: with supported set the service could not be
      // installed, otherwise the device cannot run it.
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
      // Repeated each frame while the state stays ready; the switch moves on to StartGPS once the
      // session reports initializing or tracking.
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
  // Sizes are rebuilt only when the scale changes. At a scale of 3 the font is 30, the padding 30,
  // the spacing 15, the button sits at y -15 and the icon measures 180.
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
    // Makes room for half the icon, so at a scale of 3 the top padding grows from 30 to 120. It
    // must come after the spacing, which is half of the plain padding and would otherwise be 60
    // instead of 15.
    if (layout && icon) layout->padding.top += platform::Mathf::FloatToInt(icon->sizeDelta.y) / 2;
  }
  if (UI::width != screenWidth) {
    screenWidth = UI::width;
    if (panel) {
      // Centres the column by equal insets and caps it at the screen width. At width 1080 and
      // scale 3 the column is 495 wide with 292.5 on each side.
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
  // The gap text is active only together with the dots.
  if (ellipsisGap) ellipsisGap->gameObject()->SetActive(ellipsis);
}

void Loading::StartGPS() {
  if (isStartGPS) return;
  // Set before the request, so that Update stops polling and a second call does nothing.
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
    // Only the first failure offers the custom location. Later retries leave the button alone, so
    // it does not reappear after LoadMap has hidden it.
    if (!alreadyCheckGPS) ShowButton(true, LoadingButton::kCustomGPS);
    Ref<Loading> self(this);
    Timeout::Set(
        [self, disabled] {
          // The screen may have gone during the delay, which also ends the retries.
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
  // A custom position is used as it is; only a measured one is tested for range and replaced by
  // the fallback coordinates.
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
        // The step is static, so it advances even when the screen no longer exists; hence it comes
        // before the check on self.
        loadMapStep = 2;
        if (!self) return;
        if (!isOutOfRange) {
          self->Close();
          return;
        }
        // The notice opens first and the screen closes half a second later, so it is already up
        // when the fade begins.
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
  // The fraction is not shown; each report just puts up the same loading text.
  SetInfo(kLoadingData, true);
}

void Loading::Close() {
  if (!open) return;
  // Cleared as the fade begins, not when it ends, which also makes a repeated call return early.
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
                // Tracking is told only once the fade is over, and the object stays active until
                // then.
                Tracking::onReady = true;
                gameObject()->SetActive(false);
              });
}

}  // namespace orolume
