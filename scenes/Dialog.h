#pragma once
// The parts every modal dialog shares: the full-screen dim mask with its
// button, and the panel that stacks the dialog's content in a column.
#include "frame/Window.h"
#include "platform/ui/layout.h"
#include "scenes/Builder.h"

namespace orolume::scenes {

struct DialogLook {
  float width;  // panel units; the window's layout caps it
  int padding;
  float spacing;
  platform::Color color;
};

// Builds the mask and the panel under `root` and hands them to `window`;
// returns the panel, for the content.
template <class MaskButton>
platform::GameObject* BuildDialog(Window& window, platform::GameObject* root, const DialogLook& look,
                                  platform::Ref<MaskButton>& maskButton) {
  using namespace platform;
  // Black, dimmed by the open rate; hit only while the panel is open.
  GameObject* maskObject = Panel("Mask", root);
  window.mask = maskObject->AddComponent<Image>();
  window.mask->plainFill = true;
  window.mask->color = Color(0, 0, 0, 0);
  window.mask->raycastTarget = false;
  maskButton = maskObject->AddComponent<MaskButton>();

  GameObject* panel = Box("Panel", root, {0.5f, 0.5f}, {look.width, 0});
  // Hit, so that a tap on the panel does not reach the mask behind it.
  AddFill(panel, look.color, true);
  window.panel = Rect(panel);
  window.panelGroup = panel->AddComponent<CanvasGroup>();
  auto* column = panel->AddComponent<VerticalLayoutGroup>();
  column->padding = {look.padding, look.padding, look.padding, look.padding};
  column->spacing = look.spacing;
  column->childAlignment = TextAnchor::UpperCenter;
  column->childForceExpandWidth = true;
  panel->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  return panel;
}

}  // namespace orolume::scenes
