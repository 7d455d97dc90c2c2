#pragma once
#include "view/control/RulerSlider.h"

namespace orolume {

// The horizon ruler: a roll correction of the view in degrees, kept for the
// run only.
class HorizontalSlider : public RulerSlider {
 public:
  static float value;  // degrees; hides RulerSlider::value inside this class

  void OnChange(float v) override;
};

inline float HorizontalSlider::value = 0;

}  // namespace orolume
