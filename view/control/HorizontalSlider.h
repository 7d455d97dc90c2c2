#pragma once
#include "platform/core/object.h"

namespace orolume {

// The horizon ruler; until it lands the horizon correction is 0.
class HorizontalSlider : public platform::Component {
 public:
  static float value;
};

inline float HorizontalSlider::value = 0;

}  // namespace orolume
