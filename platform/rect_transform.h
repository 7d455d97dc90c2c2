#pragma once
// A transform for UI objects: a rectangle placed by anchors on its parent's
// rectangle, a pivot and a size.
#include "platform/object.h"
#include "platform/rect.h"

namespace orolume::platform {

class RectTransform : public Transform {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  // The rectangle in local units, relative to the pivot. Without a UI
  // parent, the parent's rectangle is the screen.
  Rect rect() const;
  Vector2 ParentSize() const;

  // Edge offsets from the anchors, as an alternative to size and position.
  Vector2 offsetMin() const { return anchoredPosition - Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
  Vector2 offsetMax() const {
    return anchoredPosition + Vector2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
  }
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
};

}  // namespace orolume::platform
