// The about page's scene objects: the sliding panel with its header area,
// its scrolling column of texts, items, links and the version line, its back
// button and the strip over the top inset; and the header's about button.
#include "scenes/AboutTree.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "frame/UI.h"
#include "platform/ui/controls.h"
#include "platform/ui/icon.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "scenes/DensitySize.h"
#include "startup/About.h"

namespace orolume::scenes {

using namespace platform;

namespace {

const Color kPage{1, 1, 1, 1};
const Color kInk{0.2f, 0.2f, 0.2f, 1};
const Color kBody{0.35f, 0.35f, 0.35f, 1};
const Color kLinkInk{0.13f, 0.42f, 0.75f, 1};
const Color kLineColor{0.85f, 0.85f, 0.85f, 1};
const Color kRidge{1, 1, 1, 0.35f};
const Color kSubtitle{1, 1, 1, 0.85f};
const Color kDarkIcon{0.2f, 0.2f, 0.2f, 1};

// The header's content, in its own units (0.1 density units each).
constexpr float kHeaderWidth = 2000, kHeaderHeight = 340;
constexpr float kTitleHeight = 220, kSubtitleHeight = 120;
constexpr int kAppTitleFont = 200, kSubtitleFont = 80;
// Whatever the screen, the page reaches below its last block.
constexpr float kTailPixels = 8192;
constexpr float kBackInset = 0.2f;  // of the back button, the share the glyph leaves free
constexpr float kVersionIconUnits = 10;
// Font sizes until the page's first layout sets them from the density.
constexpr int kStartFont = 40;

// The header's about button, as its neighbours.
const Color kBarColor{0.05f, 0.07f, 0.1f, 0.55f};
constexpr float kGlyphInset = 0.22f;

constexpr int kRidgeWidth = 512, kRidgeHeight = 64;
constexpr int kShadowRows = 16;
constexpr float kShadowAlpha = 0.22f;

const char* const kSubtitleText = "看得見的山，叫得出名字";
const char* const kIntro =
    "把手機鏡頭對向群山，畫面上就會標出看得見的山峰名稱，並可查看海拔、距離與座標。"
    "地形與山峰資料都存在手機裡，沒有網路也能使用。";
const char* const kHowTo[] = {"・點選山名，查看山峰的詳細資料", "・左右拖曳畫面，手動調整方向", "・按下相機按鈕，拍下標好山名的照片"};
// Each link shows the address that it opens.
struct LinkWording {
  const char* block;
  const char* caption;
  const char* address;
};
const LinkWording kLinks[] = {{"Site", "官方網站", "https://orolume.example"},
                              {"Privacy", "隱私權政策", "https://orolume.example/privacy"},
                              {"Contact", "意見回饋", "mailto:hello@orolume.example"}};
const char* const kVersion = "版本 1.0";

// A ridge of peaks along the bottom of the header area, filled below.
std::shared_ptr<const Sprite> RidgeSprite() {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "AboutRidge";
  sprite->width = kRidgeWidth;
  sprite->height = kRidgeHeight;
  sprite->rgba.assign(static_cast<std::size_t>(kRidgeWidth * kRidgeHeight * 4), 255);
  for (int x = 0; x < kRidgeWidth; ++x) {
    const float u = static_cast<float>(x) / kRidgeWidth;
    const float ridge = 0.45f + 0.25f * std::sin(u * 9.0f + 0.6f) + 0.15f * std::sin(u * 23.0f + 1.3f) +
                        0.08f * std::sin(u * 51.0f);
    for (int y = 0; y < kRidgeHeight; ++y) {
      const float up = 1 - (static_cast<float>(y) + 0.5f) / kRidgeHeight;  // rows run from the top
      sprite->rgba[static_cast<std::size_t>((y * kRidgeWidth + x) * 4 + 3)] = up <= ridge ? 255 : 0;
    }
  }
  return sprite;
}

// Dark at its top edge, clear at its bottom.
std::shared_ptr<const Sprite> ShadowSprite() {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "AboutShadow";
  sprite->width = 1;
  sprite->height = kShadowRows;
  sprite->rgba.assign(static_cast<std::size_t>(kShadowRows * 4), 0);
  for (int y = 0; y < kShadowRows; ++y) {
    const float fade = 1 - static_cast<float>(y) / kShadowRows;
    sprite->rgba[static_cast<std::size_t>(y * 4 + 3)] = static_cast<std::uint8_t>(255 * kShadowAlpha * fade);
  }
  return sprite;
}

// Left out of the column's layout: placed by the page's code.
GameObject* Overlay(GameObject* g) {
  g->AddComponent<LayoutElement>()->ignoreLayout = true;
  return g;
}

VerticalLayoutGroup* Column(GameObject* g) {
  auto* layout = g->AddComponent<VerticalLayoutGroup>();
  layout->childControlWidth = layout->childControlHeight = true;
  layout->childForceExpandWidth = true;
  return layout;
}

Text* Words(GameObject* g, const char* words, Color color) {
  Text* text = AddText(g, words, kStartFont, color, TextAnchor::UpperLeft);
  text->wrap = true;
  return text;
}

void Title(GameObject* content, const char* words) { Words(GameObject::CreateUI("Title", content), words, kInk); }

void Separator(GameObject* content) {
  GameObject* block = GameObject::CreateUI("Line", content);
  Column(block);
  AddFill(GameObject::CreateUI("Line", block), kLineColor);
}

// A link's text, with the tap area the page stretches beyond it.
void LinkEntry(GameObject* block, const char* address) {
  GameObject* entry = GameObject::CreateUI("Link", block);
  Words(entry, address, kLinkInk);
  entry->AddComponent<Link>();
  AddImage(Overlay(Panel("LinkBlock", entry)), Color::clear(), true);
}

GameObject* BuildBackButton(GameObject* panel, About* about) {
  GameObject* button = Box("Back", panel, {0, 1}, {0, 0});
  AddImage(button, Color::clear(), true);
  GameObject* pivot = Panel("Pivot", button);
  Rect(pivot)->pivot = {0.5f, 0.5f};
  // On a disc of the header's colour, so that it shows over the page too.
  AddImage(Panel("Disc", pivot), UI::themeColor)->sprite = RoundSprite("AboutBackDisc", 128, 128, Color::white());
  for (const char* name : {"Icon", "IconDark"}) {
    GameObject* glyphObject = Panel(name, pivot);
    Rect(glyphObject)->anchorMin = {kBackInset, kBackInset};
    Rect(glyphObject)->anchorMax = {1 - kBackInset, 1 - kBackInset};
    auto* glyph = glyphObject->AddComponent<Icon>();
    glyph->name = IconName::Back;
    glyph->color = std::string(name) == "Icon" ? Color::white() : kDarkIcon;
    glyph->raycastTarget = false;
  }
  auto* back = button->AddComponent<BackButton>();
  back->pivot = pivot->transform();
  back->about = about;
  about->back = Rect(button);
  about->backIcon2 = pivot->transform()->Find("IconDark")->gameObject();
  return button;
}

void BuildContent(GameObject* content) {
  Title(content, "程式介紹");
  Words(GameObject::CreateUI("Intro", content), kIntro, kBody);
  Separator(content);

  Title(content, "使用方式");
  GameObject* item = GameObject::CreateUI("Item", content);
  Column(item);
  for (const char* line : kHowTo) Words(GameObject::CreateUI("Entry", item), line, kBody);
  Separator(content);

  Title(content, "連結");
  for (const LinkWording& link : kLinks) {
    GameObject* block = GameObject::CreateUI(link.block, content);
    Column(block);
    Words(GameObject::CreateUI("Caption", block), link.caption, kInk);
    LinkEntry(block, link.address);
  }
  Separator(content);

  // The app's mark before the version text.
  GameObject* version = GameObject::CreateUI("Version", content);
  auto* row = version->AddComponent<HorizontalLayoutGroup>();
  row->childControlWidth = row->childControlHeight = false;
  row->childAlignment = TextAnchor::MiddleLeft;
  GameObject* mark = GameObject::CreateUI("Mark", version);
  auto* icon = mark->AddComponent<Icon>();
  icon->name = IconName::Compass;
  icon->color = UI::themeColor;
  icon->raycastTarget = false;
  mark->AddComponent<DensitySize>()->units = {kVersionIconUnits, kVersionIconUnits};
  GameObject* number = GameObject::CreateUI("Number", version);
  AddText(number, kVersion, kStartFont, kBody, TextAnchor::MiddleLeft);
  auto* fitter = number->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
}

// The header's button, as its neighbours: a glyph on a dark disc.
AboutButton* BuildAboutButton(RectTransform* button, About* about) {
  GameObject* object = button->gameObject();
  // Clear but hit: the whole square takes the tap.
  AddImage(object, Color::clear(), true);
  GameObject* pivot = Panel("Pivot", object);
  Rect(pivot)->pivot = {0.5f, 0.5f};
  AddImage(Panel("Back", pivot), kBarColor)->sprite = RoundSprite("AboutDisc", 128, 128, Color::white());
  GameObject* glyphObject = Panel("Glyph", pivot);
  Rect(glyphObject)->anchorMin = {kGlyphInset, kGlyphInset};
  Rect(glyphObject)->anchorMax = {1 - kGlyphInset, 1 - kGlyphInset};
  auto* glyph = glyphObject->AddComponent<Icon>();
  glyph->name = IconName::Info;
  glyph->raycastTarget = false;
  auto* aboutButton = object->AddComponent<AboutButton>();
  aboutButton->pivot = pivot->transform();
  aboutButton->about = about;
  return aboutButton;
}

}  // namespace

About* BuildAboutTree(GameObject* canvas, RectTransform* button, GameObject* before) {
  GameObject* root = Panel("About", canvas);
  if (before) root->transform()->SetSiblingIndex(before->transform()->GetSiblingIndex());
  About* about = root->AddComponent<About>();

  // The page itself: its image takes the touches while it is open, and the
  // drags that scroll it.
  GameObject* panel = Panel("Panel", root);
  AddFill(panel, kPage, true);
  about->panel = Rect(panel);
  about->panelGroup = panel->AddComponent<CanvasGroup>();
  panel->AddComponent<RectMask2D>();
  auto* scroll = panel->AddComponent<ScrollRect>();
  scroll->horizontal = false;

  // The header area's colour, behind the title; the column's page covers it
  // as it scrolls up.
  AddFill(Panel("HeaderBack", panel), UI::themeColor);
  GameObject* header = Box("HeaderContent", panel, {0.5f, 1}, {kHeaderWidth, kHeaderHeight});
  Rect(header)->pivot = {0.5f, 0.5f};
  about->headerContent = Rect(header);
  GameObject* titleObject = Box("Title", header, {0.5f, 1}, {0, kTitleHeight});
  Rect(titleObject)->anchorMin = {0, 1};
  Rect(titleObject)->anchorMax = {1, 1};
  about->title = AddText(titleObject, "", kAppTitleFont, Color::white());
  GameObject* subtitle = Box("Subtitle", header, {0.5f, 0}, {0, kSubtitleHeight});
  Rect(subtitle)->anchorMin = {0, 0};
  Rect(subtitle)->anchorMax = {1, 0};
  AddText(subtitle, kSubtitleText, kSubtitleFont, kSubtitle);

  // The column scrolls; its top padding leaves the header area clear.
  GameObject* column = Box("Column", panel, {0.5f, 1}, {0, 0});
  Rect(column)->anchorMin = {0, 1};
  Rect(column)->anchorMax = {1, 1};
  about->columnLayout = Column(column);
  auto* columnFitter = column->AddComponent<ContentSizeFitter>();
  columnFitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  about->scrollColumn = Rect(column);
  scroll->content = Rect(column);

  GameObject* content = GameObject::CreateUI("Content", column);
  AddFill(content, kPage);
  about->contentLayout = Column(content);
  BuildContent(content);

  GameObject* tail = Overlay(Box("Tail", column, {0.5f, 0}, {0, kTailPixels}));
  Rect(tail)->anchorMin = {0, 0};
  Rect(tail)->anchorMax = {1, 0};
  Rect(tail)->pivot = {0.5f, 1};
  AddFill(tail, kPage);
  // The ridge stands on the page's top edge, the shadow falls below it.
  GameObject* picture = Overlay(Box("Picture", column, {0.5f, 1}, {0, 0}));
  Rect(picture)->pivot = {0.5f, 0};
  AddImage(picture, kRidge)->sprite = RidgeSprite();
  about->headerPicture = Rect(picture);
  GameObject* shadow = Overlay(Box("Shadow", column, {0.5f, 1}, {0, 0}));
  Rect(shadow)->anchorMin = {0, 1};
  Rect(shadow)->anchorMax = {1, 1};
  AddImage(shadow, Color::white())->sprite = ShadowSprite();
  about->shadow = Rect(shadow);

  BuildBackButton(panel, about);

  // Over the top inset, so the column does not scroll under the status bar.
  GameObject* inset = Box("Inset", root, {0.5f, 1}, {0, 0});
  Rect(inset)->anchorMin = {0, 1};
  Rect(inset)->anchorMax = {1, 1};
  AddFill(inset, UI::themeColor);
  about->inset = Rect(inset);
  about->insetGroup = inset->AddComponent<CanvasGroup>();
  if (button) BuildAboutButton(button, about);
  return about;
}


}  // namespace orolume::scenes
