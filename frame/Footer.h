#pragma once
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace orolume {

// The footer bar along the bottom: it covers the bottom inset (raised by the
// advert) and publishes the height of its content.
class Footer : public platform::Component {
 public:
  static float height;

  platform::Ref<platform::RectTransform> padding;
  platform::Ref<platform::RectTransform> paddingShadow;
  platform::Ref<platform::RectTransform> realPadding;
  platform::Ref<platform::RectTransform> fade;
  platform::Ref<platform::RectTransform> content;
  platform::Ref<platform::RectTransform> advertisement;
  // Bands that stand on the content, in order from the bottom (the status
  // strip, the view's rulers): the footer stacks them there and counts them
  // in its height, so what keeps clear of the footer keeps clear of them too.
  std::vector<platform::Ref<platform::RectTransform>> above;

  float dpiScale = 0;
  float paddingBottom = 0;
  float realPaddingBottom = 0;

  void Update() override;
};

// Swaps the draw order of the label layer and the shadow layer when the UI
// turns between portrait and landscape.
class Shadow : public platform::Component {
 public:
  platform::Ref<platform::Transform> peak;
  bool landscape = false;

  void Update() override;
};

}  // namespace orolume
