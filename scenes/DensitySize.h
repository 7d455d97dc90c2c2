#pragma once
#include "frame/UI.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace orolume::scenes {

// Keeps its rectangle at a size and place given in density units, as the screen's density
// changes: for scene parts whose own code does not size them.
class DensitySize : public platform::Component {
 public:
  platform::Vector2 units;
  platform::Vector2 positionUnits;  // the anchored position

  void Update() override {
    if (UI::dpiScale == applied_) return;
    applied_ = UI::dpiScale;
    if (auto* rect = dynamic_cast<platform::RectTransform*>(transform())) {
      rect->sizeDelta = units * applied_;
      rect->anchoredPosition = positionUnits * applied_;
    }
  }

 private:
  float applied_ = -1;
};

}  // namespace orolume::scenes
