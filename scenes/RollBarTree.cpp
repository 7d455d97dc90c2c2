// The roll bar.
//
//   RollBar        the band: the control's own rectangle
//     Panel        the track area, centred, which takes the touches; the control sets its width
//       LeftBar    the track left of the knob, growing from the panel's left edge
//       RightBar   the track right of it, from the right edge
//       LeftArrow  in the insets at the ends
//       RightArrow
//       Bar        the knob
//         Hint     the halo that fades in while the control is touched
#include "scenes/RollBarTree.h"

#include <cstddef>
#include <memory>

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "view/control/RollBar.h"

namespace orolume::scenes {

using namespace platform;

namespace {

// Design units; the control draws them at 0.12 density units each.
constexpr float kKnobSize = 200;
constexpr float kHaloSize = 290;
constexpr float kHaloRing = 10;
constexpr float kTrackThickness = 24;
constexpr float kArrowSize = 120;
constexpr int kSpriteSize = 128;

constexpr Color kTrack{1, 1, 1, 0.6f};
constexpr Color kArrow{1, 1, 1, 0.85f};

GameObject* Segment(const char* name, GameObject* panel, float edge) {
  GameObject* segment = Box(name, panel, {edge, 0.5f}, {0, kTrackThickness});
  AddFill(segment, kTrack);
  return segment;
}

GameObject* Arrow(const char* name, GameObject* panel, float edge, std::shared_ptr<const Sprite> sprite) {
  GameObject* arrow = Box(name, panel, {edge, 0.5f}, {kArrowSize, kArrowSize});
  Rect(arrow)->pivot = {0.5f, 0.5f};
  AddImage(arrow, kArrow)->sprite = std::move(sprite);
  return arrow;
}

}  // namespace

RollBar* BuildRollBarTree(GameObject* parent) {
  GameObject* band = Box("RollBar", parent, {0.5f, 1}, {0, 0});
  Rect(band)->anchorMin = {0, 1};
  Rect(band)->anchorMax = {1, 1};
  auto* control = band->AddComponent<RollBar>();

  GameObject* panel = Box("Panel", band, {0.5f, 0.5f}, {0, 0});
  Rect(panel)->anchorMin = {0.5f, 0};
  Rect(panel)->anchorMax = {0.5f, 1};
  Rect(panel)->pivot = {0.5f, 0.5f};
  // Clear, yet hit: the track area takes the press, the band beside it does not.
  AddImage(panel, Color::clear(), true);
  GameObject* left = Segment("LeftBar", panel, 0);
  GameObject* right = Segment("RightBar", panel, 1);
  const auto sprite = TriangleSprite("RollArrow", 32, Pointing::kRight);
  GameObject* leftArrow = Arrow("LeftArrow", panel, 0, sprite);
  Rect(leftArrow)->SetLocalEulerAngles({0, 0, 180});
  GameObject* rightArrow = Arrow("RightArrow", panel, 1, sprite);
  GameObject* knob = Box("Bar", panel, {0.5f, 0.5f}, {kKnobSize, kKnobSize});
  AddImage(knob, Color::white())->sprite = RoundSprite("RollKnob", kSpriteSize, kSpriteSize, Color::white());
  GameObject* halo = Box("Hint", knob, {0.5f, 0.5f}, {kHaloSize, kHaloSize});
  // Invisible until the first press fades it in.
  auto* hint = AddImage(halo, Color::clear());
  hint->sprite = RoundSprite("RollHint", kSpriteSize, kHaloRing * kSpriteSize / kHaloSize, Color::white());

  control->panel = Rect(panel);
  control->bar = Rect(knob);
  control->leftBar = Rect(left);
  control->rightBar = Rect(right);
  control->leftArrow = Rect(leftArrow);
  control->rightArrow = Rect(rightArrow);
  control->hint = hint;
  return control;
}

}  // namespace orolume::scenes
