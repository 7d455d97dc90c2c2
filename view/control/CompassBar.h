#pragma once
#include "platform/object.h"

namespace orolume {

// The compass strip; until it lays itself out its published heights are 0.
class CompassBar : public platform::Component {
 public:
  static float height;
  static float landscapeHeight;
};

inline float CompassBar::height = 0;
inline float CompassBar::landscapeHeight = 0;

}  // namespace orolume
