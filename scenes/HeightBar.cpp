// The height bar. Its own rectangle is the bar's design size, anchored at the
// screen's centre; the bar's code scales it to its thickness, places it and
// turns it with the screen. The popup is turned with the UI rather than with
// the bar, so it stays at the screen's centre, where it reads the same way in
// every orientation.
//
//   Height             the holder, over the whole screen
//     HeightBar        the bar
//       Background     the track, lengthened while pressed
//       Bar            the knob, invisible at rest
//       TouchArea      the only part that takes touches, wider than the bar
//     HeightInfo       the popup: its alpha group and row
//       Text           the offset in whole metres
//         Arrow        up while raising, down while lowering
#include "scenes/HeightBar.h"

#include <cstddef>
#include <memory>

#include "platform/ui/ui.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_text.h"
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
constexpr int kInfoFont = 100;
constexpr int kInfoPadding = 30;

constexpr Color kTrack{1, 1, 1, 0.35f};
constexpr Color kInfoBackground{0, 0, 0, 0.55f};

Image* Paint(GameObject* g, Color color, bool takesTouches = false) {
  auto* image = g->AddComponent<Image>();
  image->color = color;
  image->raycastTarget = takesTouches;
  image->plainFill = true;  // the track, the knob and the popup's ground
  return image;
}

}  // namespace

HeightBar* BuildHeightBar(GameObject* parent, GameObject* cameraOffset, GPS* gps) {
  GameObject* holder = Panel("Height", parent);

  GameObject* barNode = Box("HeightBar", holder, {0.5f, 0.5f}, kBarSize);
  auto* heightBar = barNode->AddComponent<HeightBar>();

  GameObject* track = Box("Background", barNode, {0.5f, 0.5f}, {kBarSize.x, kTrackRestLength});
  Paint(track, kTrack);
  GameObject* knob = Box("Bar", barNode, {0.5f, 0.5f}, {kBarSize.x, kKnobLength});
  Paint(knob, Color::clear());
  // Invisible, yet hit: the whole strip beside the bar takes the press.
  GameObject* touch = Panel("TouchArea", barNode);
  Paint(touch, Color::clear(), true);

  GameObject* info = Box("HeightInfo", holder, {0.5f, 0.5f}, {0, 0});
  auto* group = info->AddComponent<CanvasGroup>();
  group->alpha = 0;
  group->blocksRaycasts = false;
  group->interactable = false;
  Paint(info, kInfoBackground);
  auto* row = info->AddComponent<HorizontalLayoutGroup>();
  row->padding = {kInfoPadding, kInfoPadding, kInfoPadding / 2, kInfoPadding / 2};
  row->childAlignment = TextAnchor::MiddleCenter;
  auto* fitter = info->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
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
  Paint(arrow, Color::white())->sprite = TriangleSprite("HeightArrow", 32, Pointing::kUp);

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
