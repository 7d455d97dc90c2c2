#include "startup/CheckPermission.h"

#include <algorithm>

#include "frame/Timeout.h"
#include "frame/UI.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/services/android.h"
#include "platform/services/input.h"
#include "platform/services/permission.h"
#include "platform/services/settings.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/web_view.h"
#include "startup/AppDetails.h"

namespace orolume {

using platform::Permission;
using platform::PlayerPrefs;
using platform::Ref;

namespace {

const char* const kWait = "請稍後...";
const char* const kAskCamera = "請提供相機權限";
const char* const kAskLocation = "請提供位置權限";
const char* const kGrantCaption = "提供權限";
const char* const kAppInfoCaption = "前往應用程式資訊頁面";
const char* const kNoCamera = "無法取得相機權限，請前往「應用程式資訊」頁面，並提供相機權限";
const char* const kNoLocation = "無法取得位置權限，請前往「應用程式資訊」頁面，並提供位置權限";
const char* const kNotPrecise = "為了讓辨識更精準，請前往「應用程式資訊」頁面，並將位置權限更改為「精確位置」";
const char* const kPageFailedStart =
    "無法開啟「應用程式資訊」頁面，請先離開APP並前往「設定」，選擇「應用程式」，再選擇「";
const char* const kPageFailedEnd = "」並提供權限";
const char* const kMainScene = "Map";

constexpr float kTapDelaySeconds = 0.3f;
constexpr float kPressScale = 0.97f;
constexpr float kButtonDisabledAlpha = 0.3f;
// Layout sizes in density units.
constexpr float kInfoFontUnits = 10;
constexpr float kMessageFontUnits = 8;
constexpr float kPaddingUnits = 10;
constexpr float kPanelUnits = 174;
constexpr float kMessageRightUnits = 6;
// The button is drawn at a tenth of its own units per density unit.
constexpr float kButtonScalePerUnit = 0.1f;

}  // namespace

void CheckPermission::Awake() {
  // The scene starts the screen hidden; it must not take taps from the first frame on.
  if (group) SetScreenAlpha(group->alpha);
}

void CheckPermission::Start() { Finish(); }

void CheckPermission::Update() {
  Layout();
  if (platform::Input::BackKeyUp() && !platform::AndroidBridge::MoveTaskToBack(true)) {
    // Fixed: a failed bridge call is logged, and the screen carries on as it was.
    platform::Debug::LogError("the back key did not move the app to the background");
  }
}

void CheckPermission::Layout() {
  // The first scene has no screen hub, so the metrics are computed here.
  UI::CalculatScale();
  const float s = UI::dpiScale;
  const float screenWidth = UI::width;
  if (info) info->fontSize = platform::Mathf::RoundToInt(s * kInfoFontUnits);
  if (message) message->fontSize = platform::Mathf::RoundToInt(s * kMessageFontUnits);
  if (layout) {
    const int pad = platform::Mathf::FloatToInt(s * kPaddingUnits);
    layout->padding = {pad, pad, pad, pad};
  }
  if (panel) {
    const float w = std::min(s * kPanelUnits, screenWidth);
    const float side = (screenWidth - w) / 2;
    panel->SetOffsetMin({side, panel->offsetMin().y});
    panel->SetOffsetMax({-side, panel->offsetMax().y});
  }
  if (message) message->rectTransform()->SetOffsetMax({s * kMessageRightUnits, 0});
  if (button) {
    const float scale = kButtonScalePerUnit * s;
    button->SetLocalScale({scale, scale, scale});
  }
  if (layout && button) {
    // Half the padding, plus half the button's drawn height.
    layout->spacing = s * kPaddingUnits * 0.5f + button->rect().height * button->localScale().y * 0.5f;
  }
}

void CheckPermission::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus || !(deniedCamera || deniedGPS)) return;
  // Fixed: one chain at a time; a return while one runs starts nothing.
  if (chainRunning_) return;
  chainRunning_ = true;
  CheckCamera();
}

bool CheckPermission::OnButton(const platform::GameObject* hit) const {
  // The frame is the hit target that Enable and Disable switch.
  return buttonBorder && platform::ui::IsInSubtree(hit, buttonBorder->gameObject());
}

void CheckPermission::OnPointerDown(platform::PointerEventData& eventData) {
  pressed_ = OnButton(eventData.pointerCurrentRaycast.get());
  if (pressed_) ScaleTo(kPressScale);
}

void CheckPermission::OnPointerUp(platform::PointerEventData&) {
  if (pressed_) ScaleTo(1);
}

void CheckPermission::OnPointerClick(platform::PointerEventData& eventData) {
  if (!pressed_ || !OnButton(eventData.pointerCurrentRaycast.get())) return;
  pressed_ = false;
  Tap();
}

void CheckPermission::ScaleTo(float scale) {
  const platform::Vector3 v{scale, scale, scale};
  if (buttonText) buttonText->transform()->SetLocalScale(v);
  if (buttonBorder) buttonBorder->transform()->SetLocalScale(v);
}

void CheckPermission::Tap() {
  // Fixed: one chain at a time; a tap while one runs starts nothing.
  if (chainRunning_) return;
  chainRunning_ = true;
  SetInfo(kWait);
  Disable();
  Ref<CheckPermission> self(this);
  Timeout::Set(
      [self] {
        if (!self) return;
        if (self->deniedCamera || self->deniedGPS) {
          self->GotoAPPInfo();
        } else {
          self->CheckCamera();
        }
      },
      kTapDelaySeconds);
}

void CheckPermission::Finish() {
  if (finished) return;
  finished = true;
  if (webView) webView->SetVisibility(false);
  if (PlayerPrefs::GetInt(kPermissionKey) == 1) {
    chainRunning_ = true;
    CheckCamera();
  } else {
    SetScreenAlpha(1);
  }
}

void CheckPermission::CheckCamera() {
  Ref<CheckPermission> self(this);
  Timeout::Set(
      [self] {
        if (!self) return;
        if (Permission::HasUserAuthorizedPermission(Permission::kCamera)) {
          self->CheckGPS();
          return;
        }
        if (self->deniedCamera) {
          self->Denied(false);
          return;
        }
        Permission::RequestUserPermission(Permission::kCamera, [self](int answer) {
          if (self) self->CameraAnswered(answer);
        });
      },
      0);
}

void CheckPermission::CameraAnswered(int answer) {
  switch (answer) {
    case Permission::kDenied:
      Denied(false);
      break;
    case Permission::kGranted:
      CheckGPS();
      break;
    case Permission::kShouldAsk:
    default:  // Fixed: any other answer ends on the screen too, so the user can ask again.
      SetInfo(kAskCamera);
      ShouldAsk();
      break;
  }
}

void CheckPermission::CheckGPS() {
  deniedCamera = false;
  Ref<CheckPermission> self(this);
  Timeout::Set(
      [self] {
        if (!self) return;
        if (Permission::HasUserAuthorizedPermission(Permission::kFineLocation)) {
          self->GrantedGPS();
          return;
        }
        if (self->deniedGPS) {
          self->Denied(true);
          return;
        }
        Permission::RequestUserPermission(Permission::kFineLocation, [self](int answer) {
          if (self) self->GPSAnswered(answer);
        });
      },
      0);
}

void CheckPermission::GPSAnswered(int answer) {
  Ref<CheckPermission> self(this);
  switch (answer) {
    case Permission::kDenied:
      Denied(true);
      break;
    case Permission::kGranted:
      // The user may have granted approximate location only.
      Timeout::Set(
          [self] {
            if (!self) return;
            if (Permission::HasUserAuthorizedPermission(Permission::kFineLocation)) {
              self->GrantedGPS();
            } else {
              self->Denied(true);
            }
          },
          0);
      break;
    case Permission::kShouldAsk:
    default:  // Fixed: any other answer ends on the screen too, so the user can ask again.
      SetInfo(kAskLocation);
      ShouldAsk();
      break;
  }
}

void CheckPermission::GrantedGPS() {
  deniedGPS = false;
  Timeout::Set(
      [] {
        PlayerPrefs::SetInt(kPermissionKey, 1);
        PlayerPrefs::Save();
        Timeout::Set([] { platform::SceneManager::LoadScene(kMainScene); }, 0);
      },
      0);
}

void CheckPermission::Denied(bool gps) {
  std::string text;
  if (gps) {
    deniedGPS = true;
    text = Permission::HasUserAuthorizedPermission(Permission::kCoarseLocation) ? kNotPrecise : kNoLocation;
  } else {
    deniedCamera = true;
    text = kNoCamera;
  }
  SetInfo(text);
  if (buttonText) buttonText->text = kAppInfoCaption;
  Enable();
  chainRunning_ = false;
}

void CheckPermission::ShouldAsk() {
  if (buttonText) buttonText->text = kGrantCaption;
  Enable();
  chainRunning_ = false;
}

void CheckPermission::GotoAPPInfo() {
  // The page sequence catches and logs its own failures.
  if (!OpenAppDetails()) SetInfo(kPageFailedStart + UI::appName + kPageFailedEnd);
  chainRunning_ = false;
}

void CheckPermission::SetInfo(const std::string& msg) {
  if (message) message->text = msg;
  if (group && group->alpha == 0) {
    SetScreenAlpha(1);
    // The next launch shows the screen and waits for a tap again.
    PlayerPrefs::SetInt(kPermissionKey, 0);
    PlayerPrefs::Save();
  }
}

void CheckPermission::SetScreenAlpha(float alpha) {
  if (!group) return;
  group->alpha = alpha;
  group->blocksRaycasts = alpha > 0;  // Fixed: the button of an invisible screen takes no taps.
}

void CheckPermission::Enable() {
  if (buttonGroup) buttonGroup->alpha = 1;
  if (buttonBorder) buttonBorder->raycastTarget = true;
}

void CheckPermission::Disable() {
  if (buttonGroup) buttonGroup->alpha = kButtonDisabledAlpha;
  if (buttonBorder) buttonBorder->raycastTarget = false;
}

}  // namespace orolume
