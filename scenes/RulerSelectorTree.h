#pragma once
#include <memory>

#include "platform/core/object.h"
#include "platform/render/material.h"
#include "view/control/RulerSelector.h"

namespace orolume {
class FOVSlider;
class HorizontalSlider;
class VisibilitySlider;
class Peak;
}  // namespace orolume

namespace orolume::scenes {

// The three rulers of a selector that BuildRulerSelectorTree made.
struct Rulers {
  FOVSlider* fov = nullptr;
  HorizontalSlider* horizon = nullptr;
  VisibilitySlider* distance = nullptr;
};

// The rulers and their selector as a thin band along the bottom of `parent`,
// as high as a ruler and the selector together; whoever holds it places it
// (the footer stacks it on its buttons). The distance ruler drives `peak` and
// the outline material's "_Distance".
RulerSelector* BuildRulerSelectorTree(platform::GameObject* parent, std::shared_ptr<platform::Material> outlineMaterial,
                           Peak* peak);
Rulers RulersOf(const RulerSelector& selector);

}  // namespace orolume::scenes
