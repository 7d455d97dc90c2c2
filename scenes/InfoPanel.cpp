/*
 * Builds a childless strip along the parent's bottom edge and returns its component.
 */
#include "scenes/InfoPanel.h"

#include "scenes/Builder.h"
#include "view/control/InfoPanel.h"

namespace orolume::scenes {

InfoPanel* BuildInfoPanel(platform::GameObject* parent) {
  platform::GameObject* strip = Box("InfoPanel", parent, {0.5f, 0}, {0, 0});
  // With the anchors split in x, the zero width means the parent's full width.
  Rect(strip)->anchorMin = {0, 0};
  Rect(strip)->anchorMax = {1, 0};
  return strip->AddComponent<InfoPanel>();
}

}  // namespace orolume::scenes
