#pragma once
#include <memory>

#include "platform/render/material.h"
#include "view/control/RulerSlider.h"

namespace orolume {

class Peak;

// The distance ruler: how far away, 1 to 100 km, a peak may lie and still be
// labelled and outlined. Kept across starts.
class VisibilitySlider : public RulerSlider {
 public:
  static float value;  // km; hides RulerSlider::value inside this class

  // Scene references.
  std::shared_ptr<platform::Material> postprocessMaterial;  // the outline material
  platform::Ref<Peak> peak;

  void Init() override;
  void OnChange(float v) override;
  void OnChanged(float v) override;
};

inline float VisibilitySlider::value = 100;

}  // namespace orolume
