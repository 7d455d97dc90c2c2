#pragma once
#include <array>

#include "platform/core/object.h"
#include "platform/core/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "view/control/RulerSlider.h"

namespace orolume {

// The ruler selector: a strip of three items, one per ruler, that the user
// drags, flicks or taps; on release it snaps to one item, shows that item's
// ruler, hides the previous one and stores the choice. A highlight at the
// centre morphs between the items' widths as the strip slides.
class Mode : public platform::Component,
             public platform::IPointerDownHandler,
             public platform::IDragHandler,
             public platform::IPointerUpHandler {
 public:
  static constexpr int kItems = 3;
  static constexpr float kSnapSeconds = 0.4f;

  // Scene references: item i shows ruler i.
  std::array<platform::Ref<platform::RectTransform>, kItems> items;
  std::array<platform::Ref<RulerSlider>, kItems> slider;
  platform::Ref<platform::RectTransform> panel;  // holds the items and slides
  platform::Ref<platform::RectTransform> hint;   // the highlight, drawn for a height of 128
  platform::Ref<platform::RectTransform> block;  // spans all items

  // Layout, in density units.
  float height = 18.2f;  // the items' displayed height
  float padding = 3;

  std::array<float, kItems> itemSite{};  // item centres as fractions of `length`
  float length = 0;                      // pixels from item 0's centre to item 2's; 0 before the first layout
  float indexRate = -1;                  // the strip's position in `itemSite` units; -1 before the first layout
  int targetIndex = 1;                   // the item whose ruler shows
  float dpiScale = 0;
  platform::Tween tween;

  bool dragging = false;
  int pressButton = -1;  // the item the press began on; -1 none
  float startDragSite = 0;
  float startDragRate = 0;
  double lastDragTime = 0;  // wall-clock ms of the last drag event
  float lastDragSite = 0;
  // The drag event of an earlier frame before the last one, for a release
  // whose frame delivered the last drag event.
  double previousDragTime = 0;
  float previousDragSite = 0;

  void Start() override;
  void Update() override;

  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;

  // Snaps to an item and shows its ruler.
  void SetItem(int index);
  // Places the strip and the highlight for the current indexRate.
  void UpdateSite();

  // The item that a release at strip rate `r` snaps to.
  int SnapItem(float r) const;

 private:
  void Layout();
  void NoteDrag(float x);
  float DisplayedWidth(int index) const;
};

// The name the scene code knows it by.
using RulerSelector = Mode;

}  // namespace orolume
