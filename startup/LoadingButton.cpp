#include "startup/LoadingButton.h"

#include "platform/services/application.h"
#include "platform/services/ar.h"
#include "platform/ui/text.h"
#include "startup/Loading.h"
#include "view/geo/GPSInfo.h"

namespace orolume {

using platform::PointerEventData;

void LoadingButton::Set(int type_) {
  type = type_;
  const char* label = type == kInstall ? "立即安裝" : type == kCloseApp ? "關閉APP" : "自訂GPS座標";
  if (buttonText) buttonText->text = label;
  if (type != kCustomGPS || !gpsInfo) return;
  // The panel goes where the screen stands among its siblings, so the two
  // keep their drawing order whatever else the canvas holds.
  platform::Transform* parent = transform()->parent();
  platform::Transform* root = parent ? parent->parent() : nullptr;
  if (root) gpsInfo->transform()->SetSiblingIndex(root->GetSiblingIndex());
}

void LoadingButton::ScaleTo(float scale) {
  const platform::Vector3 s{scale, scale, scale};
  if (buttonText) buttonText->transform()->SetLocalScale(s);
  if (buttonBorder) buttonBorder->transform()->SetLocalScale(s);
}

void LoadingButton::OnPointerDown(PointerEventData&) { ScaleTo(0.97f); }
void LoadingButton::OnPointerUp(PointerEventData&) { ScaleTo(1); }

void LoadingButton::OnPointerClick(PointerEventData&) {
  switch (type) {
    case kInstall:
      Loading::supported = true;
      StartCoroutine(Install());
      break;
    case kCloseApp:
      platform::Application::Quit();
      break;
    case kCustomGPS:
      if (gpsInfo) gpsInfo->Open(false);
      break;
    default:
      break;
  }
}

platform::Routine LoadingButton::Install() {
  // The outcome shows in the session state; there is nothing to do here.
  auto request = platform::ARSession::RequestInstall();
  while (!request->isDone) co_await platform::NextFrame();
}

}  // namespace orolume
