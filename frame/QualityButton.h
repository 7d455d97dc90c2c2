#pragma once
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace orolume {

class Setting;

// The question mark beside the quality title: it opens the explanation.
class QualityButton : public platform::Component,
                      public platform::IPointerDownHandler,
                      public platform::IPointerUpHandler,
                      public platform::IPointerClickHandler {
 public:
  platform::Ref<Setting> setting;

  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;
};

}  // namespace orolume
