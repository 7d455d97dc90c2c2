#pragma once
#include "frame/HeaderStrip.h"

namespace orolume {

// The compass strip; until it lands its published heights are 0 and its
// layout does nothing.
class CompassBar : public HeaderStrip {
 public:
  static float height;
  static float landscapeHeight;

  void Resize() override {}
  float PublishedHeight() const override { return height; }
};

inline float CompassBar::height = 0;
inline float CompassBar::landscapeHeight = 0;

}  // namespace orolume
