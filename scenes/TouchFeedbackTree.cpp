// The touch feedback of the view.
//
//   TouchFeedback      over the whole surface; takes no touches
//     DragHint         the hint's root above the screen's centre, turned with the UI; its alpha group
//       Hand           the figure that traces the figure-eight
//       DragInfo       the info element under it, hanging from its top edge
//         Text
//     Ripple           the ring that grows and fades where a tap went to the labels
//     SlowMove         the precision-mode indicator under the finger; its alpha group
//       Arrow          a dark disc with arrows four ways
//         Glyph
#include "scenes/TouchFeedbackTree.h"

#include "platform/ui/icon.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "view/control/Controller.h"

namespace orolume::scenes {

using namespace platform;

namespace {

const char* const kDragInfo = "左右拖曳畫面，讓山名對準山峰";
// The hint's root, as a share of the screen's height from the bottom.
constexpr float kHintHeight = 0.6f;
// The info element's design units, drawn at 0.14 density units each.
constexpr Vector2 kInfoSize{1500, 220};
constexpr int kInfoFont = 90;
constexpr Color kInfoBack{0.05f, 0.07f, 0.1f, 0.6f};
// The indicator's arrow in design units, drawn at 0.15 density units each.
constexpr float kArrowSize = 400;
constexpr float kGlyphInset = 0.2f;
constexpr Color kArrowBack{0.05f, 0.07f, 0.1f, 0.45f};
constexpr int kRippleSprite = 128;
constexpr float kRippleRing = 10;

// A hidden alpha group that takes no touches.
CanvasGroup* Quiet(GameObject* g) {
  auto* group = g->AddComponent<CanvasGroup>();
  group->alpha = 0;
  group->blocksRaycasts = false;
  group->interactable = false;
  return group;
}

Icon* AddIcon(GameObject* g, IconName name) {
  auto* icon = g->AddComponent<Icon>();
  icon->name = name;
  icon->color = Color::white();
  icon->raycastTarget = false;
  return icon;
}

}  // namespace

GameObject* BuildTouchFeedbackTree(GameObject* surface, Controller* controller) {
  GameObject* holder = Panel("TouchFeedback", surface);
  auto* group = holder->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  group->interactable = false;

  // Above the middle: its info, below the figure, stays clear of the bottom
  // bars even when the banner advert raises them.
  GameObject* root = Box("DragHint", holder, {0.5f, kHintHeight}, {0, 0});
  Quiet(root);
  GameObject* hand = Box("Hand", root, {0.5f, 0.5f}, {0, 0});
  AddIcon(hand, IconName::Hand);
  GameObject* info = Box("DragInfo", root, {0.5f, 0.5f}, kInfoSize);
  Rect(info)->pivot = {0.5f, 1};
  auto* back = AddImage(info, kInfoBack);
  back->sprite = PillSprite("DragInfoBack", static_cast<int>(kInfoSize.x), static_cast<int>(kInfoSize.y), kInfoSize.y);
  AddText(Panel("Text", info), kDragInfo, kInfoFont, Color::white());

  // Anchored at the bottom-left corner: placed by screen pixels.
  GameObject* ripple = Box("Ripple", holder, {0, 0}, {0, 0});
  Rect(ripple)->pivot = {0.5f, 0.5f};
  auto* ring = AddImage(ripple, Color::clear());
  ring->sprite = RoundSprite("Ripple", kRippleSprite, kRippleRing, Color::white());

  GameObject* slowMove = Box("SlowMove", holder, {0, 0}, {0, 0});
  Rect(slowMove)->pivot = {0.5f, 0.5f};
  Quiet(slowMove);
  GameObject* arrow = Box("Arrow", slowMove, {0.5f, 0.5f}, {kArrowSize, kArrowSize});
  Rect(arrow)->pivot = {0.5f, 0.5f};
  AddImage(arrow, kArrowBack)->sprite = RoundSprite("SlowMoveDisc", kRippleSprite, kRippleSprite, Color::white());
  GameObject* glyph = Panel("Glyph", arrow);
  Rect(glyph)->anchorMin = {kGlyphInset, kGlyphInset};
  Rect(glyph)->anchorMax = {1 - kGlyphInset, 1 - kGlyphInset};
  AddIcon(glyph, IconName::Move);

  controller->dragHintRoot = Rect(root);
  controller->dragHint = Rect(hand);
  controller->dragInfo = Rect(info);
  controller->selectHint = ring;
  controller->slowMove = Rect(slowMove);
  controller->slowMoveArrow = Rect(arrow);
  return holder;
}

}  // namespace orolume::scenes
