// The screen frame's scene objects: the two toasts, the present-peak bar and
// the header and footer bars.
#include "scenes/HeaderFooterToastAndPresentPeakTrees.h"

#include <algorithm>

#include "frame/Footer.h"
#include "frame/Header.h"
#include "frame/Toast.h"
#include "frame/UI.h"
#include "platform/ui/icon.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Artwork.h"
#include "scenes/Builder.h"
#include "view/control/Compass.h"
#include "view/peaks/PresentPeak.h"

namespace orolume::scenes {

using namespace platform;

namespace {

const Color kStrip{0.12f, 0.12f, 0.12f, 0.85f};
const Color kToastError{0.75f, 0.16f, 0.16f, 0.92f};
const Color kBarColor{0.05f, 0.07f, 0.1f, 0.55f};
const Color kHundred{1, 0.62f, 0.2f, 1};
const Color kSmallHundred{0.6f, 0.92f, 0.45f, 1};
constexpr int kToastFont = 96;

Text* Label(const char* name, GameObject* parent, int fontSize) {
  Text* text = GameObject::CreateUI(name, parent)->AddComponent<Text>();
  text->fontSize = fontSize;
  text->color = Color::white();
  text->alignment = TextAnchor::MiddleCenter;
  // A press on the words is a press on the bar, which the view knows by name.
  text->raycastTarget = false;
  return text;
}

RectTransform* TopStrip(const char* name, GameObject* parent) {
  GameObject* g = Box(name, parent, {0.5f, 1}, {0, 0});
  Rect(g)->anchorMin = {0, 1};
  Rect(g)->anchorMax = {1, 1};
  return Rect(g);
}

RectTransform* BottomStrip(const char* name, GameObject* parent) {
  GameObject* g = Box(name, parent, {0.5f, 0}, {0, 0});
  Rect(g)->anchorMin = {0, 0};
  Rect(g)->anchorMax = {1, 0};
  return Rect(g);
}

// The footer's content reaches from the screen's bottom over the padding to
// the top of its tallest button, which hangs from the content's top: so the
// footer's published height is all that it takes from the screen.
class FooterContent : public Component, public ILayoutElement {
 public:
  Ref<RectTransform> padding;

  LayoutSize GetLayoutSize(RectTransform::Axis axis) const override {
    if (axis != RectTransform::Axis::Vertical) return {};
    float row = 0;
    for (const auto& child : gameObject()->children()) {
      if (!child->activeSelf()) continue;
      if (auto* rt = dynamic_cast<RectTransform*>(child->transform())) row = std::max(row, rt->rect().height);
    }
    return {-1, (padding ? padding->rect().height : 0) + row, -1};
  }
};

// Of the compass button, the share that the needle glyph leaves free.
constexpr float kNeedleInset = 0.18f;

// The north lock: a highlight disc that shows while the lock is on, under the
// needle that the view turns towards north.
GameObject* BuildCompassButton(GameObject* bar) {
  GameObject* button = Box("Compass", bar, {1, 1}, {0, 0});
  // Clear but hit: the whole square takes the tap.
  button->AddComponent<Image>()->color = Color(0, 0, 0, 0);
  GameObject* pivot = Panel("Pivot", button);
  Rect(pivot)->pivot = {0.5f, 0.5f};
  auto* back = Panel("Back", pivot)->AddComponent<Image>();
  back->sprite = RoundSprite("CompassDisc", 128, 128, Color::white());
  back->color = kBarColor;
  back->raycastTarget = false;
  GameObject* highlight = Panel("Highlight", pivot);
  Rect(highlight)->pivot = {0.5f, 0.5f};
  auto* hint = highlight->AddComponent<Image>();
  hint->sprite = RoundSprite("CompassHighlight", 128, 128, Color::white());
  hint->color = UI::themeColor;
  hint->raycastTarget = false;
  GameObject* needle = Panel("Needle", pivot);
  Rect(needle)->anchorMin = {kNeedleInset, kNeedleInset};
  Rect(needle)->anchorMax = {1 - kNeedleInset, 1 - kNeedleInset};
  Rect(needle)->pivot = {0.5f, 0.5f};
  auto* glyph = needle->AddComponent<Icon>();
  glyph->name = IconName::Compass;
  glyph->raycastTarget = false;
  Compass* compass = button->AddComponent<Compass>();
  compass->pivot = pivot->transform();
  compass->selectHint = hint;
  compass->pointer = needle->transform();
  return button;
}

}  // namespace

Toast* BuildToastTree(const char* name, GameObject* parent, bool isCenter) {
  GameObject* object = Box(name, parent, {0.5f, 0.5f}, {1600, 200});
  Toast* toast = object->AddComponent<Toast>();
  toast->group = object->AddComponent<CanvasGroup>();
  toast->image = object->AddComponent<Image>();
  toast->image->plainFill = true;
  toast->image->color = kStrip;
  toast->image->raycastTarget = false;
  toast->errorColor = kToastError;
  toast->isCenter = isCenter;
  GameObject* textObject = Panel("Text", object);
  toast->text = textObject->AddComponent<Text>();
  toast->text->fontSize = kToastFont;
  toast->text->alignment = TextAnchor::MiddleCenter;
  toast->text->raycastTarget = false;
  return toast;
}

PresentPeak* BuildPresentPeakTree(GameObject* parent) {
  GameObject* object = Box("PresentPeak", parent, {0.5f, 0.5f}, {0, 0});
  AddFill(object, kBarColor, true);
  auto* row = object->AddComponent<HorizontalLayoutGroup>();
  row->padding = {30, 30, 12, 12};
  row->spacing = 12;
  FitToContent(object);
  PresentPeak* bar = object->AddComponent<PresentPeak>();
  bar->title = Label("Title", object, 60);
  // The icon hangs from the name's left edge, so that the bar's code puts it
  // in the left padding it widens for it.
  GameObject* location = Box("Location", bar->title->gameObject(), {0, 0.5f}, {0, 0});
  Rect(location)->pivot = {0.5f, 0.5f};
  auto* pin = location->AddComponent<Icon>();
  pin->name = IconName::Location;
  pin->raycastTarget = false;
  bar->location = location;
  bar->altitude = Label("Altitude", object, 48);
  GameObject* border = Panel("Border", object);
  border->AddComponent<LayoutElement>()->ignoreLayout = true;
  // A rim round the bar, inside its padding: the name, icon and altitude
  // stay readable under it.
  bar->border = border->AddComponent<Image>();
  bar->border->sprite = FrameSprite();
  bar->border->type = Image::Type::Sliced;
  bar->border->raycastTarget = false;
  bar->hundredColor = kHundred;
  bar->smallHundredColor = kSmallHundred;
  return bar;
}

Header* BuildHeaderTree(GameObject* parent) {
  GameObject* bar = Panel("Header", parent);
  bar->AddComponent<CanvasGroup>();
  Header* header = bar->AddComponent<Header>();
  header->padding = TopStrip("Padding", bar);
  header->paddingShadow = TopStrip("PaddingShadow", bar);
  header->fade = TopStrip("Fade", bar);
  header->block = TopStrip("Block", bar);
  header->nav = TopStrip("Nav", bar);
  header->about = Rect(Box("About", bar, {0, 1}, {0, 0}));
  header->compass = Rect(BuildCompassButton(bar));
  header->setting = Rect(Box("Setting", bar, {1, 1}, {0, 0}));
  header->locking = Rect(Box("Locking", bar, {1, 1}, {0, 0}));
  return header;
}

Footer* BuildFooterTree(GameObject* parent, RectTransform* advertisement) {
  GameObject* bar = Panel("Footer", parent);
  bar->AddComponent<CanvasGroup>();
  Footer* footer = bar->AddComponent<Footer>();
  footer->padding = BottomStrip("Padding", bar);
  footer->paddingShadow = BottomStrip("PaddingShadow", bar);
  footer->realPadding = BottomStrip("RealPadding", bar);
  footer->fade = BottomStrip("Fade", bar);
  footer->content = BottomStrip("Content", bar);
  footer->content->gameObject()->AddComponent<FooterContent>()->padding = footer->padding;
  footer->content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  footer->advertisement = advertisement;
  return footer;
}

}  // namespace orolume::scenes
