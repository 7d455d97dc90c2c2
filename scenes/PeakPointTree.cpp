// The peak label template, from which the visibility search makes one label
// per peak in sight. It is built inactive: the copies wake only once the
// layout first places them.
//
//   PeakPoint          the widget, hung from its parent's top-left corner
//     Line             the leader, 5 px wide, growing up from the peak's point
//     Point            the dots: DefaultPoint, SelectPoint, CameraPoint
//     Plate            the plate's alpha group
//       Label          the plate and the press target, pivot at its left middle
//         Name         the name group: Row (Title, Altitude), then Altitude2
//         Border       the selection frame, over the whole plate
#include "scenes/PeakPointTree.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Artwork.h"
#include "scenes/Builder.h"
#include "view/peaks/PeakPoint.h"

namespace orolume::scenes {

using namespace platform;

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr float kDotSize = 30;
constexpr float kLineWidth = 5;
// Together the side margins make the 60 units that the name wrapping counts
// beside the name, and the row gap the 12 before the altitude.
constexpr RectOffset kPlateMargin{30, 30, 12, 12};
constexpr float kAltitudeGap = 12;
constexpr int kNameFontSize = 60;
constexpr int kAltitudeFontSize = 48;

constexpr Color kPlateColor{0.05f, 0.07f, 0.1f, 0.55f};
constexpr Color kDotColor{1, 0.93f, 0.6f, 1};
constexpr Color kHundredColor{1, 0.62f, 0.2f, 1};
constexpr Color kSmallHundredColor{0.6f, 0.92f, 0.45f, 1};

// Sizes the plate to its name group plus the margins. A layout group would
// take the frame for one more cell; the frame has to cover the plate.
class PlateMargin : public Component, public ILayoutElement {
 public:
  Ref<RectTransform> content;
  RectOffset margin;

  LayoutSize GetLayoutSize(RectTransform::Axis axis) const override {
    if (!content) return {};
    const bool across = axis == RectTransform::Axis::Horizontal;
    const auto sides = static_cast<float>(across ? margin.horizontal() : margin.vertical());
    return {-1, LayoutUtility::GetPreferredSize(content.get(), axis) + sides, -1};
  }
};

Image* Picture(GameObject* g, Color color, std::shared_ptr<const Sprite> sprite = nullptr) {
  auto* image = g->AddComponent<Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  image->plainFill = !image->sprite;  // without a sprite: the leader line
  image->raycastTarget = false;
  return image;
}

Text* Words(std::string name, GameObject* parent, int fontSize) {
  return AddText(GameObject::CreateUI(std::move(name), parent), "", fontSize, Color::white(), TextAnchor::MiddleLeft);
}

}  // namespace

GameObject* BuildPeakPointTree(GameObject* parent) {
  GameObject* root = Box("PeakPoint", parent, {0, 1}, {0, 0});
  auto* widget = root->AddComponent<PeakPoint>();

  GameObject* line = Box("Line", root, kCentre, {kLineWidth, 0});
  Rect(line)->pivot = {0.5f, 0};
  widget->line = Rect(line);
  widget->lineGroup = line->AddComponent<CanvasGroup>();
  widget->lineColor = Picture(line, Color::white());

  GameObject* point = Box("Point", root, kCentre, {0, 0});
  widget->point = Rect(point);
  widget->defaultPoint = Picture(Box("DefaultPoint", point, kCentre, {kDotSize, kDotSize}), kDotColor,
                                 RoundSprite("Dot", 32, 32, Color::white()));
  widget->selectPoint = Picture(Inactive(Box("SelectPoint", point, kCentre, {kDotSize, kDotSize})),
                                Color::white(), RoundSprite("SelectDot", 32, 6, Color::white()));
  widget->cameraPoint = Picture(Inactive(Box("CameraPoint", point, kCentre, {kDotSize, kDotSize})), kDotColor,
                                RoundSprite("CameraDot", 32, 32, Color::white()));
  widget->hundredSelect = RoundSprite("SelectDotHundred", 32, 6, kHundredColor);
  widget->smallHundredSelect = RoundSprite("SelectDotSmallHundred", 32, 6, kSmallHundredColor);
  widget->hundredColor = kHundredColor;
  widget->smallHundredColor = kSmallHundredColor;

  GameObject* plate = Box("Plate", root, kCentre, {0, 0});
  widget->labelGroup = plate->AddComponent<CanvasGroup>();

  GameObject* label = Box("Label", plate, kCentre, {0, 0});
  Rect(label)->pivot = {0, 0.5f};
  auto* background = label->AddComponent<Image>();
  background->color = kPlateColor;
  background->plainFill = true;
  widget->label = background;
  auto* fitter = label->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

  GameObject* name = Panel("Name", label);
  Rect(name)->SetOffsetMin({static_cast<float>(kPlateMargin.left), static_cast<float>(kPlateMargin.bottom)});
  Rect(name)->SetOffsetMax({-static_cast<float>(kPlateMargin.right), -static_cast<float>(kPlateMargin.top)});
  auto* margin = label->AddComponent<PlateMargin>();
  margin->content = Rect(name);
  margin->margin = kPlateMargin;
  widget->nameGroup = name->AddComponent<CanvasGroup>();
  name->AddComponent<VerticalLayoutGroup>();

  GameObject* row = GameObject::CreateUI("Row", name);
  auto* rowLayout = row->AddComponent<HorizontalLayoutGroup>();
  rowLayout->spacing = kAltitudeGap;
  rowLayout->childAlignment = TextAnchor::LowerLeft;
  widget->title = Words("Title", row, kNameFontSize);
  widget->altitude = Words("Altitude", row, kAltitudeFontSize);
  widget->altitude2 = Words("Altitude2", name, kAltitudeFontSize);

  // Over the plate's edge, inside its margins: the name stays on the plate.
  widget->border = Picture(Inactive(Panel("Border", label)), Color::white(), FrameSprite());
  widget->border->type = Image::Type::Sliced;

  return Inactive(root);
}

}  // namespace orolume::scenes
