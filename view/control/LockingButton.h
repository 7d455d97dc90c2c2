#pragma once
#include "frame/ConfirmButton.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace orolume {

class Locking;

// The header's freeze button: a click freezes or resumes the view.
class LockingButton : public HeaderButton, public platform::IPointerClickHandler {
 public:
  platform::Ref<Locking> locking;

  void OnPointerClick(platform::PointerEventData& eventData) override;
};

}  // namespace orolume
