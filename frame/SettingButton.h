#pragma once
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace orolume::platform {
class RectTransform;
class Text;
}  // namespace orolume::platform

namespace orolume {

class Setting;

// One option of the settings panel: pressed, its icon shrinks and its title
// dims; a click chooses the option.
class SettingButton : public platform::Component,
                      public platform::IPointerDownHandler,
                      public platform::IPointerUpHandler,
                      public platform::IPointerClickHandler {
 public:
  int type = 1;  // the option handed to Setting::Select
  platform::Ref<Setting> setting;
  platform::Ref<platform::RectTransform> icon;
  platform::Ref<platform::Text> title;

  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;
};

}  // namespace orolume
