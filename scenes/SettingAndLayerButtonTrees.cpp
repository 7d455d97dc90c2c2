// The settings panel's scene objects: the panel, closed, with its dim mask,
// its scroll view of switches, option rows, sliders and the quality block;
// the grid over the view; the frame-rate watch; and the header's button.
#include "scenes/SettingAndLayerButtonTrees.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "frame/Header.h"
#include "frame/Performance.h"
#include "frame/QualityButton.h"
#include "frame/ScrollSlider.h"
#include "frame/Setting.h"
#include "frame/SettingButton.h"
#include "frame/SettingMask.h"
#include "frame/SettingSlider.h"
#include "frame/SettingSwitch.h"
#include "frame/UI.h"
#include "platform/ui/controls.h"
#include "platform/ui/icon.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "view/peaks/Peak.h"

namespace orolume::scenes {

using namespace platform;

namespace {

// The content, in panel units; the panel scales it to at most 161 density
// units across. The option buttons stand 340 apart, three to the longest row.
constexpr float kContentWidth = 1100;
constexpr int kSidePadding = 40;
constexpr int kTopPadding = 30, kBottomPadding = 50;
constexpr float kOptionWidth = 340;
constexpr float kOptionHeight = 120;
constexpr float kOptionTitleScale = 0.6f;  // the option button's icon, at rest
constexpr float kSwitchRowHeight = 130;
constexpr float kCaptionRowHeight = 100;
constexpr float kSliderRowHeight = 140;
constexpr float kLineUnits = 2;  // pixels thick: the panel's layout undoes its scale on them
constexpr float kLineGap = 24;
constexpr int kTitleFont = 58;
constexpr int kCaptionFont = 46;
constexpr int kOptionFont = 90;  // in the option's icon, which stands at 0.6
constexpr int kInfoFont = 44;

// A switch's track, as the custom-location panel's: the knob runs from 40
// to 120 units along it.
constexpr float kTrackWidth = 160, kTrackHeight = 80;
constexpr float kKnobSize = 64;
constexpr float kBarInset = 4;
constexpr int kTrackSpriteWidth = 128, kTrackSpriteHeight = 64;
constexpr float kTrackSpriteRim = 4;

// The sliders: the handle's centre travels the width less one handle.
constexpr float kSliderWidth = 760, kSliderHeight = 110;
constexpr float kHandleSize = 80;
constexpr float kSliderTrackHeight = 16;
constexpr float kSliderEndWidth = 130;

// The quality block.
constexpr float kQualityTitleRowHeight = 120;
constexpr int kQualityTitleRoom = 100;  // right of the title, where the question mark stands
constexpr float kQuestionInset = 0.3f;  // of the mark's doubled square, the part the disc leaves free
constexpr int kQuestionFont = 28;  // in the disc, which stands at 0.4 of the doubled title height
constexpr int kInfoTop = 20;
constexpr float kPictureWidth = 1000, kPictureHeight = 500;
constexpr float kPictureFrame = 4;

const Color kPanelColor{0.98f, 0.98f, 0.98f, 1};
const Color kInk{0.2f, 0.2f, 0.2f, 1};
const Color kCaptionInk{0.45f, 0.45f, 0.45f, 1};
const Color kLineColor{0.85f, 0.85f, 0.85f, 1};
const Color kHighlight{UI::themeColor.r, UI::themeColor.g, UI::themeColor.b, 0.3f};
const Color kSliderTrack{0.85f, 0.85f, 0.85f, 1};
const Color kQuestionColor{0.6f, 0.6f, 0.6f, 1};
const Color kPictureBack{0.88f, 0.88f, 0.88f, 1};

// The header's button, as its neighbours.
const Color kBarColor{0.05f, 0.07f, 0.1f, 0.55f};
constexpr float kGlyphInset = 0.22f;

constexpr float kGridLinePixels = 2;
const Color kGridLine{1, 1, 1, 0.5f};

// A separator; its thickness stays in pixels however the panel scales.
RectTransform* Line(const char* name, GameObject* content) {
  GameObject* gap = Row(name, content, kLineGap);
  GameObject* line = Box("Line", gap, {0.5f, 0.5f}, {0, kLineUnits});
  Rect(line)->anchorMin = {0, 0.5f};
  Rect(line)->anchorMax = {1, 0.5f};
  AddFill(line, kLineColor);
  return Rect(line);
}

void Caption(const char* name, GameObject* content, const char* wording) {
  GameObject* row = Row(name, content, kCaptionRowHeight);
  AddText(Panel("Text", row), wording, kCaptionFont, kCaptionInk, TextAnchor::MiddleLeft);
}

// A switch with its title: the whole row takes the tap.
SettingSwitch* SwitchRow(const char* name, GameObject* content, const char* title, int type, Setting* setting) {
  GameObject* row = Row(name, content, kSwitchRowHeight);
  AddImage(row, Color::clear(), true);
  SettingSwitch* settingSwitch = row->AddComponent<SettingSwitch>();
  settingSwitch->type = type;
  settingSwitch->setting = setting;
  settingSwitch->title = AddText(Panel("Title", row), title, kTitleFont, kInk, TextAnchor::MiddleLeft);

  GameObject* track = Box("Track", row, {1, 0.5f}, {kTrackWidth, kTrackHeight});
  Image* border = AddFill(track, Color::white());
  border->sprite = PillSprite("SwitchBorder", kTrackSpriteWidth, kTrackSpriteHeight, kTrackSpriteRim);
  settingSwitch->border = border;
  GameObject* barObject = Panel("Bar", track);
  Rect(barObject)->SetOffsetMin({kBarInset, kBarInset});
  Rect(barObject)->SetOffsetMax({-kBarInset, -kBarInset});
  Image* bar = AddFill(barObject, Color::white());
  bar->sprite = PillSprite("SwitchBar", kTrackSpriteWidth, kTrackSpriteHeight, kTrackSpriteHeight);
  settingSwitch->bar = bar;
  // Centred at 40 panel units from the track's left end when off, 120 when on.
  GameObject* knob = Box("Knob", track, {0, 0.5f}, {kKnobSize, kKnobSize});
  Rect(knob)->pivot = {0.5f, 0.5f};
  AddImage(knob, Color::white())->sprite = RoundSprite("SwitchKnob", 64, 64, Color::white());
  settingSwitch->toggle = Rect(knob);
  return settingSwitch;
}

// A row of option buttons, centred, with the highlight behind the chosen
// one; the buttons choose `firstType` onwards.
RectTransform* OptionRow(const char* name, const char* highlight, GameObject* content, Setting* setting,
                         int firstType, std::initializer_list<const char*> titles) {
  GameObject* row = Row(name, content, kOptionHeight);
  const auto count = static_cast<float>(titles.size());
  GameObject* options = Box("Options", row, {0.5f, 0.5f}, {kOptionWidth * count, kOptionHeight});
  GameObject* select = Box(highlight, options, {0, 0.5f}, {kOptionWidth, kOptionHeight});
  // Drawn behind the buttons, which take the taps.
  AddImage(select, kHighlight)->sprite = PillSprite(std::string(highlight) + "Pill", 170, 60, 60);
  int type = firstType;
  float x = 0;
  for (const char* title : titles) {
    GameObject* option = Box(("Option" + std::to_string(type)).c_str(), options, {0, 0.5f},
                               {kOptionWidth, kOptionHeight});
    Rect(option)->anchoredPosition = {x, 0};
    AddImage(option, Color::clear(), true);
    SettingButton* button = option->AddComponent<SettingButton>();
    button->type = type;
    button->setting = setting;
    GameObject* icon = Panel("Icon", option);
    Rect(icon)->pivot = {0.5f, 0.5f};
    icon->transform()->SetLocalScale({kOptionTitleScale, kOptionTitleScale, kOptionTitleScale});
    // The icon shrinks its title; it is drawn larger to match.
    Rect(icon)->sizeDelta = {kOptionWidth / kOptionTitleScale - kOptionWidth,
                             kOptionHeight / kOptionTitleScale - kOptionHeight};
    button->icon = Rect(icon);
    button->title = AddText(Panel("Title", icon), title, kOptionFont, kInk, TextAnchor::MiddleCenter);
    ++type;
    x += kOptionWidth;
  }
  return Rect(select);
}

// A stepped slider from `lowEnd` to `highEnd`. Its parts lie right under
// it, and a clear cover over them takes the touches, so the panel's arbiter
// knows a touch on it by the hit's parent.
SettingSlider* SliderRow(const char* rowName, const char* name, GameObject* parent, const char* lowEnd,
                         const char* highEnd, float value) {
  GameObject* row = Row(rowName, parent, kSliderRowHeight);
  GameObject* low = Box("Low", row, {0, 0.5f}, {kSliderEndWidth, kSliderHeight});
  AddText(low, lowEnd, kCaptionFont, kCaptionInk, TextAnchor::MiddleCenter);
  GameObject* high = Box("High", row, {1, 0.5f}, {kSliderEndWidth, kSliderHeight});
  AddText(high, highEnd, kCaptionFont, kCaptionInk, TextAnchor::MiddleCenter);

  GameObject* object = Box(name, row, {0.5f, 0.5f}, {kSliderWidth, kSliderHeight});
  SettingSlider* slider = object->AddComponent<SettingSlider>();
  slider->value = value;
  // Track and fill end at the handle's centre at either end of its travel.
  GameObject* track = Box("Track", object, {0.5f, 0.5f}, {-kHandleSize, kSliderTrackHeight});
  Rect(track)->anchorMin = {0, 0.5f};
  Rect(track)->anchorMax = {1, 0.5f};
  AddImage(track, kSliderTrack)->sprite = PillSprite("SliderTrack", 128, 16, 16);
  GameObject* fillArea = Box("FillArea", object, {0.5f, 0.5f}, {-kHandleSize, kSliderTrackHeight});
  Rect(fillArea)->anchorMin = {0, 0.5f};
  Rect(fillArea)->anchorMax = {1, 0.5f};
  GameObject* fill = Panel("Fill", fillArea);
  AddFill(fill, UI::themeColor);
  GameObject* handleArea = Box("HandleArea", object, {0.5f, 0.5f}, {-kHandleSize, kHandleSize});
  Rect(handleArea)->anchorMin = {0, 0.5f};
  Rect(handleArea)->anchorMax = {1, 0.5f};
  GameObject* handle = Box("Handle", handleArea, {0, 0.5f}, {kHandleSize, 0});
  Rect(handle)->anchorMin = {0, 0};
  Rect(handle)->anchorMax = {0, 1};
  Rect(handle)->pivot = {0.5f, 0.5f};
  AddImage(handle, UI::themeColor)->sprite = RoundSprite("SliderHandle", 64, 64, Color::white());
  AddImage(Panel("Cover", object), Color::clear(), true);
  slider->handle = Rect(handle);
  slider->fill = Rect(fill);
  return slider;
}

// The quality block's title, with the question mark at its end.
void QualityTitle(GameObject* content, Setting* setting) {
  GameObject* row = Row("QualityTitleRow", content, kQualityTitleRowHeight);
  GameObject* title = Box("QualityTitle", row, {0.5f, 0.5f}, {0, 0});
  auto* fit = title->AddComponent<HorizontalLayoutGroup>();
  fit->padding.right = kQualityTitleRoom;
  fit->childControlWidth = fit->childControlHeight = true;
  auto* fitter = title->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  AddText(GameObject::CreateUI("Text", title), "畫面品質", kTitleFont, kInk, TextAnchor::MiddleLeft);
  setting->qualityTitleTransform = Rect(title);

  // Sized by the panel to the title's height, and drawn at twice that.
  GameObject* icon = Box("QualityIcon", title, {1, 0.5f}, {0, 0});
  Rect(icon)->pivot = {0.5f, 0.5f};
  icon->AddComponent<LayoutElement>()->ignoreLayout = true;
  icon->transform()->SetLocalScale({2, 2, 2});
  AddImage(icon, Color::clear(), true);
  icon->AddComponent<QualityButton>()->setting = setting;
  GameObject* disc = Panel("Disc", icon);
  Rect(disc)->anchorMin = {kQuestionInset, kQuestionInset};
  Rect(disc)->anchorMax = {1 - kQuestionInset, 1 - kQuestionInset};
  AddImage(disc, kQuestionColor)->sprite = RoundSprite("QualityQuestion", 64, 64, Color::white());
  AddText(Panel("Mark", disc), "?", kQuestionFont, Color::white(), TextAnchor::MiddleCenter);
  setting->qualityIconTransform = Rect(icon);
}

// The explanation, the quality slider and the picture of the step in force;
// the explanation hangs in the block's top padding, which the panel widens
// while it shows.
void QualityBlock(GameObject* content, Setting* setting) {
  GameObject* block = GameObject::CreateUI("Quality", content);
  auto* column = block->AddComponent<VerticalLayoutGroup>();
  column->childControlWidth = column->childControlHeight = true;
  column->childForceExpandWidth = true;
  column->padding.top = kInfoTop;
  setting->qualityLayout = column;

  GameObject* info = Box("QualityInfo", block, {0.5f, 1}, {0, 0});
  Rect(info)->anchorMin = {0, 1};
  Rect(info)->anchorMax = {1, 1};
  Rect(info)->anchoredPosition = {0, -static_cast<float>(kInfoTop)};
  info->AddComponent<LayoutElement>()->ignoreLayout = true;
  info->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Text* text = AddText(info,
                       "品質越高，遠方的山形越精細，手機的負擔也越大。畫面太慢時，程式會自動調低品質；"
                       "自行調整後便不再自動調整。",
                       kInfoFont, Color(kInk.r, kInk.g, kInk.b, 0), TextAnchor::UpperLeft);
  text->wrap = true;
  setting->qualityInfoText = text;

  setting->qualitySlider = SliderRow("QualityRow", "QualitySlider", block, "精細", "流暢", 1);

  GameObject* pictureRow = Row("QualityPicture", block, kPictureHeight + 2 * kPictureFrame);
  GameObject* frame = Box("Frame", pictureRow, {0.5f, 0.5f},
                            {kPictureWidth + 2 * kPictureFrame, kPictureHeight + 2 * kPictureFrame});
  AddFill(frame, kPictureBack);
  GameObject* picture = Box("QualityImage", frame, {0.5f, 0.5f}, {kPictureWidth, kPictureHeight});
  // A plain ground until the panel renders its pictures into it, when it first opens.
  setting->qualityImage = AddFill(picture, Color::white());
}

void GridLine(const char* name, GameObject* grid, Vector2 anchorMin, Vector2 anchorMax, Vector2 size) {
  GameObject* line = Box(name, grid, {0.5f, 0.5f}, size);
  Rect(line)->anchorMin = anchorMin;
  Rect(line)->anchorMax = anchorMax;
  AddFill(line, kGridLine);
}

// Lines in thirds of the screen, two each way; they take no touches.
GameObject* BuildGrid(GameObject* parent) {
  GameObject* grid = Panel("Grid", parent);
  Rect(grid)->SetAsFirstSibling();
  constexpr float kThird = 1.0f / 3, kTwoThirds = 2.0f / 3;
  GridLine("Left", grid, {kThird, 0}, {kThird, 1}, {kGridLinePixels, 0});
  GridLine("Right", grid, {kTwoThirds, 0}, {kTwoThirds, 1}, {kGridLinePixels, 0});
  GridLine("Bottom", grid, {0, kThird}, {1, kThird}, {0, kGridLinePixels});
  GridLine("Top", grid, {0, kTwoThirds}, {1, kTwoThirds}, {0, kGridLinePixels});
  return grid;
}

}  // namespace

Setting* BuildSettingTree(GameObject* canvas, GameObject* gridParent, Peak* peak,
                           std::shared_ptr<Material> outlineMaterial) {
  GameObject* root = Panel("Setting", canvas);
  Setting* setting = root->AddComponent<Setting>();

  // Behind the panel, black, dimmed by the open rate.
  GameObject* maskObject = Panel("Mask", root);
  setting->mask = AddImage(maskObject, Color(0, 0, 0, 0), true);
  maskObject->AddComponent<SettingMask>()->setting = setting;

  // The anchor point near the top-right corner; the panel hangs from it.
  GameObject* pivot = Box("Pivot", root, {1, 1}, {0, 0});
  Rect(pivot)->pivot = {0.5f, 0.5f};
  setting->pivotTransform = Rect(pivot);
  setting->group = pivot->AddComponent<CanvasGroup>();

  GameObject* panel = Box("Panel", pivot, {0.5f, 0.5f}, {0, 0});
  setting->panel = Rect(panel);
  // The arbiter before the scroll view, so that a drag it gives a slider
  // has stopped the scrolling before the scroll view sees that drag.
  auto* arbiter = panel->AddComponent<ScrollSlider>();
  auto* scroll = panel->AddComponent<ScrollRect>();
  // What scrolls out of the panel is neither drawn nor touched.
  panel->AddComponent<RectMask2D>();
  scroll->horizontal = false;
  scroll->vertical = true;
  setting->scrollRect = scroll;

  // The backdrop takes the taps that miss the controls, so that they do not
  // reach the mask, and the drags that scroll.
  GameObject* background = Box("Background", panel, {0, 1}, {0, 0});
  setting->background = Rect(background);
  AddFill(background, kPanelColor, true);

  GameObject* content = Box("Content", panel, {0, 1}, {0, 0});
  setting->scaleTransform = Rect(content);
  scroll->content = Rect(content);
  auto* column = content->AddComponent<VerticalLayoutGroup>();
  column->padding = {kSidePadding, kSidePadding, kTopPadding, kBottomPadding};
  column->childControlWidth = column->childControlHeight = true;
  column->childForceExpandWidth = true;
  // Its width is fixed, its height what the rows need; both come from the
  // layout, so the panel lays itself out only once the rows have.
  content->AddComponent<LayoutElement>()->preferredWidth = kContentWidth;
  auto* fitter = content->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

  setting->altitudeSwitch = SwitchRow("AltitudeSwitch", content, "顯示海拔高度", 1, setting);
  setting->hundredSwitch = SwitchRow("HundredSwitch", content, "百岳小百岳標色", 2, setting);
  setting->peakPointSwitch = SwitchRow("PeakPointSwitch", content, "顯示山頂圓點", 3, setting);
  setting->holdDisplaySwitch = SwitchRow("HoldDisplaySwitch", content, "觸碰時才顯示稜線", 4, setting);
  setting->compassSwitch = SwitchRow("CompassSwitch", content, "顯示方位條", 5, setting);
  setting->gridSwitch = SwitchRow("GridSwitch", content, "顯示九宮格", 6, setting);
  setting->contrastSwitch = SwitchRow("ContrastSwitch", content, "高對比稜線", 7, setting);
  setting->line1 = Line("Line1", content);

  Caption("ShadowCaption", content, "稜線陰影");
  setting->select1 = OptionRow("Setting1", "Select1", content, setting, 1, {"有陰影", "無陰影"});
  setting->line2 = Line("Line2", content);

  Caption("NameCaption", content, "山名顯示");
  setting->select3 = OptionRow("Setting3", "Select3", content, setting, 4, {"全部", "隱藏下排", "僅選取"});
  setting->line3 = Line("Line3", content);

  Caption("FontCaption", content, "字體大小");
  setting->settingSlider = SliderRow("FontRow", "FontSlider", content, "小", "大", 2);
  setting->line4 = Line("Line4", content);

  QualityTitle(content, setting);
  QualityBlock(content, setting);

  arbiter->scrollRect = scroll;
  arbiter->slider1 = setting->settingSlider;
  arbiter->slider2 = setting->qualitySlider;

  // A scene object of its own, which it switches off when it stops.
  Performance* watch = Node("Performance")->AddComponent<Performance>();
  watch->setting = setting;
  setting->performance = watch;

  setting->grid = BuildGrid(gridParent);
  setting->peak = peak;
  setting->postprocessMaterial = std::move(outlineMaterial);
  return setting;
}

LayerButton* BuildLayerButtonTree(RectTransform* button, Setting* setting) {
  GameObject* object = button->gameObject();
  // Clear but hit: the whole square takes the tap.
  AddImage(object, Color::clear(), true);
  GameObject* pivot = Panel("Pivot", object);
  Rect(pivot)->pivot = {0.5f, 0.5f};
  AddImage(Panel("Back", pivot), kBarColor)->sprite = RoundSprite("SettingDisc", 128, 128, Color::white());
  GameObject* glyphObject = Panel("Glyph", pivot);
  Rect(glyphObject)->anchorMin = {kGlyphInset, kGlyphInset};
  Rect(glyphObject)->anchorMax = {1 - kGlyphInset, 1 - kGlyphInset};
  auto* glyph = glyphObject->AddComponent<Icon>();
  glyph->name = IconName::Settings;
  glyph->raycastTarget = false;
  auto* layer = object->AddComponent<LayerButton>();
  layer->pivot = pivot->transform();
  layer->setting = setting;
  return layer;
}

}  // namespace orolume::scenes
