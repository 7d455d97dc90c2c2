#pragma once
#include "frame/ConfirmButton.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/tween.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace orolume {

// The about page: it slides up over the view from below, shows the app's
// title over a scrolling column of texts, items and links, and slides down
// again on its back button or the back key. It lays itself out from the
// density scale and the insets, and moves the header's title at half the
// speed of the column.
class About : public platform::Component {
 public:
  // Open or opening; the back key's first window, and the advert hides for it.
  static bool open;
  static constexpr int kBackIndex = 3;

  // Scene references.
  platform::Ref<platform::RectTransform> panel;
  platform::Ref<platform::CanvasGroup> panelGroup;
  platform::Ref<platform::RectTransform> scrollColumn;  // its offset grows as the user scrolls up
  platform::Ref<platform::VerticalLayoutGroup> columnLayout;
  platform::Ref<platform::VerticalLayoutGroup> contentLayout;
  platform::Ref<platform::RectTransform> shadow;
  platform::Ref<platform::RectTransform> headerPicture;
  platform::Ref<platform::RectTransform> headerContent;
  platform::Ref<platform::RectTransform> back;
  platform::Ref<platform::RectTransform> inset;  // over the top inset, on the panel's top edge
  platform::Ref<platform::CanvasGroup> insetGroup;
  platform::Ref<platform::Text> title;
  platform::Ref<platform::GameObject> backIcon2;

  // The panel's own background: it takes the touches while the page is open.
  platform::Ref<platform::Image> blockEvent;

  float rate = 0;
  platform::Tween tween;

  // The layout's inputs, as last applied.
  float dpiScale = 0;
  float paddingTop = 0;
  float paddingBottom = 0;
  float screenWidth = 0;

  void Start() override;
  void Update() override;

  void Open();
  void Close();

 private:
  void ApplyRate();
  void Layout();
};

// The header's about button.
class AboutButton : public HeaderButton, public platform::IPointerClickHandler {
 public:
  platform::Ref<About> about;

  void OnPointerClick(platform::PointerEventData& eventData) override;
};

// The page's own back button.
class BackButton : public HeaderButton, public platform::IPointerClickHandler {
 public:
  platform::Ref<About> about;

  void OnPointerClick(platform::PointerEventData& eventData) override;
};

// A link: the text shows the address that a tap opens, and dims while pressed.
class Link : public platform::Component,
             public platform::IPointerDownHandler,
             public platform::IPointerUpHandler,
             public platform::IPointerClickHandler {
 public:
  platform::Ref<platform::Text> text;
  platform::Color color = platform::Color::white();

  void Start() override;
  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;
};

}  // namespace orolume
