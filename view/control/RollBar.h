#pragma once
#include "platform/core/object.h"
#include "platform/core/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace orolume {

// A horizontal slider: a knob on a track, dragged left or right, that sets
// `siteRate` from −1 (left end) to 1 (right end). A quick tap on the knob
// springs it back to the centre. While it is touched the terrain outlines
// are asked for and a hint fades in.
class RollBar : public platform::Component,
                public platform::IPointerDownHandler,
                public platform::IDragHandler,
                public platform::IPointerUpHandler {
 public:
  static float siteRate;  // the knob's place as a share of the track's half length

  // Scene references.
  platform::Ref<platform::RectTransform> panel;  // the track area, centred on the screen
  platform::Ref<platform::RectTransform> bar;    // the knob
  platform::Ref<platform::RectTransform> leftBar;
  platform::Ref<platform::RectTransform> rightBar;
  platform::Ref<platform::RectTransform> leftArrow;
  platform::Ref<platform::RectTransform> rightArrow;
  platform::Ref<platform::Image> hint;

  platform::Ref<platform::RectTransform> rect;  // its own, found at start

  float dpiScale = 0;       // the density of the last geometry layout
  float size = 0;           // pixels, the knob's displayed width
  int padding = 0;          // pixels, the inset of the track's ends
  float halfThickness = 0;  // half the track's displayed thickness
  float halfLength = 0;     // pixels, the knob's travel from the centre to either end

  bool dragging = false;
  float startDragSite = 0;  // pointer x at the drag's anchor
  float startBarSite = 0;   // the knob's x at the anchor
  double touchTime = 0;     // wall-clock ms of a press on the knob; 0 for a press elsewhere

  float hintOpacity = 1;
  platform::Tween hintTween;
  platform::Tween resetTween;

  void Start() override;
  void Update() override;
  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;

  void UpdateHint();

 private:
  void FadeHint(float to, float seconds, platform::Ease ease);
};

}  // namespace orolume
