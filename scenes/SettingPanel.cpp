// The settings panel's scene objects: the panel, closed, with its dim mask
// and the highlights of the two option rows, and the grid over the view.
#include "scenes/SettingPanel.h"

#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "view/peaks/Peak.h"

namespace orolume::scenes {

using namespace platform;

namespace {

// Panel units: the option buttons stand 340 apart, three to the longest row.
constexpr float kOptionWidth = 340;
constexpr float kRowHeight = 120;
constexpr int kNameModes = 3;
constexpr float kGridLinePixels = 2;
const Color kGridLine{1, 1, 1, 0.5f};

// A row of option buttons hanging from the content's top, `row` rows down,
// with the highlight behind the chosen one at its left end.
RectTransform* OptionRow(const char* name, const char* highlight, GameObject* content, int row, int options) {
  GameObject* line = Box(name, content, {0, 1}, {kOptionWidth * static_cast<float>(options), kRowHeight});
  Rect(line)->anchoredPosition = {0, -kRowHeight * static_cast<float>(row)};
  GameObject* select = Box(highlight, line, {0, 0.5f}, {kOptionWidth, kRowHeight});
  auto* image = select->AddComponent<Image>();
  image->color = UI::themeColor;
  // The option buttons above it take the taps.
  image->raycastTarget = false;
  return Rect(select);
}

void GridLine(const char* name, GameObject* grid, Vector2 anchorMin, Vector2 anchorMax, Vector2 size) {
  GameObject* line = Box(name, grid, {0.5f, 0.5f}, size);
  Rect(line)->anchorMin = anchorMin;
  Rect(line)->anchorMax = anchorMax;
  auto* image = line->AddComponent<Image>();
  image->color = kGridLine;
  image->raycastTarget = false;
}

// Lines in thirds of the screen, two each way; they take no touches.
GameObject* BuildGrid(GameObject* parent) {
  GameObject* grid = Panel("Grid", parent);
  Rect(grid)->SetAsFirstSibling();
  constexpr float kThird = 1.0f / 3, kTwoThirds = 2.0f / 3;
  GridLine("Left", grid, {kThird, 0}, {kThird, 1}, {kGridLinePixels, 0});
  GridLine("Right", grid, {kTwoThirds, 0}, {kTwoThirds, 1}, {kGridLinePixels, 0});
  GridLine("Bottom", grid, {0, kThird}, {1, kThird}, {0, kGridLinePixels});
  GridLine("Top", grid, {0, kTwoThirds}, {1, kTwoThirds}, {0, kGridLinePixels});
  return grid;
}

}  // namespace

Setting* BuildSettingPanel(GameObject* canvas, GameObject* gridParent, Peak* peak,
                           std::shared_ptr<Material> outlineMaterial) {
  GameObject* panel = Panel("Setting", canvas);
  // Closed: seen by no one and in no touch's way.
  auto* group = panel->AddComponent<CanvasGroup>();
  group->alpha = 0;
  group->blocksRaycasts = false;
  Setting* setting = panel->AddComponent<Setting>();
  setting->group = group;

  GameObject* mask = Panel("Mask", panel);
  auto* dim = mask->AddComponent<Image>();
  dim->color = Color(0, 0, 0, 0);  // black, dimmed by the open rate
  setting->mask = dim;

  GameObject* content = Box("Content", panel, {0.5f, 0.5f}, {kOptionWidth * kNameModes, 2 * kRowHeight});
  setting->select1 = OptionRow("Setting1", "Select1", content, 0, 2);
  setting->select3 = OptionRow("Setting3", "Select3", content, 1, kNameModes);

  setting->grid = BuildGrid(gridParent);
  setting->peak = peak;
  setting->postprocessMaterial = std::move(outlineMaterial);
  return setting;
}

}  // namespace orolume::scenes
