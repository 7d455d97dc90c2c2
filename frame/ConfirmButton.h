#pragma once
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace orolume {

// A button base with press, release and click steps; with `canDrag` off, a
// finger that wanders 10 density units from the press cancels the click.
class ConfirmButton : public platform::Component,
                      public platform::IPointerDownHandler,
                      public platform::IPointerUpHandler,
                      public platform::IPointerClickHandler,
                      public platform::IDragHandler {
 public:
  platform::Vector2 pressPosition;
  bool canClick = true;
  bool canDrag = true;

  void OnPointerDown(platform::PointerEventData& eventData) final;
  void OnDrag(platform::PointerEventData& eventData) final;
  void OnPointerUp(platform::PointerEventData& eventData) final;
  void OnPointerClick(platform::PointerEventData& eventData) final;

  virtual void OnPress() {}
  virtual void OnRelease() {}
  virtual void OnClick() {}
};

// The header's icon buttons: the icon shrinks while pressed; subclasses add
// the click.
class HeaderButton : public platform::Component,
                     public platform::IPointerDownHandler,
                     public platform::IPointerUpHandler {
 public:
  platform::Ref<platform::Transform> pivot;

  void OnPointerDown(platform::PointerEventData& eventData) final;
  void OnPointerUp(platform::PointerEventData& eventData) final;
};

}  // namespace orolume
