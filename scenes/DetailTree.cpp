// The peak detail panel. Only the backdrop and the two copy rows take hits,
// by the names the view controller knows; everything drawn over them lets
// the press through to the row below.
//
//   Detail             the panel's root, over the whole screen; the layout scales it
//     DetailPanel      the backdrop, turned and placed by the layout, a column sized to its rows
//       NameItem       the name row and its highlight: Name
//       Divider        the room of the divider: Line
//       Altitude       rows of an Icon in the left indent and a Title
//       Distance
//       List
//       GpsItem        the coordinates row and its highlight
#include "scenes/DetailTree.h"

#include <string>
#include <utility>

#include "platform/ui/icon.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "view/peaks/Detail.h"

namespace orolume::scenes {

using namespace platform;

namespace {

// Panel units; the layout fits the panel to the screen.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr float kPanelWidth = 1400;
constexpr RectOffset kPanelPadding{0, 0, 50, 60};
constexpr RectOffset kNamePadding{60, 60, 40, 40};
constexpr RectOffset kRowPadding{170, 60, 22, 22};  // the left indent follows the row height
constexpr float kIconLeft = 20;                     // where the indent's fixed part ends
constexpr float kDividerRoom = 40;
constexpr float kDividerInset = 60;
constexpr float kLinePixels = 2;
constexpr int kNameFontSize = 140;
constexpr int kRowFontSize = 100;

constexpr Color kBackdrop{0.05f, 0.07f, 0.1f, 0.88f};
constexpr Color kHighlight{1, 1, 1, 1};  // shown faintly while pressed
constexpr Color kLineColor{1, 1, 1, 0.3f};

// Sized by the layout from its words; the press goes to the row beneath. The
// scene gives each text a stand-in, so that the rows have their height at
// the first layout, before any record fills them.
Text* Words(std::string name, GameObject* parent, int fontSize, TextAnchor alignment) {
  GameObject* g = GameObject::CreateUI(std::move(name), parent);
  Rect(g)->sizeDelta = {0, 0};
  return AddText(g, "", fontSize, Color::white(), alignment);
}

HorizontalLayoutGroup* Row(std::string name, GameObject* panel, IconName glyph, const char* words, bool takesHits) {
  GameObject* row = GameObject::CreateUI(std::move(name), panel);
  if (takesHits) AddFill(row, kHighlight, true);
  auto* layout = row->AddComponent<HorizontalLayoutGroup>();
  layout->padding = kRowPadding;
  layout->childAlignment = TextAnchor::MiddleLeft;
  // The code squares the icon to the row height and widens the indent for it.
  GameObject* icon = Box("Icon", row, {0, 0.5f}, {0, 0});
  Rect(icon)->anchoredPosition = {kIconLeft, 0};
  icon->AddComponent<LayoutElement>()->ignoreLayout = true;
  auto* mark = icon->AddComponent<Icon>();
  mark->name = glyph;
  mark->raycastTarget = false;
  Words("Title", row, kRowFontSize, TextAnchor::MiddleLeft)->text = words;
  return layout;
}

}  // namespace

Detail* BuildDetailTree(GameObject* parent, Camera* viewCamera) {
  GameObject* root = Panel("Detail", parent);
  Detail* detail = root->AddComponent<Detail>();
  detail->viewCamera = viewCamera;

  GameObject* panel = Box("DetailPanel", root, kCentre, {kPanelWidth, 0});
  AddFill(panel, kBackdrop, true);
  detail->panel = Rect(panel);
  detail->panelGroup = panel->AddComponent<CanvasGroup>();
  auto* column = panel->AddComponent<VerticalLayoutGroup>();
  column->padding = kPanelPadding;
  column->childForceExpandWidth = true;
  panel->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

  GameObject* nameItem = GameObject::CreateUI("NameItem", panel);
  detail->peakNameImage = nameItem->AddComponent<Image>();
  detail->peakNameImage->plainFill = true;
  detail->peakNameImage->color = kHighlight;
  auto* nameRow = nameItem->AddComponent<HorizontalLayoutGroup>();
  nameRow->padding = kNamePadding;
  nameRow->childAlignment = TextAnchor::MiddleCenter;
  detail->peakName = Words("Name", nameItem, kNameFontSize, TextAnchor::MiddleCenter);
  detail->peakName->text = "山名";

  GameObject* divider = GameObject::CreateUI("Divider", panel);
  auto* room = divider->AddComponent<LayoutElement>();
  room->minHeight = room->preferredHeight = kDividerRoom;
  GameObject* line = Box("Line", divider, kCentre, {-2 * kDividerInset, kLinePixels});
  Rect(line)->anchorMin = {0, 0.5f};
  Rect(line)->anchorMax = {1, 0.5f};
  auto* stroke = line->AddComponent<Image>();
  stroke->plainFill = true;
  stroke->color = kLineColor;
  stroke->raycastTarget = false;
  detail->line = Rect(line);

  detail->item = {Row("Altitude", panel, IconName::Height, "海拔", false),
                  Row("Distance", panel, IconName::Compass, "距離", false),
                  Row("List", panel, IconName::Info, "百岳", false),
                  Row("GpsItem", panel, IconName::Location, "座標", true)};
  detail->gpsImage = detail->item[3]->GetComponent<Image>();
  return detail;
}

}  // namespace orolume::scenes
