// The height bar. Its own rectangle is the bar's design size, anchored at the
// screen's centre; the bar's code scales it to its thickness, places it and
// turns it with the screen. The popup is turned with the UI rather than with
// the bar, so that it reads the same way in every orientation; it stands
// beside the bar, on the side of the screen's middle.
//
//   Height             the holder, over the whole screen
//     HeightBar        the bar
//       Background     the track, lengthened while pressed
//       Bar            the knob, invisible at rest
//       TouchArea      the only part that takes touches, wider than the bar
//     HeightInfo       the popup: its alpha group and row
//       Text           the offset in whole metres
//         Arrow        up while raising, down while lowering
#include "scenes/HeightBarTree.h"

#include <cstddef>
#include <memory>

#include "frame/UI.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "view/control/HeightBar.h"
#include "view/geo/GPS.h"

namespace orolume::scenes {

using namespace platform;

namespace {

// The bar's design units; the bar scales them so that it stands 14 density units thick.
// 40 units across: the touch area reaches about 21 density units beyond the bar on either side.
constexpr Vector2 kBarSize{40, 520};
constexpr float kKnobLength = 80;
constexpr float kTrackRestLength = 200;
// The popup's design units; it is drawn at 0.2 density units each.
constexpr int kInfoFont = 60;
constexpr int kInfoPadding = 30;

constexpr float kInfoGapUnits = 4;  // between the bar and its popup
// The arrow's share of its square, which is as high as the popup's text.
constexpr int kArrowTexels = 32, kArrowMarginTexels = 8;

constexpr Color kTrack{1, 1, 1, 0.35f};
constexpr Color kInfoBackground{0, 0, 0, 0.55f};

// Keeps the popup beside the bar as the bar's code placed it this frame: left
// of it in portrait, above it in landscape, where the bar lies along the
// bottom; a gap away from its edge.
class BesideBar : public Component {
 public:
  Ref<RectTransform> bar;

  void LateUpdate() override {
    auto* popup = dynamic_cast<RectTransform*>(transform());
    if (!popup || !bar) return;
    const float thickness = bar->rect().width * bar->localScale().x;
    // Turned with the UI, the popup's width lies across the bar either way.
    const float half = popup->rect().width * popup->localScale().x / 2;
    const float away = thickness / 2 + kInfoGapUnits * UI::dpiScale + half;
    const Vector2 at = bar->anchoredPosition;
    popup->anchoredPosition = UI::landscape ? Vector2{at.x, at.y + away} : Vector2{at.x - away, at.y};
  }
};

// An upward triangle inset in its square, so that it stands no taller than
// the text's letters beside it.
std::shared_ptr<const Sprite> ArrowSprite() {
  const auto triangle = TriangleSprite("HeightArrowShape", kArrowTexels - 2 * kArrowMarginTexels, Pointing::kUp);
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "HeightArrow";
  sprite->width = sprite->height = kArrowTexels;
  sprite->rgba.assign(static_cast<std::size_t>(kArrowTexels * kArrowTexels * 4), 0);
  for (int y = 0; y < triangle->height; ++y) {
    for (int x = 0; x < triangle->width; ++x) {
      const std::size_t from = static_cast<std::size_t>((y * triangle->width + x) * 4);
      const std::size_t to =
          static_cast<std::size_t>(((y + kArrowMarginTexels) * kArrowTexels + x + kArrowMarginTexels) * 4);
      for (int k = 0; k < 4; ++k) sprite->rgba[to + static_cast<std::size_t>(k)] = triangle->rgba[from + static_cast<std::size_t>(k)];
    }
  }
  return sprite;
}

}  // namespace

HeightBar* BuildHeightBarTree(GameObject* parent, GameObject* cameraOffset, GPS* gps) {
  GameObject* holder = Panel("Height", parent);

  GameObject* barNode = Box("HeightBar", holder, {0.5f, 0.5f}, kBarSize);
  auto* heightBar = barNode->AddComponent<HeightBar>();

  GameObject* track = Box("Background", barNode, {0.5f, 0.5f}, {kBarSize.x, kTrackRestLength});
  AddFill(track, kTrack);
  GameObject* knob = Box("Bar", barNode, {0.5f, 0.5f}, {kBarSize.x, kKnobLength});
  AddFill(knob, Color::clear());
  // Invisible, yet hit: the whole strip beside the bar takes the press.
  GameObject* touch = Panel("TouchArea", barNode);
  AddFill(touch, Color::clear(), true);

  GameObject* info = Box("HeightInfo", holder, {0.5f, 0.5f}, {0, 0});
  auto* group = info->AddComponent<CanvasGroup>();
  group->alpha = 0;
  group->blocksRaycasts = false;
  group->interactable = false;
  AddFill(info, kInfoBackground);
  auto* row = info->AddComponent<HorizontalLayoutGroup>();
  row->padding = {kInfoPadding, kInfoPadding, kInfoPadding / 2, kInfoPadding / 2};
  row->childAlignment = TextAnchor::MiddleCenter;
  FitToContent(info);
  GameObject* words = Box("Text", info, {0.5f, 0.5f}, {0, 0});
  auto* text = words->AddComponent<Text>();
  text->fontSize = kInfoFont;
  text->color = Color::white();
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  text->text = "+0m";
  // Beside the text, in the row's left indent.
  GameObject* arrow = Box("Arrow", words, {0, 0.5f}, {0, 0});
  Rect(arrow)->pivot = {0.5f, 0.5f};
  AddFill(arrow, Color::white())->sprite = ArrowSprite();
  info->AddComponent<BesideBar>()->bar = Rect(barNode);

  heightBar->bar = Rect(knob);
  heightBar->touchArea = Rect(touch);
  heightBar->background = Rect(track);
  if (cameraOffset) heightBar->baseHeightCamera = cameraOffset->transform();
  heightBar->gps = gps;
  heightBar->info = Rect(info);
  heightBar->infoGroup = group;
  heightBar->infoLayout = row;
  heightBar->infoArrow = Rect(arrow);
  heightBar->infoText = text;
  return heightBar;
}

}  // namespace orolume::scenes
