#pragma once
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace orolume::platform {
class ARSessionComponent;
class Text;
}  // namespace orolume::platform

namespace orolume {

class TrackingInfo;

// The banner that hangs from the header and warns that location is off, that
// the AR session cannot follow the phone, or that the GPS fix is poor. It is
// always active: closed, it is only transparent and takes no taps, and it
// goes on watching. A tap on its close area dismisses the warning until the
// cause clears; a tap elsewhere opens the help panel.
class Tracking : public platform::Component,
                 public platform::IPointerDownHandler,
                 public platform::IPointerUpHandler,
                 public platform::IPointerClickHandler {
 public:
  // Warning types, by priority: location off, then tracking, then accuracy.
  static constexpr int kPoorAccuracy = 0;
  static constexpr int kExcessiveMotion = 1;
  static constexpr int kInsufficientLight = 2;
  static constexpr int kInsufficientFeatures = 3;
  static constexpr int kTrackingLost = 4;
  static constexpr int kLocationOff = 5;

  static bool open;     // open or opening; the compass strip hides meanwhile
  static int type;      // the current warning; the help panel explains it
  static bool onReady;  // the start-up screen has gone; start watching
  // Armed warnings; a dismissal disarms one until its cause clears.
  static bool canCheckTracking;
  static bool canCheckGPS;
  static bool canCheckGPSEnabled;

  // Scene references.
  platform::Ref<platform::RectTransform> pivot;  // turns the content in upside-down portrait
  platform::Ref<platform::Text> text;            // sized to its content by the scene
  platform::Ref<platform::RectTransform> icon;
  platform::Ref<platform::RectTransform> closeIcon;
  platform::Ref<platform::RectTransform> closeArea;
  std::shared_ptr<const platform::Sprite> iconSprite;  // the panel's look in landscape
  platform::Ref<platform::Image> panelImage;
  platform::Ref<platform::CanvasGroup> panelGroup;
  platform::Ref<platform::ARSessionComponent> arSession;
  platform::Ref<TrackingInfo> trackingInfo;

  // State.
  int lastType = -1;          // the type whose text shows; -1 while closed
  float arWarningTime = 0;    // seconds the tracking problem has lasted, up to 3
  float gpsWarningTime = 0;   // seconds the poor fix has lasted, up to 5
  float rate = 0;
  platform::Tween tween;
  bool clickClose = false;    // the current press began on the close area
  platform::Color defaultColor = platform::Color::white();

  // Inputs of the last layout, in pixels; a screenWidth of 0 forces the next.
  float navHeight = 0;
  float screenWidth = 0;
  float screenHeight = 0;
  float orientation = 0;

  void Start() override;
  void Update() override;

  void Open();
  void Close();
  void UpdateTween();
  // The banner text of a warning type; empty for any other value.
  static std::string BannerText(int warningType);

  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;

 private:
  void Layout();
  void Watch();
  bool SessionEnabled() const;

  platform::Ref<platform::RectTransform> root_;
  platform::Ref<platform::Image> rootImage_;
};

inline bool Tracking::open = false;
inline int Tracking::type = 0;
inline bool Tracking::onReady = false;
inline bool Tracking::canCheckTracking = true;
inline bool Tracking::canCheckGPS = true;
inline bool Tracking::canCheckGPSEnabled = true;

}  // namespace orolume
