#pragma once
#include "platform/core/object.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"

namespace orolume::platform {
class Image;
class RectTransform;
class Text;
}  // namespace orolume::platform

namespace orolume {

class GPSInfo;
class Setting;

// An animated on/off switch: a knob that slides along a coloured track. It
// keeps no stored state; a click tells its owner, the settings panel or the
// custom-location panel, at once.
class SettingSwitch : public platform::Component,
                      public platform::IPointerDownHandler,
                      public platform::IPointerUpHandler,
                      public platform::IPointerClickHandler {
 public:
  int type = 0;  // which of the settings' switches it flips, 1 to 7
  // The owner to tell: `setting` when set, else `gpsInfo`.
  platform::Ref<Setting> setting;
  platform::Ref<GPSInfo> gpsInfo;
  platform::Ref<platform::RectTransform> toggle;  // the knob
  platform::Ref<platform::Image> border;          // the track's two coloured parts
  platform::Ref<platform::Image> bar;
  platform::Ref<platform::Text> title;
  bool on = true;
  platform::Tween tween;  // the knob's slide
  float rate = 1;         // 0 off, 1 on

  // Tells `gpsInfo` of the new state. The panel lives in the view layer
  // above, which sets this as the program starts.
  static void (*switchGPSInfo)(const platform::Ref<GPSInfo>& gpsInfo, bool on);

  void Awake() override;

  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;

  // Flips the state. With `fast` it only mirrors a state the owner already
  // holds: no slide and no notice.
  void Switch(bool fast);
  // Colours the track and places the knob by `rate`.
  void UpdateColor();
};

}  // namespace orolume
