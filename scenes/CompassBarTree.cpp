// The compass strip. Its rectangle hangs from its top-left corner, which the
// strip's code puts under the header's button row, or at a screen corner and
// turned a quarter in landscape, so that the strip's top edge always lies
// towards the screen's edge.
//
//   CompassBar         the strip, one mark thick; its alpha group
//     Shade            a faint band behind the marks and the names
//     Background       a faint band from the edge inward, in landscape
//     Line             a hairline along the top edge, in portrait
//     BaseText         the widest name, unseen: the measure the names scale by
//     Scale            the mark template: its tick "Scale" hangs from the top edge
//     ScaleText        the name template: its "Text" hangs below the strip
//     Arrow            portrait: the heading over a small marker, above the strip
//     PointerH         landscape: a line from the edge across marks and names
//       Degree         the heading beyond the line's end
//   Compass Point      under the compass parent: the point being projected
#include "scenes/CompassBarTree.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "view/control/CompassBar.h"

namespace orolume::scenes {

using namespace platform;

namespace {

// Sizes in the names' design units: the strip scales the names, the arrow and
// the heading so that a name stands one strip thickness tall.
constexpr int kNameFont = 40;
constexpr int kHeadingFont = 56;
constexpr Vector2 kMarkerSize{22, 14};
constexpr Vector2 kDegreeSize{150, 80};
// Screen pixels: the marks and lines stay thin at any density.
constexpr float kTickWidth = 3;
constexpr float kLineWidth = 2;
constexpr float kPointerWidth = 5;

constexpr Color kShade{0, 0, 0, 0.22f};
constexpr Color kBackground{0, 0, 0, 0.18f};
constexpr Color kTick{1, 1, 1, 0.95f};
constexpr Color kLine{1, 1, 1, 0.5f};
constexpr Color kMarker{1, 0.78f, 0.25f, 1};

// A white text as large as its words, hung at `anchor` of its parent.
Text* Words(const char* name, GameObject* parent, Vector2 anchor, int fontSize) {
  GameObject* g = Box(name, parent, anchor, {0, 0});
  Text* text = AddText(g, "", fontSize, Color::white());
  FitToContent(g);
  return text;
}

// A white triangle pointing down, tinted by its image's colour.
std::shared_ptr<const Sprite> MarkerSprite() {
  constexpr int kWidth = 22;
  constexpr int kHeight = 14;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "CompassMarker";
  sprite->width = kWidth;
  sprite->height = kHeight;
  sprite->rgba.assign(static_cast<std::size_t>(kWidth * kHeight * 4), 255);
  for (int y = 0; y < kHeight; ++y) {
    // Rows run from the top: the top row is the base, the bottom one the tip.
    const float half = static_cast<float>(kWidth) / 2 * (1 - (static_cast<float>(y) + 0.5f) / kHeight);
    for (int x = 0; x < kWidth; ++x) {
      const float off = static_cast<float>(x) + 0.5f - static_cast<float>(kWidth) / 2;
      const bool on = off >= -half && off <= half;
      sprite->rgba[static_cast<std::size_t>((y * kWidth + x) * 4 + 3)] = on ? 255 : 0;
    }
  }
  return sprite;
}

// Stretched along the strip at its top edge.
GameObject* TopBand(const char* name, GameObject* parent, float h) {
  GameObject* g = Box(name, parent, {0.5f, 1}, {0, h});
  Rect(g)->anchorMin = {0, 1};
  Rect(g)->anchorMax = {1, 1};
  return g;
}

}  // namespace

CompassBar* BuildCompassBarTree(GameObject* canvas, GameObject* header, Transform* arCamera, Camera* viewCamera,
                            Transform* compassParent) {
  GameObject* strip = Box("CompassBar", canvas, {0, 1}, {0, 0});
  auto* group = strip->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  group->interactable = false;
  auto* bar = strip->AddComponent<CompassBar>();

  // Behind the marks and the names below them: two thicknesses from the top edge.
  GameObject* shade = Panel("Shade", strip);
  Rect(shade)->anchorMin = {0, -1};
  AddFill(shade, kShade);
  bar->background = Rect(TopBand("Background", strip, 0));
  AddFill(bar->background->gameObject(), kBackground);
  bar->line = Rect(TopBand("Line", strip, kLineWidth));
  AddFill(bar->line->gameObject(), kLine);

  Text* base = Words("BaseText", strip, {0, 1}, kNameFont);
  base->text = CompassBar::kNameTexts[1];
  base->color = Color::clear();
  bar->baseText = base->rectTransform();

  // The tick spans the strip's thickness from the top edge; shorter ticks
  // scale towards that edge.
  GameObject* mark = Inactive(Box("Scale", strip, {0, 1}, {kTickWidth, 0}));
  Rect(mark)->anchorMin = {0, 0};
  Rect(mark)->pivot = {0.5f, 1};
  GameObject* tick = Panel("Scale", mark);
  Rect(tick)->pivot = {0.5f, 1};
  AddFill(tick, kTick);
  bar->scale = mark;

  GameObject* name = Inactive(Box("ScaleText", strip, {0, 0}, {0, 0}));
  Rect(name)->pivot = {0.5f, 1};
  Words("Text", name, {0.5f, 1}, kNameFont);
  bar->scaleText = name;

  GameObject* arrow = Box("Arrow", strip, {0.5f, 1}, {0, 0});
  Rect(arrow)->pivot = {0.5f, 0};
  GameObject* marker = Box("Marker", arrow, {0.5f, 0}, kMarkerSize);
  AddImage(marker, kMarker)->sprite = MarkerSprite();
  bar->text = Words("Text", arrow, {0.5f, 0}, kHeadingFont);
  bar->text->rectTransform()->anchoredPosition = {0, kMarkerSize.y};
  bar->arrow = Rect(arrow);

  GameObject* pointer = Inactive(Box("PointerH", strip, {0.5f, 1}, {0, 0}));
  GameObject* pointerLine = Panel("Line", pointer);
  Rect(pointerLine)->anchorMin = {0.5f, 0};
  Rect(pointerLine)->anchorMax = {0.5f, 1};
  Rect(pointerLine)->sizeDelta = {kPointerWidth, 0};
  AddFill(pointerLine, kMarker);
  GameObject* degree = Box("Degree", pointer, {0.5f, 0}, kDegreeSize);
  Rect(degree)->pivot = {0.5f, 1};
  GameObject* degreeText = Panel("Text", degree);
  bar->textH = degreeText->AddComponent<Text>();
  bar->textH->fontSize = kHeadingFont;
  bar->textH->color = Color::white();
  bar->textH->alignment = TextAnchor::MiddleCenter;
  bar->textH->raycastTarget = false;
  bar->pointerH = Rect(pointer);
  bar->degree = Rect(degree);

  bar->header = header;
  bar->arCamera = arCamera;
  bar->viewCamera = viewCamera;
  if (compassParent) bar->compassPoint = Node("Compass Point", compassParent->gameObject())->transform();
  return bar;
}

}  // namespace orolume::scenes
