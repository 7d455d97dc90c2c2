#pragma once
#include <vector>

#include "frame/ConfirmButton.h"
#include "frame/HeaderStrip.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace orolume {

class Setting;

// The header bar along the top: it sizes itself from the density scale and
// the top inset and publishes its heights.
class Header : public platform::Component {
 public:
  static float navHeight;   // down to the bottom of the button row
  static float height;      // navHeight + the compass strip + the bands below it
  static float gap;
  static float sidePadding;  // from the screen side to a button's centre

  platform::Ref<platform::RectTransform> padding;
  platform::Ref<platform::RectTransform> paddingShadow;
  platform::Ref<platform::RectTransform> fade;
  platform::Ref<platform::RectTransform> block;
  platform::Ref<platform::RectTransform> nav;
  platform::Ref<platform::RectTransform> about;
  platform::Ref<platform::RectTransform> setting;
  platform::Ref<platform::RectTransform> locking;
  platform::Ref<platform::RectTransform> compass;
  platform::Ref<HeaderStrip> compassBar;
  // Bands that hang under the compass strip, in order from the top (the roll
  // bar): the header stacks them there and counts them in its height, so
  // what keeps clear of the header keeps clear of them too.
  std::vector<platform::Ref<platform::RectTransform>> below;

  float dpiScale = 0;
  float paddingTop = 0;
  float size = 0;

  void Update() override;

 private:
  void StackBelow();
  float stripHeight_ = 0;
};

// The header's settings button: it opens the settings panel.
class LayerButton : public HeaderButton, public platform::IPointerClickHandler {
 public:
  platform::Ref<Setting> setting;

  void OnPointerClick(platform::PointerEventData& eventData) override;
};

}  // namespace orolume
