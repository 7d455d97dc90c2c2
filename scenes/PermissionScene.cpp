// The first scene: the permission screen over a plain background, and the
// web view that the screen keeps hidden.
#include "scenes/PermissionScene.h"

#include "frame/StatusBar.h"
#include "frame/UI.h"
#include "platform/core/object.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/web_view.h"
#include "scenes/Builder.h"
#include "scenes/DensitySize.h"
#include "startup/CheckPermission.h"

namespace orolume::scenes {

using platform::GameObject;

namespace {

// Why the app asks, in lines that fit the panel at the info text's size.
const char* const kInfo =
    "為了辨識眼前的山峰，\n"
    "本程式需要以下兩項權限：\n"
    "相機：拍攝眼前的山景\n"
    "精確位置：計算您所在的位置，\n"
    "找出看得到的山峰";
const char* const kFirstCaption = "開始使用";

// The button in its own units; the screen scales it by the density.
constexpr platform::Vector2 kButtonUnits{1400, 200};
constexpr int kCaptionUnits = 90;
constexpr float kMessageGapUnits = 6;
// Room below the panel for a few lines of the status message.
constexpr float kMessagePixels = 400;
// The panel's centre, a little above the middle so the message fits below.
constexpr float kPanelHeight = 0.55f;

}  // namespace

void BuildPermissionScene() {
  // Themes the status bar from the first screen on, once the phone shows one.
  Node("StatusBar")->AddComponent<StatusBar>();
  GameObject* canvas = Panel("Canvas");
  canvas->AddComponent<platform::Canvas>();

  GameObject* root = Panel("CheckPermission", canvas);
  auto* background = root->AddComponent<platform::Image>();
  background->plainFill = true;
  background->color = UI::themeColor;
  background->raycastTarget = false;
  // Hidden until the screen decides: a returning user with both permissions never sees it.
  auto* group = root->AddComponent<platform::CanvasGroup>();
  group->alpha = 0;
  auto* screen = root->AddComponent<CheckPermission>();

  // Stretched across the screen; the screen narrows it to the panel's width.
  GameObject* panel = Box("Panel", root, {0.5f, kPanelHeight}, {0, 0});
  Rect(panel)->anchorMin = {0, kPanelHeight};
  Rect(panel)->anchorMax = {1, kPanelHeight};
  auto* column = panel->AddComponent<platform::VerticalLayoutGroup>();
  column->childAlignment = platform::TextAnchor::UpperCenter;
  column->childControlWidth = true;
  column->childControlHeight = true;
  column->childForceExpandWidth = true;
  panel->AddComponent<platform::ContentSizeFitter>()->verticalFit = platform::ContentSizeFitter::FitMode::PreferredSize;

  auto* info = Panel("Info", panel)->AddComponent<platform::Text>();
  info->text = kInfo;
  info->alignment = platform::TextAnchor::UpperCenter;
  info->lineSpacing = 1.2f;
  info->raycastTarget = false;

  // The column keeps no height for the button: its centre hangs at the top of
  // this slot, and the column's spacing leaves half its drawn height above
  // it. The slot's own height is the gap left over the message below.
  GameObject* slot = Box("ButtonSlot", panel, {0.5f, 0.5f}, {0, 0});
  slot->AddComponent<DensitySize>()->units = {0, kMessageGapUnits};
  GameObject* button = Box("Button", slot, {0.5f, 1}, kButtonUnits);
  Rect(button)->pivot = {0.5f, 0.5f};
  auto* buttonGroup = button->AddComponent<platform::CanvasGroup>();
  GameObject* border = Panel("Border", button);
  auto* frame = border->AddComponent<platform::Image>();
  frame->plainFill = true;
  frame->color = platform::Color::white();
  auto* caption = Panel("Text", button)->AddComponent<platform::Text>();
  caption->text = kFirstCaption;
  caption->fontSize = kCaptionUnits;
  caption->color = UI::themeColor;
  caption->alignment = platform::TextAnchor::MiddleCenter;
  caption->raycastTarget = false;

  // Below the panel, outside the column: its text changes length as the
  // chain runs, and the panel should not jump.
  GameObject* messageNode = Box("Message", panel, {0.5f, 0}, {0, kMessagePixels});
  Rect(messageNode)->anchorMin = {0, 0};
  Rect(messageNode)->anchorMax = {1, 0};
  Rect(messageNode)->pivot = {0.5f, 1};
  messageNode->AddComponent<platform::LayoutElement>()->ignoreLayout = true;
  auto* message = messageNode->AddComponent<platform::Text>();
  message->alignment = platform::TextAnchor::UpperCenter;
  // The longer messages take several lines at the panel's width.
  message->wrap = true;
  message->raycastTarget = false;

  screen->group = group;
  screen->panel = Rect(panel);
  screen->layout = column;
  screen->info = info;
  screen->message = message;
  screen->button = Rect(button);
  screen->buttonGroup = buttonGroup;
  screen->buttonBorder = frame;
  screen->buttonText = caption;
  screen->webView = Node("WebView")->AddComponent<platform::WebView>();
}

}  // namespace orolume::scenes
