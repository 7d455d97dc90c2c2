// The scene objects of the tracking banner and of its help panel.
#include "scenes/TrackingTree.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "frame/Header.h"
#include "frame/UI.h"
#include "platform/services/ar.h"
#include "platform/ui/icon.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "scenes/Dialog.h"
#include "startup/Tracking.h"
#include "startup/TrackingInfo.h"
#include "view/control/CompassBar.h"

namespace orolume::scenes {

using namespace platform;

namespace {

// The banner, in panel units (UI::kPanelUnit density units each, as the banner scales
// its panel): a row of the text, the warning icon and the close mark.
constexpr float kBannerInset = 50;  // the margin around the text; the banner's sizes follow from it
constexpr int kBannerFont = 100;
constexpr float kGlyphInset = 0.12f;  // of the icon's side
// The close mark sits on the icon's upper corner, half its size.
constexpr float kCloseMarkFrom = 0.58f;
constexpr float kCloseMarkTo = 1.08f;
constexpr int kCloseMarkFont = 64;
const Color kBannerColor{0.89f, 0.51f, 0.11f, 1};
const Color kCloseMarkColor{0, 0, 0, 0.35f};
// The landscape sprite: a strip whose two corners away from the screen edge
// are rounded.
constexpr int kSpriteWidth = 256, kSpriteHeight = 64;
constexpr float kSpriteRadius = 24;

// The help panel, in panel units; its code sets the width.
constexpr float kPanelWidth = 987;
constexpr int kPanelPadding = 60;
constexpr float kPanelSpacing = 50;
constexpr int kHelpFont = 52;
constexpr float kHelpLineSpacing = 1.2f;
constexpr int kButtonFont = 52;
constexpr float kConfirmHeight = 140;
const Color kPanelColor{1, 1, 1, 1};
const Color kInk{0.2f, 0.2f, 0.2f, 1};

std::shared_ptr<const Sprite> LandscapeSprite() {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "TrackingLandscape";
  sprite->width = kSpriteWidth;
  sprite->height = kSpriteHeight;
  sprite->rgba.assign(static_cast<std::size_t>(kSpriteWidth * kSpriteHeight * 4), 255);
  // Rows run from the top; the panel hangs from its top, so the bottom corners round.
  for (int y = 0; y < kSpriteHeight; ++y) {
    for (int x = 0; x < kSpriteWidth; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float py = static_cast<float>(y) + 0.5f;
      const float cy = static_cast<float>(kSpriteHeight) - kSpriteRadius;
      const float cx = std::clamp(px, kSpriteRadius, static_cast<float>(kSpriteWidth) - kSpriteRadius);
      const bool inside = py <= cy || std::hypot(px - cx, py - cy) <= kSpriteRadius;
      sprite->rgba[static_cast<std::size_t>((y * kSpriteWidth + x) * 4 + 3)] = inside ? 255 : 0;
    }
  }
  return sprite;
}

Tracking* BuildBanner(GameObject* canvas, ARSessionComponent* arSession) {
  // Hangs from the header: the banner places it under the button row.
  GameObject* root = Box("Tracking", canvas, {0.5f, 1}, {0, 0});
  Image* rootImage = root->AddComponent<Image>();
  rootImage->color = Color(0, 0, 0, 0);
  rootImage->raycastTarget = false;
  Tracking* tracking = root->AddComponent<Tracking>();
  tracking->arSession = arSession;
  tracking->iconSprite = LandscapeSprite();

  // Its pivot, size and scale are the banner's; hit only while it stands open.
  GameObject* panel = Box("Panel", root, {0.5f, 0.5f}, {0, 0});
  Image* panelImage = panel->AddComponent<Image>();
  panelImage->plainFill = true;
  panelImage->color = kBannerColor;
  panelImage->raycastTarget = false;
  tracking->panelImage = panelImage;
  tracking->panelGroup = panel->AddComponent<CanvasGroup>();

  GameObject* pivot = Panel("Pivot", panel);
  tracking->pivot = Rect(pivot);

  GameObject* textObject = Box("Text", pivot, {0, 0.5f}, {0, 0});
  Rect(textObject)->anchoredPosition = {kBannerInset, 0};
  tracking->text = AddText(textObject, "", kBannerFont, Color::white(), TextAnchor::MiddleLeft);
  auto* fitter = textObject->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

  // A square that the banner sizes, half a margin from the end.
  GameObject* iconObject = Box("Icon", pivot, {1, 0.5f}, {0, 0});
  Rect(iconObject)->anchoredPosition = {-kBannerInset / 2, 0};
  tracking->icon = Rect(iconObject);
  GameObject* glyphObject = Panel("Glyph", iconObject);
  Rect(glyphObject)->anchorMin = {kGlyphInset, kGlyphInset};
  Rect(glyphObject)->anchorMax = {1 - kGlyphInset, 1 - kGlyphInset};
  Icon* glyph = glyphObject->AddComponent<Icon>();
  glyph->name = IconName::Warning;
  glyph->raycastTarget = false;

  GameObject* closeObject = Panel("CloseIcon", iconObject);
  Rect(closeObject)->anchorMin = {kCloseMarkFrom, kCloseMarkFrom};
  Rect(closeObject)->anchorMax = {kCloseMarkTo, kCloseMarkTo};
  Image* closeBack = closeObject->AddComponent<Image>();
  closeBack->sprite = RoundSprite("TrackingClose", 64, 64, Color::white());
  closeBack->color = kCloseMarkColor;
  closeBack->raycastTarget = false;
  AddText(Panel("Mark", closeObject), "×", kCloseMarkFont, Color::white(), TextAnchor::MiddleCenter);
  tracking->closeIcon = Rect(closeObject);

  // No graphic: the banner tells a press on it by the press point.
  GameObject* closeArea = Box("CloseArea", pivot, {1, 0.5f}, {0, 0});
  tracking->closeArea = Rect(closeArea);
  return tracking;
}

TrackingInfo* BuildHelp(GameObject* canvas) {
  GameObject* root = Panel("TrackingInfo", canvas);
  TrackingInfo* info = root->AddComponent<TrackingInfo>();

  GameObject* panel = BuildDialog(*info, root, {kPanelWidth, kPanelPadding, kPanelSpacing, kPanelColor}, info->maskButton);

  info->text = AddText(GameObject::CreateUI("Text", panel), "", kHelpFont, kInk, TextAnchor::UpperLeft);
  info->text->lineSpacing = kHelpLineSpacing;
  // The help texts take several lines at the panel's width.
  info->text->wrap = true;

  GameObject* confirm = GameObject::CreateUI("Confirm", panel);
  confirm->AddComponent<LayoutElement>()->preferredHeight = kConfirmHeight;
  Image* confirmImage = confirm->AddComponent<Image>();
  confirmImage->plainFill = true;
  confirmImage->color = UI::themeColor;
  // Hit only once the panel stands open.
  confirmImage->raycastTarget = false;
  info->buttonBorder = confirmImage;
  RestartButton* confirmButton = confirm->AddComponent<RestartButton>();
  confirmButton->group = confirm->AddComponent<CanvasGroup>();
  info->button = confirmButton;
  AddText(Panel("Text", confirm), "我知道了", kButtonFont, Color::white(), TextAnchor::MiddleCenter);
  return info;
}

}  // namespace

GameObject* BuildTrackingTree(GameObject* canvas, ARSessionComponent* arSession) {
  Tracking* banner = BuildBanner(canvas, arSession);
  banner->trackingInfo = BuildHelp(canvas);
  return banner->gameObject();
}

namespace {

class BannerRoom : public Component {
 public:
  Ref<RectTransform> panel;

  void LateUpdate() override {
    auto* room = dynamic_cast<RectTransform*>(transform());
    if (!room) return;
    float height = 0;
    // In landscape the banner stands along the side edge, clear of the bands.
    if (panel && !UI::landscape) {
      const auto corners = panel->GetWorldCorners();
      float lowest = corners[0].y;
      for (const Vector3& c : corners) lowest = std::min(lowest, c.y);
      const float reach = UI::height - lowest;  // from the screen's top
      height = std::max(0.0f, reach - (Header::navHeight + CompassBar::height));
    }
    room->sizeDelta = {0, height};
  }
};

}  // namespace

RectTransform* BuildBannerRoom(GameObject* header, GameObject* banner) {
  GameObject* band = Box("BannerRoom", header, {0.5f, 1}, {0, 0});
  Rect(band)->anchorMin = {0, 1};
  Rect(band)->anchorMax = {1, 1};
  auto* room = band->AddComponent<BannerRoom>();
  if (Transform* panel = banner ? banner->transform()->Find("Panel") : nullptr) {
    room->panel = dynamic_cast<RectTransform*>(panel);
  }
  return Rect(band);
}

}  // namespace orolume::scenes
