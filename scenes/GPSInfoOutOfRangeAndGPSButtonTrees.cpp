// The scene objects of the custom position: the custom-location panel, the
// out-of-range notice and the main view's button that opens the panel.
#include "scenes/GPSInfoOutOfRangeAndGPSButtonTrees.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "frame/SettingSwitch.h"
#include "frame/UI.h"
#include "platform/ui/controls.h"
#include "platform/ui/icon.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "scenes/Dialog.h"
#include "startup/Loading.h"
#include "view/geo/GPS.h"
#include "view/geo/GPSInfo.h"
#include "view/geo/OutOfRange.h"

namespace orolume::scenes {

using namespace platform;

namespace {

// Panel units (UI::kPanelUnit density units each); the panel's code sets its width.
constexpr float kPanelWidth = 986;
constexpr int kPanelPadding = 60;
constexpr float kPanelSpacing = 30;
constexpr int kTitleFont = 64;
constexpr int kBodyFont = 52;
constexpr int kNoteFont = 40;
constexpr float kRowHeight = 120;
constexpr float kNoteHeight = 60;
constexpr float kLabelWidth = 200;
constexpr float kFieldInset = 24;
constexpr float kMessageHeight = 70;
constexpr float kTrackWidth = 160;
constexpr float kTrackHeight = 80;
// The knob travels 80 units, 40 to 120 from the track's left end.
constexpr float kKnobSize = 64;
constexpr float kBarInset = 4;
constexpr int kTrackSpriteWidth = 128, kTrackSpriteHeight = 64;
constexpr float kTrackSpriteRim = 4;
constexpr float kLineHeight = 1;
constexpr float kConfirmHeight = 140;

const Color kPanelColor{1, 1, 1, 1};
const Color kInk{0.2f, 0.2f, 0.2f, 1};
const Color kNoteInk{0.5f, 0.5f, 0.5f, 1};
const Color kFieldColor{0.93f, 0.93f, 0.93f, 1};
const Color kFieldDisabledInk{0.65f, 0.65f, 0.65f, 1};
const Color kFieldDisabledColor{0.85f, 0.85f, 0.85f, 1};
const Color kErrorInk{0.8f, 0.2f, 0.2f, 1};
const Color kLineColor{0.85f, 0.85f, 0.85f, 1};

// The notice's button, in its own units; the notice scales it by density.
constexpr float kNoticeButtonWidth = 1000;
constexpr float kNoticeButtonHeight = 240;
constexpr int kNoticeButtonFont = 100;
// Sizes until the notice's first layout sets them by density.
constexpr float kNoticeIconPixels = 200;
constexpr int kNoticeInfoFont = 40, kNoticeMessageFont = 28, kNoticePositionFont = 24;

// The main view's button.
constexpr float kGPSButtonPixels = 120;
constexpr float kGlyphInset = 0.24f;
const Color kButtonBack{0.05f, 0.07f, 0.1f, 0.55f};

struct Field {
  InputField* input;
  Text* text;
  Image* background;
};

// A label at the row's left and the field filling the rest.
Field LabelledField(const char* rowName, const char* label, const char* fieldName, GameObject* panel) {
  GameObject* row = Row(rowName, panel, kRowHeight);
  GameObject* caption = Panel("Label", row);
  Rect(caption)->anchorMax = {0, 1};
  Rect(caption)->sizeDelta = {kLabelWidth, 0};
  Rect(caption)->pivot = {0, 0.5f};
  AddText(caption, label, kBodyFont, kInk, TextAnchor::MiddleLeft);
  GameObject* field = Panel(fieldName, row);
  Rect(field)->SetOffsetMin({kLabelWidth, 0});
  // The field's background takes the tap that focuses it.
  Image* background = field->AddComponent<Image>();
  background->plainFill = true;
  background->color = kFieldColor;
  InputField* input = field->AddComponent<InputField>();
  GameObject* textObject = Panel("Text", field);
  Rect(textObject)->SetOffsetMin({kFieldInset, 0});
  Rect(textObject)->SetOffsetMax({-kFieldInset, 0});
  Text* text = AddText(textObject, "", kBodyFont, kInk, TextAnchor::MiddleLeft);
  input->textComponent = text;
  return {input, text, background};
}

// A note under a field; the panel keeps its row hidden.
Text* Note(const char* rowName, const char* name, const char* wording, GameObject* panel) {
  GameObject* row = Inactive(Row(rowName, panel, kNoteHeight));
  return AddText(Panel(name, row), wording, kNoteFont, kNoteInk, TextAnchor::MiddleLeft);
}

// The switch with its caption; the row keeps its place when the switch
// hides, so the panel's height stays what its layout fitted. The whole row
// takes the tap.
SettingSwitch* BuildSwitch(GameObject* panel, GPSInfo* info) {
  GameObject* row = Row("SwitchRow", panel, kRowHeight);
  GameObject* object = Panel("Switch", row);
  object->AddComponent<Image>()->color = Color::clear();
  SettingSwitch* settingSwitch = object->AddComponent<SettingSwitch>();
  settingSwitch->gpsInfo = info;
  settingSwitch->title = AddText(Panel("Caption", object), "使用自訂位置", kBodyFont, kInk, TextAnchor::MiddleLeft);

  GameObject* track = Box("Track", object, {1, 0.5f}, {kTrackWidth, kTrackHeight});
  Image* border = track->AddComponent<Image>();
  border->sprite = PillSprite("SwitchBorder", kTrackSpriteWidth, kTrackSpriteHeight, kTrackSpriteRim);
  border->raycastTarget = false;
  settingSwitch->border = border;
  GameObject* barObject = Panel("Bar", track);
  Rect(barObject)->SetOffsetMin({kBarInset, kBarInset});
  Rect(barObject)->SetOffsetMax({-kBarInset, -kBarInset});
  Image* bar = barObject->AddComponent<Image>();
  bar->sprite = PillSprite("SwitchBar", kTrackSpriteWidth, kTrackSpriteHeight, kTrackSpriteHeight);
  bar->raycastTarget = false;
  settingSwitch->bar = bar;

  // Centred at 40 panel units from the track's left end when off, 120 when on.
  GameObject* knob = Box("Knob", track, {0, 0.5f}, {kKnobSize, kKnobSize});
  Rect(knob)->pivot = {0.5f, 0.5f};
  Image* knobImage = knob->AddComponent<Image>();
  knobImage->sprite = RoundSprite("SwitchKnob", 64, 64, Color::white());
  knobImage->raycastTarget = false;
  settingSwitch->toggle = Rect(knob);
  return settingSwitch;
}

}  // namespace

GPSInfo* BuildGPSInfoTree(GameObject* canvas, GPS* gps, Loading* loading) {
  GameObject* root = Panel("GPSInfo", canvas);
  GPSInfo* info = root->AddComponent<GPSInfo>();
  info->gps = gps;
  info->loading = loading;

  GameObject* panel = BuildDialog(*info, root, {kPanelWidth, kPanelPadding, kPanelSpacing, kPanelColor}, info->maskButton);

  AddText(GameObject::CreateUI("Title", panel), "自訂位置", kTitleFont, kInk, TextAnchor::MiddleCenter);
  const Field latitude = LabelledField("Latitude", "緯度", "LatitudeInput", panel);
  info->latitudeInfo = Note("LatitudeNote", "LatitudeInfo", "緯度範圍為 -90 至 90", panel);
  const Field longitude = LabelledField("Longitude", "經度", "LongitudeInput", panel);
  info->longitudeInfo = Note("LongitudeNote", "LongitudeInfo", "經度範圍為 -180 至 180", panel);
  info->latitudeInput = latitude.input;
  info->latitudeInputText = latitude.text;
  info->latitudeInputBackground = latitude.background;
  info->longitudeInput = longitude.input;
  info->longitudeInputText = longitude.text;
  info->longitudeInputBackground = longitude.background;
  info->inputDisabledColor = kFieldDisabledInk;
  info->inputBackgroundDisabledColor = kFieldDisabledColor;

  // A row of its own, so the panel does not grow when the message shows.
  GameObject* messageRow = Row("MessageRow", panel, kMessageHeight);
  info->message = AddText(Inactive(Panel("Message", messageRow)), "", kBodyFont, kErrorInk, TextAnchor::MiddleCenter);

  info->settingSwitch = BuildSwitch(panel, info);

  GameObject* line = Row("Line", panel, kLineHeight);
  Image* lineImage = line->AddComponent<Image>();
  lineImage->plainFill = true;
  lineImage->color = kLineColor;
  lineImage->raycastTarget = false;
  info->line = Rect(line);

  GameObject* confirm = Row("Confirm", panel, kConfirmHeight);
  Image* confirmImage = confirm->AddComponent<Image>();
  confirmImage->plainFill = true;
  confirmImage->color = UI::themeColor;
  // Hit only once the panel stands open.
  confirmImage->raycastTarget = false;
  info->buttonBorder = confirmImage;
  GPSInfoButton* confirmButton = confirm->AddComponent<GPSInfoButton>();
  confirmButton->group = confirm->AddComponent<CanvasGroup>();
  info->button = confirmButton;
  AddText(Panel("Text", confirm), "確定", kBodyFont, Color::white(), TextAnchor::MiddleCenter);
  return info;
}

OutOfRange* BuildOutOfRangeTree(GameObject* canvas, GPSInfo* gpsInfo) {
  GameObject* root = Panel("OutOfRange", canvas);
  GameObject* backdrop = Panel("Backdrop", root);
  Image* image = backdrop->AddComponent<Image>();
  image->plainFill = true;
  // Its alpha follows the open rate; clear and untouchable until it opens.
  image->color = Color(UI::themeColor.r, UI::themeColor.g, UI::themeColor.b, 0);
  image->raycastTarget = false;

  // The class takes the button's pointer events, which rise to it.
  GameObject* notice = Panel("Notice", root);
  OutOfRange* outOfRange = notice->AddComponent<OutOfRange>();
  outOfRange->gpsInfo = gpsInfo;
  outOfRange->image = image;

  GameObject* iconBlock = Box("IconPanel", notice, {0.5f, 1}, {0, 0});
  Rect(iconBlock)->anchorMin = {0, 1};
  Rect(iconBlock)->anchorMax = {1, 1};
  outOfRange->iconGroup = iconBlock->AddComponent<CanvasGroup>();
  auto* iconColumn = iconBlock->AddComponent<VerticalLayoutGroup>();
  iconColumn->childAlignment = TextAnchor::UpperCenter;
  iconColumn->childControlWidth = false;
  iconColumn->childControlHeight = false;
  iconBlock->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  outOfRange->iconPanel = iconColumn;
  // Sized, so that the block has a height for the first layout to go by.
  GameObject* iconObject = Box("Icon", iconBlock, {0.5f, 1}, {kNoticeIconPixels, kNoticeIconPixels});
  Icon* glyph = iconObject->AddComponent<Icon>();
  glyph->name = IconName::Location;
  glyph->raycastTarget = false;
  outOfRange->icon = Rect(iconObject);

  GameObject* textBlock = Box("TextPanel", notice, {0.5f, 0}, {0, 0});
  Rect(textBlock)->anchorMin = {0, 0};
  Rect(textBlock)->anchorMax = {1, 0};
  outOfRange->textGroup = textBlock->AddComponent<CanvasGroup>();
  auto* textColumn = textBlock->AddComponent<VerticalLayoutGroup>();
  textColumn->childAlignment = TextAnchor::UpperCenter;
  textColumn->childForceExpandWidth = true;
  textBlock->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  outOfRange->panel = textColumn;
  const Color ink = Color::white();
  outOfRange->info =
      AddText(GameObject::CreateUI("Info", textBlock), "您的位置超出服務範圍", kNoticeInfoFont, ink, TextAnchor::MiddleCenter);
  outOfRange->message = AddText(GameObject::CreateUI("Message", textBlock), "本程式僅支援台灣本島的山岳", kNoticeMessageFont, ink,
                                TextAnchor::MiddleCenter);
  outOfRange->gps = AddText(GameObject::CreateUI("Position", textBlock), "\n", kNoticePositionFont, ink, TextAnchor::MiddleCenter);

  // Out of the column: it hangs in the block's bottom margin, which the
  // notice sizes to the button's scaled height.
  GameObject* buttonObject =
      Box("Button", textBlock, {0.5f, 0}, {kNoticeButtonWidth, kNoticeButtonHeight});
  buttonObject->AddComponent<LayoutElement>()->ignoreLayout = true;
  outOfRange->button = Rect(buttonObject);
  GameObject* border = Panel("Border", buttonObject);
  outOfRange->buttonBorder = border->AddComponent<Image>();
  outOfRange->buttonBorder->plainFill = true;
  outOfRange->buttonBorder->color = Color::white();
  GameObject* label = Panel("Text", buttonObject);
  outOfRange->buttonText = AddText(label, "自訂位置", kNoticeButtonFont, UI::themeColor, TextAnchor::MiddleCenter);
  return outOfRange;
}

GPSButton* BuildGPSButtonTree(GameObject* parent, GPSInfo* gpsInfo) {
  GameObject* object = Box("GPSButton", parent, {0.5f, 0.5f}, {kGPSButtonPixels, kGPSButtonPixels});
  // Clear but hit: the whole square takes the tap.
  object->AddComponent<Image>()->color = Color(0, 0, 0, 0);
  GPSButton* button = object->AddComponent<GPSButton>();
  button->group = object->AddComponent<CanvasGroup>();
  button->gpsInfo = gpsInfo;
  Image* back = Panel("Back", object)->AddComponent<Image>();
  back->sprite = RoundSprite("GPSButtonDisc", 128, 128, Color::white());
  back->color = kButtonBack;
  back->raycastTarget = false;
  GameObject* glyphObject = Panel("Glyph", object);
  Rect(glyphObject)->anchorMin = {kGlyphInset, kGlyphInset};
  Rect(glyphObject)->anchorMax = {1 - kGlyphInset, 1 - kGlyphInset};
  Icon* glyph = glyphObject->AddComponent<Icon>();
  glyph->name = IconName::Location;
  glyph->raycastTarget = false;
  return button;
}

}  // namespace orolume::scenes
