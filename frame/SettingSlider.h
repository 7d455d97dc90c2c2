#pragma once
#include <functional>

#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace orolume::platform {
class Image;
class RectTransform;
}  // namespace orolume::platform

namespace orolume {

// A slider that stops on `count` + 1 evenly spaced values from `min` to
// `max`. It takes no pointer events itself: the scroll arbiter of its panel
// hands it the drags and releases of the gestures it wins.
class SettingSlider : public platform::Component {
 public:
  platform::Ref<platform::RectTransform> handle;  // its horizontal anchors mark the rate
  platform::Ref<platform::Image> handleImage;     // found at creation
  platform::Ref<platform::RectTransform> fill;    // its right anchor marks the rate
  bool dragging = false;
  float dragSite = 0;  // pointer pixels along the slider's screen axis at the anchor
  float dragRate = 0;  // the rate at the anchor
  float rate = 0;      // 0 to 1; from `value` at creation
  float min = 1;
  float max = 5;
  float value = 2;  // the start value
  int count = 4;    // steps between min and max
  float scale = 1;  // the panel's scale, set by its layout
  std::function<void(float)> onChange;   // each change by a tap or a drag
  std::function<void(float)> onChanged;  // each release

  void Awake() override;

  // Moves to `v`, clamped and on a step; returns the value it landed on.
  float Set(float v);
  // Clamps `rate`, puts it on a step and places the handle and the fill.
  void UpdateRate();
  // min + (max − min) × rate.
  float Value() const;

  // The arbiter's drag step: the first drag event of a gesture decides,
  // through `decide`, whether the slider takes it.
  void Drag(const platform::PointerEventData& eventData, const std::function<void(bool)>& decide);
  // The arbiter's release step: a tap jumps to the pointer.
  void Release(const platform::PointerEventData& eventData);

 private:
  // Pointer and handle along the slider's screen axis, in pixels.
  float PointerSite(const platform::PointerEventData& eventData) const;
  float HandleSite() const;
  // Pixels of pointer travel from one end to the other.
  float Travel() const;
  // +1 when the pointer's screen axis runs with the rate, −1 against it.
  float Direction() const;
  void Report() const;

  platform::Ref<platform::RectTransform> rect_;  // the slider's own rectangle
};

}  // namespace orolume
