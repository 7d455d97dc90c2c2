// The status strip's scene objects:
//
//   InfoPanel            the strip, across its parent's width; its code sets the height
//     Block              the dark block behind the row, as tall as the strip
//     Row                the row, sized to its texts and scaled by the strip's code
//       Position         the position text
//         Warning, Moving, Lock   in the row's left padding, one over the other
//       Altitude         the height text
//         Edit           in the row's right padding
#include "scenes/InfoPanelTree.h"

#include "platform/ui/icon.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "view/control/InfoPanel.h"

namespace orolume::scenes {

using namespace platform;

namespace {

const Color kBlockColor{0.05f, 0.07f, 0.1f, 0.55f};
// The row's design size follows its texts; the strip scales it to its height.
constexpr int kFontSize = 48;

Text* Words(const char* name, GameObject* row) {
  return AddText(GameObject::CreateUI(name, row), "", kFontSize, Color::white(), TextAnchor::MiddleLeft);
}

// An icon hanging from the middle of one side of `text`; the strip's code
// sizes it and moves it into the row's padding.
Icon* IconBeside(const char* name, Text* text, IconName glyph, float side) {
  GameObject* g = Box(name, text->gameObject(), {side, 0.5f}, {0, 0});
  Rect(g)->pivot = {0.5f, 0.5f};
  auto* icon = g->AddComponent<Icon>();
  icon->name = glyph;
  icon->raycastTarget = false;
  return icon;
}

}  // namespace

InfoPanel* BuildInfoPanelTree(GameObject* parent) {
  GameObject* strip = Box("InfoPanel", parent, {0.5f, 0}, {0, 0});
  Rect(strip)->anchorMin = {0, 0};
  Rect(strip)->anchorMax = {1, 0};
  InfoPanel* panel = strip->AddComponent<InfoPanel>();

  GameObject* block = Box("Block", strip, {0.5f, 0.5f}, {0, 0});
  Rect(block)->anchorMin = {0.5f, 0};
  Rect(block)->anchorMax = {0.5f, 1};
  auto* blockImage = block->AddComponent<Image>();
  blockImage->plainFill = true;
  blockImage->color = kBlockColor;
  // The strip shows; it takes no taps from the view under it.
  blockImage->raycastTarget = false;
  panel->block = Rect(block);

  GameObject* row = Box("Row", strip, {0.5f, 1}, {0, 0});
  auto* layout = row->AddComponent<HorizontalLayoutGroup>();
  layout->childAlignment = TextAnchor::MiddleCenter;
  FitToContent(row);
  panel->row = Rect(row);
  panel->layout = layout;

  panel->info = Words("Position", row);
  panel->warningIcon = IconBeside("Warning", panel->info.get(), IconName::Warning, 0);
  panel->siteIcon = IconBeside("Moving", panel->info.get(), IconName::Spinner, 0);
  panel->lockIcon = IconBeside("Lock", panel->info.get(), IconName::Lock, 0);
  panel->lockIcon->gameObject()->SetActive(false);
  panel->altitudeInfo = Words("Altitude", row);
  panel->editIcon = IconBeside("Edit", panel->altitudeInfo.get(), IconName::Edit, 1);
  return panel;
}

}  // namespace orolume::scenes
