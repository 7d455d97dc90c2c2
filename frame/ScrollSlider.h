#pragma once
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace orolume::platform {
class ScrollRect;
}  // namespace orolume::platform

namespace orolume {

class SettingSlider;

// Sits on the settings panel's scroll view and decides, per gesture, whether
// a touch that began on one of its two sliders moves the slider or scrolls
// the panel: the slider's first drag event chooses by the drag's axis.
class ScrollSlider : public platform::Component,
                     public platform::IPointerDownHandler,
                     public platform::IPointerUpHandler,
                     public platform::IBeginDragHandler,
                     public platform::IDragHandler {
 public:
  platform::Ref<platform::ScrollRect> scrollRect;
  platform::Ref<SettingSlider> slider1;
  platform::Ref<SettingSlider> slider2;
  platform::Ref<SettingSlider> slider;  // the slider of the current gesture
  int pointerId = -1;                   // −1: no pointer

  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnBeginDrag(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;

 private:
  bool Follows(const platform::PointerEventData& eventData) const;
  void SetVertical(bool on);
};

}  // namespace orolume
