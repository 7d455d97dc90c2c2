#pragma once
#include "platform/core/object.h"

namespace orolume {

// The field-of-view ruler; until it lands the offset is 0 and the AR
// camera's field of view handed to it goes nowhere.
class FOVSlider : public platform::Component {
 public:
  static float value;  // degrees added to the AR camera's field of view
  void UpdateFOV(float fov) { (void)fov; }
};

inline float FOVSlider::value = 0;

}  // namespace orolume
