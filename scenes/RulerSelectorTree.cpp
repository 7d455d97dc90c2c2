// The rulers and their selector: a band along the bottom of the view that
// sits on the footer. The three rulers hang from the band's top, one showing
// at a time; the selector lies under them.
//
//   Rulers              the band; RulerBand keeps its height
//     FOVSlider         a ruler; its clear image takes the drags
//       Block           a faint backdrop behind the pointer, 180 units wide
//         Track         the strip's dark track, within the backdrop
//       Ruler           the clear strip the ticks sit on, pivoted under the pointer
//       Pointer         a line across the strip at the band's middle
//       InfoPanel       scaled so that the value stands 10 units high
//         Value         the value text, hanging from the panel's top
//         Left, Right   the ruler's name; the horizon's sign
//         Reset         back to 0 (the field-of-view and horizon rulers)
//       Scale           the tick template: its "Scale" rises from the strip's bottom
//     HorizontalSlider, VisibilitySlider   the same
//     Mode              the selector; its clear image takes the presses
//       Hint            the highlight at the selector's middle
//       Panel           slides the items
//         Block         a clear rectangle over all items
//         Item0..Item2  the three items, sized by their words
#include "scenes/RulerSelectorTree.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "frame/UI.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "view/control/FOVSlider.h"
#include "view/control/HorizontalSlider.h"
#include "view/control/RulerSlider.h"
#include "view/control/VisibilitySlider.h"
#include "view/peaks/Peak.h"

namespace orolume::scenes {

using namespace platform;

namespace {

// The value text's design units: the ruler scales its info panel to it.
constexpr int kValueFont = 48;
constexpr float kLeftEnd = -100;  // the name's right edge, left of the value's middle
constexpr float kRightStart = 180;  // the sign's left edge, past the reset button
constexpr int kItemFont = 40;
constexpr RectOffset kItemPadding{28, 28, 6, 6};
// Screen pixels: ticks and the pointer stay thin at any density.
constexpr float kTickPixels = 2;
constexpr float kPointerPixels = 4;
// The reset glyph stands one text height high at the top of its button.
constexpr float kResetGlyphShare = 1 / 1.8f;

// Where the ruler's code lays the strip out, in density units from the top
// of the ruler, and the ruler's whole height.
constexpr float kStripTopUnits = 22, kStripUnits = 8, kRulerUnits = 35;

constexpr Color kClear{0, 0, 0, 0};
constexpr Color kBackdrop{0, 0, 0, 0.25f};
constexpr Color kStrip{0, 0, 0, 0.2f};
constexpr Color kTick{1, 1, 1, 0.95f};
constexpr Color kDim{1, 1, 1, 0.7f};

const char* const kItemWords[Mode::kItems] = {"視角", "距離", "水平"};

// Keeps the band as high as a ruler and the selector together, after every
// Update, so that it holds the heights the rulers laid out this frame.
class RulerBand : public Component {
 public:
  Ref<RectTransform> selector;
  std::vector<Ref<RectTransform>> rulers;

  void LateUpdate() override {
    auto* band = dynamic_cast<RectTransform*>(transform());
    if (!band) return;
    float rulerHeight = 0;
    for (const Ref<RectTransform>& ruler : rulers) {
      if (ruler) rulerHeight = std::max(rulerHeight, ruler->sizeDelta.y);
    }
    band->sizeDelta = {0, rulerHeight + (selector ? selector->sizeDelta.y : 0)};
  }
};

// A text of the value row as large as its words, hung from the row's top
// centre at `x` by its own `pivot`.
Text* Words(const char* name, GameObject* parent, Vector2 pivot, float x, Color color) {
  GameObject* g = Box(name, parent, {0.5f, 1}, {0, 0});
  Rect(g)->pivot = pivot;
  Rect(g)->anchoredPosition = {x, 0};
  Text* text = AddText(g, "", kValueFont, color);
  FitToContent(g);
  return text;
}

// A band across the parent's width, hanging from its top (or standing on its bottom).
GameObject* Band(const char* name, GameObject* parent, bool top) {
  const float y = top ? 1.0f : 0.0f;
  GameObject* g = Box(name, parent, {0.5f, y}, {0, 0});
  Rect(g)->anchorMin = {0, y};
  Rect(g)->anchorMax = {1, y};
  return g;
}

// A thin rectangle from the parent's bottom to its top about `x` (an anchor fraction).
GameObject* Column(const char* name, GameObject* parent, float x, float width) {
  GameObject* g = Box(name, parent, {x, 0.5f}, {width, 0});
  Rect(g)->anchorMin = {x, 0};
  Rect(g)->anchorMax = {x, 1};
  Rect(g)->pivot = {0.5f, 0.5f};
  return g;
}

template <class Kind>
Kind* BuildRuler(const char* name, GameObject* band, const char* words, bool withReset) {
  GameObject* root = Band(name, band, true);
  AddFill(root, kClear, true);
  auto* ruler = root->AddComponent<Kind>();

  GameObject* block = Column("Block", root, 0.5f, 0);
  AddFill(block, kBackdrop);
  ruler->block = Rect(block);
  // The strip's dark track, drawn within the band: the strip itself runs far
  // past both of the band's ends, and its ticks fade out inside the band.
  GameObject* track = Panel("Track", block);
  Rect(track)->anchorMin = {0, 1 - (kStripTopUnits + kStripUnits) / kRulerUnits};
  Rect(track)->anchorMax = {1, 1 - kStripTopUnits / kRulerUnits};
  AddFill(track, kStrip);

  // Clear, but it takes the drags along its whole length.
  GameObject* strip = Box("Ruler", root, {0.5f, 1}, {0, 0});
  AddFill(strip, kClear, true);

  AddFill(Column("Pointer", root, 0.5f, kPointerPixels), UI::themeColor);

  GameObject* info = Box("InfoPanel", root, {0.5f, 1}, {0, 0});
  Words("Value", info, {0.5f, 1}, 0, Color::white());
  Words("Left", info, {1, 1}, kLeftEnd, kDim)->text = words;
  Words("Right", info, {0, 1}, kRightStart, kDim);
  if (withReset) {
    GameObject* button = Box("Reset", info, {0.5f, 1}, {0, 0});
    Rect(button)->pivot = {0.5f, 1};
    AddFill(button, kClear, true);
    auto* reset = button->AddComponent<ResetButton>();
    reset->rectTransform = Rect(button);
    reset->rulerSlider = ruler;
    GameObject* glyph = Panel("Glyph", button);
    Rect(glyph)->anchorMin = {0.5f - kResetGlyphShare / 2, 1 - kResetGlyphShare};
    Rect(glyph)->anchorMax = {0.5f + kResetGlyphShare / 2, 1};
    auto* ring = AddFill(glyph, Color::white());
    ring->sprite = RoundSprite("RulerReset", 64, 6, Color::white());
    auto* zero = Panel("Text", glyph)->AddComponent<Text>();
    zero->text = "0";
    zero->fontSize = kValueFont / 2;
    zero->alignment = TextAnchor::MiddleCenter;
    zero->raycastTarget = false;
  }

  // Anchored at the strip's left edge, as tall as the strip.
  GameObject* tick = Inactive(Column("Scale", root, 0, kTickPixels));
  Rect(tick)->pivot = {0.5f, 0};
  tick->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  GameObject* mark = Panel("Scale", tick);
  Rect(mark)->pivot = {0.5f, 0};
  AddFill(mark, kTick);
  ruler->scale = tick;
  return ruler;
}

RectTransform* BuildItem(int index, GameObject* panel) {
  static const char* const kNames[Mode::kItems] = {"Item0", "Item1", "Item2"};
  GameObject* item = Box(kNames[index], panel, {0.5f, 0.5f}, {0, 0});
  Rect(item)->pivot = {0.5f, 0.5f};
  AddFill(item, kClear, true);
  auto* row = item->AddComponent<HorizontalLayoutGroup>();
  row->padding = kItemPadding;
  row->childAlignment = TextAnchor::MiddleCenter;
  FitToContent(item);
  auto* words = GameObject::CreateUI("Text", item)->AddComponent<Text>();
  words->text = kItemWords[index];
  words->fontSize = kItemFont;
  words->color = Color::white();
  words->alignment = TextAnchor::MiddleCenter;
  words->raycastTarget = false;
  return Rect(item);
}

}  // namespace

RulerSelector* BuildRulerSelectorTree(GameObject* parent, std::shared_ptr<Material> outlineMaterial, Peak* peak) {
  GameObject* band = Band("Rulers", parent, false);
  Rect(band)->pivot = {0.5f, 0};
  auto* keeper = band->AddComponent<RulerBand>();

  auto* fov = BuildRuler<FOVSlider>("FOVSlider", band, "視角", true);
  auto* distance = BuildRuler<VisibilitySlider>("VisibilitySlider", band, "距離", false);
  distance->postprocessMaterial = std::move(outlineMaterial);
  distance->peak = peak;
  auto* horizon = BuildRuler<HorizontalSlider>("HorizontalSlider", band, "水平", true);

  GameObject* root = Band("Mode", band, false);
  Rect(root)->pivot = {0.5f, 0};
  AddFill(root, kClear, true);
  auto* mode = root->AddComponent<Mode>();
  GameObject* hint = Box("Hint", root, {0.5f, 0.5f}, {0, 0});
  Rect(hint)->pivot = {0.5f, 0.5f};
  AddFill(hint, UI::themeColor);
  GameObject* panel = Column("Panel", root, 0.5f, 0);
  GameObject* block = Column("Block", panel, 0.5f, 0);
  Rect(block)->pivot = {0, 0.5f};
  AddFill(block, kClear, true);
  for (int i = 0; i < Mode::kItems; ++i) mode->items[static_cast<std::size_t>(i)] = BuildItem(i, panel);
  mode->slider = {fov, distance, horizon};
  mode->panel = Rect(panel);
  mode->hint = Rect(hint);
  mode->block = Rect(block);

  keeper->selector = Rect(root);
  keeper->rulers = {Rect(fov->gameObject()), Rect(distance->gameObject()), Rect(horizon->gameObject())};
  return mode;
}

Rulers RulersOf(const RulerSelector& selector) {
  Rulers rulers;
  for (const Ref<RulerSlider>& ruler : selector.slider) {
    if (auto* fov = dynamic_cast<FOVSlider*>(ruler.get())) rulers.fov = fov;
    if (auto* horizon = dynamic_cast<HorizontalSlider*>(ruler.get())) rulers.horizon = horizon;
    if (auto* distance = dynamic_cast<VisibilitySlider*>(ruler.get())) rulers.distance = distance;
  }
  return rulers;
}

}  // namespace orolume::scenes
