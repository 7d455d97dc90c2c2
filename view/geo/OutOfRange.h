#pragma once
#include <cmath>
#include <string>

#include "frame/UI.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"

namespace orolume::platform {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class VerticalLayoutGroup;
}  // namespace orolume::platform

namespace orolume {

class GPSInfo;

// The full-screen notice that the GPS position lies outside the covered
// region: it shows the position and offers a button that opens the
// custom-location panel with its switch forced on. It is no window of the
// back-key order, and it does not turn with the UI.
class OutOfRange : public platform::Component,
                   public platform::IPointerDownHandler,
                   public platform::IPointerUpHandler,
                   public platform::IPointerClickHandler {
 public:
  static bool open;

  // Scene references.
  platform::Ref<GPSInfo> gpsInfo;
  platform::Ref<platform::CanvasGroup> iconGroup;
  platform::Ref<platform::CanvasGroup> textGroup;
  platform::Ref<platform::Image> image;  // the backdrop
  platform::Ref<platform::VerticalLayoutGroup> panel;      // the text block
  platform::Ref<platform::VerticalLayoutGroup> iconPanel;  // the icon block
  platform::Ref<platform::RectTransform> icon;
  platform::Ref<platform::Text> info;
  platform::Ref<platform::Text> message;
  platform::Ref<platform::Text> gps;  // the position
  platform::Ref<platform::RectTransform> button;
  platform::Ref<platform::Image> buttonBorder;  // the button's hit area
  platform::Ref<platform::Text> buttonText;

  platform::Color imageColor = platform::Color::white();
  float rate = 0;
  platform::Tween tween;
  bool alreadyResize = false;
  // Layout inputs of the last layout, in pixels; not a number until the first.
  float screenHeight = NAN;
  float dpiScale = NAN;
  float paddingTop = NAN;
  float paddingBottom = NAN;
  float iconPanelHeight = NAN;
  float panelHeight = NAN;

  void Awake() override { UI::RegisterOutOfRange(&open); }
  void Start() override;
  void Update() override;

  // Shows the notice, at once when `fast`, else with a 0.3 s fade; only
  // after the location service has started successfully.
  void Open(bool fast);
  void Close();
  // The position text: latitude, a line break, longitude.
  void Set(const std::string& text);
  void UpdateTween();
  void Resize();

  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;

 private:
  platform::GameObject* Root() const;
  void ScaleButton(float scale);
};

inline bool OutOfRange::open = false;

}  // namespace orolume
