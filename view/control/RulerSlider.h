#pragma once
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace orolume {

// A horizontal ruler of ticks that the user drags sideways under a fixed
// pointer, with its value above it. The kinds set the range and what the
// value drives; only one ruler shows at a time (the ruler selector picks it).
class RulerSlider : public platform::Component,
                    public platform::IPointerDownHandler,
                    public platform::IDragHandler,
                    public platform::IPointerUpHandler {
 public:
  // Scene references.
  platform::Ref<platform::GameObject> scale;   // the tick template, with a child "Scale"
  platform::Ref<platform::RectTransform> block;

  // Found by child name when the ruler starts.
  platform::Ref<platform::RectTransform> ruler;
  platform::Ref<platform::RectTransform> pointer;
  platform::Ref<platform::RectTransform> infoPanel;
  platform::Ref<platform::Text> text;
  platform::Ref<platform::Text> textLeft;
  platform::Ref<platform::Text> textRight;
  platform::Ref<platform::RectTransform> reset;  // none: the ruler has no reset button

  std::vector<platform::Ref<platform::RectTransform>> scaleList;

  // Layout, in density units.
  float paddingTop = 5;
  float textHeight = 10;
  float textPadding = 2;
  float rulerPadding = 5;
  float rulerHeight = 8;
  float pointerPadding = 1;

  float min = -10;
  float max = 10;
  int count = 201;
  int addGap = 0;

  float value = 0;
  float offset = 0;  // the ruler shows value + offset
  float defaultValue = 0;
  bool dragging = false;
  float startDragSite = 0;  // pointer x, pixels, at the drag anchor
  float startBarRate = 0;   // ruler rate at the drag anchor
  float dpiScale = 0;       // the density of the last geometry layout
  bool onReady = false;     // the first geometry layout is done
  bool isDefault = false;   // stays shown after its first layout

  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;

  virtual void Init() {}
  virtual void ToZero();
  virtual void OnChange(float v) { (void)v; }
  virtual void OnTouchStart() {}
  virtual void OnChanged(float v) { (void)v; }

  void Start() override;
  void Update() override;

  void SetValue(float v);
  void SetOffset(float o);
  // Applies the value: the strip under the pointer, the tick fade, the reset
  // button, then OnChange.
  void UpdateSite();
  // The layout step; also run by the selector on every ruler when it switches.
  void Resize();

  // Where the value lies along the ruler, 0 at the low end, 1 at the high end.
  float Rate() const;
  // The strip's length in pixels, W; 0 before the first layout.
  float Length() const;

  void OnEnable() override;

 private:
  float fadedRate_ = -1;  // the rate the ticks were last faded for; -1: stale
};

// Resets its ruler on a click; shrinks a little while pressed.
class ResetButton : public platform::Component,
                    public platform::IPointerDownHandler,
                    public platform::IPointerUpHandler,
                    public platform::IPointerClickHandler {
 public:
  static constexpr float kPressedScale = 0.9f;

  platform::Ref<platform::RectTransform> rectTransform;
  platform::Ref<RulerSlider> rulerSlider;

  void Awake() override;
  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;
};

}  // namespace orolume
