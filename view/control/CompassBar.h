#pragma once
#include "platform/core/object.h"

namespace orolume {

// The compass strip; until it lands its published heights are 0 and its
// layout does nothing.
class CompassBar : public platform::Component {
 public:
  static float height;
  static float landscapeHeight;

  void Resize() {}
};

inline float CompassBar::height = 0;
inline float CompassBar::landscapeHeight = 0;

}  // namespace orolume
