/*
 * Derives a UI rectangle from anchors, pivot and size, asking up the chain of parents until one is
 * no RectTransform and the screen's size serves instead.
 */
#include "platform/rect_transform.h"

#include "platform/screen.h"

namespace orolume::platform {

Vector2 RectTransform::ParentSize() const {
  if (auto* p = dynamic_cast<const RectTransform*>(parent())) {
    const Rect r = p->rect();
    return {r.width, r.height};
  }
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect RectTransform::rect() const {
  const Vector2 parentSize = ParentSize();
  // Equal anchors leave sizeDelta as the size; anchors 0 and 1 on a parent 400 wide with
  // sizeDelta.x = -20 give 380.
  const float w = (anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x;
  const float h = (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 offset = v - offsetMin();
  sizeDelta = sizeDelta - offset;
  // The share 1 - pivot makes up for the changed size, so offsetMax stays put.
  anchoredPosition = anchoredPosition + Vector2{offset.x * (1 - pivot.x), offset.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 offset = v - offsetMax();
  sizeDelta = sizeDelta + offset;
  anchoredPosition = anchoredPosition + Vector2{offset.x * pivot.x, offset.y * pivot.y};
}

}  // namespace orolume::platform
