#pragma once
#include <string>

#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace orolume::platform {
class CanvasGroup;
class RectTransform;
class Text;
class VerticalLayoutGroup;
class WebView;
}  // namespace orolume::platform

namespace orolume {

// The first scene's screen: asks for the camera, then for precise location,
// and loads "Map" once both are held. A launch after both were granted once
// runs the chain at once with the screen hidden, and shows it only when it
// has something to say.
class CheckPermission : public platform::Component,
                        public platform::IPointerDownHandler,
                        public platform::IPointerUpHandler,
                        public platform::IPointerClickHandler {
 public:
  // Stored 1 once both permissions were granted, 0 when a hidden run had to
  // show the screen.
  static constexpr const char* kPermissionKey = "permission";

  bool finished = false;
  bool deniedCamera = false;
  bool deniedGPS = false;

  // Scene references.
  platform::Ref<platform::CanvasGroup> group;
  platform::Ref<platform::RectTransform> panel;
  platform::Ref<platform::VerticalLayoutGroup> layout;
  platform::Ref<platform::Text> info;
  platform::Ref<platform::Text> message;
  platform::Ref<platform::RectTransform> button;
  platform::Ref<platform::CanvasGroup> buttonGroup;
  platform::Ref<platform::Image> buttonBorder;
  platform::Ref<platform::Text> buttonText;
  platform::Ref<platform::WebView> webView;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;

  // The button's press, release and click; only those that land on the
  // button count.
  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;

  void Finish();
  void CheckCamera();
  void CheckGPS();
  void GrantedGPS();
  void SetInfo(const std::string& msg);
  void Enable();
  void Disable();
  void ShouldAsk();
  void Denied(bool gps);
  void GotoAPPInfo();

  // What the requests answered; the platform calls them through the request.
  void CameraAnswered(int answer);
  void GPSAnswered(int answer);

  // A chain is under way: from its start (a tap, a focus return, the hidden
  // run) until it rests on a message, opens the page or loads "Map".
  bool chainRunning() const { return chainRunning_; }

 private:
  void Layout();
  void Tap();
  void SetScreenAlpha(float alpha);
  void ScaleTo(float scale);
  bool OnButton(const platform::GameObject* hit) const;

  bool chainRunning_ = false;
  bool pressed_ = false;  // the latest press began on the button
};

}  // namespace orolume
