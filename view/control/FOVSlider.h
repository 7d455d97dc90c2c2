#pragma once
#include "view/control/RulerSlider.h"

namespace orolume {

// The field-of-view ruler: a correction of a few degrees to the AR camera's
// vertical field of view. It reads absolute degrees: `offset` is the AR field
// of view's fraction above its whole degrees, so the full ticks fall on whole
// degrees. The absolute field of view is kept across starts.
class FOVSlider : public RulerSlider {
 public:
  // Degrees added to the AR camera's field of view. It hides the ruler's own
  // `value` inside this class; reach that one as RulerSlider::value.
  static float value;

  float saveFOV = 0;  // stored absolute field of view still to be re-applied; 0: none
  int fov = 60;       // whole degrees of the AR camera's field of view

  void Init() override;
  void ToZero() override;
  void OnChange(float v) override;
  void OnTouchStart() override;
  void OnChanged(float v) override;

  // The AR camera's vertical field of view, degrees, before every rendering
  // of the terrain camera.
  void UpdateFOV(float arFov);
};

inline float FOVSlider::value = 0;

}  // namespace orolume
