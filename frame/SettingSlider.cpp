#include "frame/SettingSlider.h"

#include <cmath>

#include "frame/UI.h"
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace orolume {

using namespace platform;

void SettingSlider::Awake() {
  rect_ = dynamic_cast<RectTransform*>(transform());
  if (handle) handleImage = handle->gameObject()->GetComponent<Image>();
  rate = (value - min) / (max - min);
  UpdateRate();
}

// ---- operations -----------------------------------------------------------------

float SettingSlider::Set(float v) {
  rate = (v - min) / (max - min);
  UpdateRate();
  return Value();
}

void SettingSlider::UpdateRate() {
  const float step = 1.0f / static_cast<float>(count);
  rate = Mathf::Clamp01(rate);
  // A half goes to the even step, so 2.5 steps land on 2 and 3.5 on 4.
  rate = Mathf::RoundToEven(rate / step) * step;
  if (handle) {
    handle->anchorMin = {rate, 0};
    handle->anchorMax = {rate, 1};
  }
  if (fill) fill->anchorMax = {rate, 1};
}

float SettingSlider::Value() const { return min + (max - min) * rate; }

void SettingSlider::Drag(const PointerEventData& eventData, const std::function<void(bool)>& decide) {
  const float p = PointerSite(eventData);
  const float t = Travel();
  if (dragging) {
    // A slider without length yet (before its first layout) does not move.
    if (t > 0) rate = dragRate + Direction() * (p - dragSite) / t;
    UpdateRate();
    Report();
    return;
  }
  // The slider runs along the screen's x in portrait and along its y in
  // landscape; a tie goes to the slider only in portrait.
  const float dx = std::fabs(eventData.delta.x), dy = std::fabs(eventData.delta.y);
  const bool taken = UI::landscape ? dx < dy : dx >= dy;
  if (decide) decide(taken);
  if (!taken) return;
  // The handle's centre jumps under the pointer.
  if (t > 0) rate += Direction() * (p - HandleSite()) / t;
  // Anchored before the rate goes on a step, so the steps fall where the
  // pointer's travel says.
  dragSite = p;
  dragRate = rate;
  UpdateRate();
  dragging = true;
  Report();
}

void SettingSlider::Release(const PointerEventData& eventData) {
  if (!dragging) {
    const float t = Travel();
    if (t > 0) rate += Direction() * (PointerSite(eventData) - HandleSite()) / t;
    UpdateRate();
    Report();
  }
  if (onChanged) onChanged(Value());
}

// ---- geometry -------------------------------------------------------------------

float SettingSlider::PointerSite(const PointerEventData& eventData) const {
  // In landscape the panel stands turned by 90 degrees.
  return UI::landscape ? eventData.position.y : eventData.position.x;
}

float SettingSlider::HandleSite() const {
  if (!handle) return 0;
  handle->ForceUpdateRectTransforms();
  Vector3 site = handle->position();
  // On the pixel grid, as the handle's image is drawn.
  if (handleImage) site = {std::round(site.x), std::round(site.y), site.z};
  return UI::landscape ? site.y : site.x;
}

float SettingSlider::Travel() const {
  const float own = rect_ ? rect_->rect().width : 0;
  const float knob = handle ? handle->rect().width : 0;
  return (own - knob) * scale;
}

float SettingSlider::Direction() const { return UI::flip != UI::landscape ? -1.0f : 1.0f; }

void SettingSlider::Report() const {
  if (onChange) onChange(Value());
}

}  // namespace orolume
