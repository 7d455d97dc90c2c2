/*
 * Moves a full-screen page with one number, rate, which ApplyRate turns into anchors and alpha.
 * Open and Close flip the static open flag at once and then let a tween carry rate, so the flag
 * runs ahead of the picture for the length of the slide. Update runs Layout again when the density
 * scale or an inset changes, places the title for the current scroll offset, and closes the page
 * on a back request.
 */
#include "startup/About.h"

#include <algorithm>

#include "frame/UI.h"
#include "platform/services/application.h"

namespace orolume {

using namespace platform;

bool About::open = false;

namespace {

constexpr float kOpenSeconds = 0.3f;
constexpr float kCloseSeconds = 0.4f;

// Density units.
constexpr float kShadowUnits = 3.5f;
constexpr float kHeaderUnits = 125;  // the header area, below the top inset
constexpr float kContentPaddingUnits = 15;
constexpr float kContentSpacingUnits = 7.5f;
constexpr float kTitleFontUnits = 10;
constexpr float kTextFontUnits = 8.75f;
constexpr float kLinePaddingUnits = 6.25f;
constexpr float kLineUnits = 0.5f;
constexpr float kEntrySpacingUnits = 3.75f;
constexpr float kItemPaddingUnits = 1;
constexpr float kLinkReachUnits = 5;  // a link's tap area beyond its text, above and below
constexpr float kHeaderScaleUnits = 0.1f;
constexpr float kBackUnits = 25;
constexpr float kBackMarginUnits = 5;
constexpr float kHeaderDropUnits = 8;  // the title below the middle of the header's free part
constexpr float kPictureMarginUnits = 15;
constexpr float kPictureHeightShare = 0.125f;  // of the screen's width
constexpr float kPictureMaxUnits = 25;

constexpr float kPressedAlpha = 0.7f;

int Rounded(float pixels) { return Mathf::RoundToInt(pixels); }

}  // namespace

void About::Start() {
  UI::RegisterBack(kBackIndex, &open);
  if (backIcon2) backIcon2->SetActive(false);
  if (title) title->text = UI::appName;
  blockEvent = panel ? panel->gameObject()->GetComponent<Image>() : nullptr;
  // Below the screen, so that the frame of an opening does not show it whole.
  ApplyRate();
}

void About::Update() {
  const float d = UI::dpiScale;
  if (d != dpiScale || UI::paddingTop != paddingTop || UI::realPaddingBottom != paddingBottom) {
    // The page starts closed; its first frame lays it out all the same.
    if (dpiScale == 0) gameObject()->SetActive(false);
    // Layout reads these copies and not the UI values, so they are stored before it runs.
    dpiScale = d;
    paddingTop = UI::paddingTop;
    paddingBottom = UI::realPaddingBottom;
    Layout();
  }
  if (headerContent && columnLayout && scrollColumn && headerPicture) {
    // The free height lies between the top inset and the picture, and the title moves by half its
    // change. At scale 2 with an inset of 40 and a picture 50 high, top is 290 and free is 200, so
    // y is -16 - 40 - 100 = -156; scrolled by 60, free is 140 and y is -126, only 30 higher.
    const float top = static_cast<float>(columnLayout->padding.top);
    const float free = top - headerPicture->sizeDelta.y - scrollColumn->anchoredPosition.y - paddingTop;
    headerContent->anchoredPosition = {0, -kHeaderDropUnits * d - paddingTop - 0.5f * free};
  }
  if (screenWidth != UI::width) {
    screenWidth = UI::width;
    if (headerPicture) {
      headerPicture->sizeDelta = {UI::width - kPictureMarginUnits * d,
                                  std::min(UI::width * kPictureHeightShare, kPictureMaxUnits * d)};
    }
  }
  if (UI::CanBack(kBackIndex)) Close();
}

void About::Open() {
  if (open) return;
  open = true;
  if (blockEvent) blockEvent->SetEnabled(true);
  gameObject()->SetActive(true);
  // A closing slide may still be running. Left alive it would pull rate back to 0, and its
  // completion would deactivate the page just opened.
  tween.Kill();
  tween = Tween::To(this, [this] { return rate; }, [this](float v) { rate = v; }, 1, kOpenSeconds)
              .SetEase(Ease::OutQuart)
              .OnUpdate([this] { ApplyRate(); });
}

void About::Close() {
  if (!open) return;
  open = false;
  if (blockEvent) blockEvent->SetEnabled(false);
  tween.Kill();
  tween = Tween::To(this, [this] { return rate; }, [this](float v) { rate = v; }, 0, kCloseSeconds)
              .SetEase(Ease::OutQuart)
              .OnUpdate([this] { ApplyRate(); })
              .OnComplete([this] { gameObject()->SetActive(false); });
  UI::WindowBeginClose();
}

// The slide: at rate 0 the panel lies just below the screen, at 1 it fills
// it; the inset strip rides on its top edge.
void About::ApplyRate() {
  if (panel) {
    // At rate 0.25 the anchors run from -0.75 to 0.25, so the page keeps its full height and only
    // its top quarter shows.
    panel->anchorMin = {0, rate - 1};
    panel->anchorMax = {1, rate};
  }
  if (panelGroup) panelGroup->alpha = rate;
  if (inset) {
    // Both anchors share one y, so the strip's height comes only from the sizeDelta that Layout
    // sets.
    inset->anchorMin = {0, rate};
    inset->anchorMax = {1, rate};
  }
  if (insetGroup) insetGroup->alpha = rate;
}

// Tells the blocks of the column apart by object name, so the scene must keep the names Title,
// Line, Item, Version and LinkBlock; a block with another name only gets its text and links sized.
void About::Layout() {
  const float d = dpiScale;
  if (shadow) shadow->sizeDelta = {0, kShadowUnits * d};
  // One rounded value serves the column's padding and the place of the picture and shadow, so they
  // agree to the pixel. At scale 3 with an inset of 90 it is 90 + 375 = 465.
  const int top = Rounded(paddingTop + kHeaderUnits * d);
  if (columnLayout) columnLayout->padding.top = top;
  const Vector2 underHeader{0, static_cast<float>(-top)};
  if (headerPicture) headerPicture->anchoredPosition = underHeader;
  if (shadow) shadow->anchoredPosition = underHeader;
  if (contentLayout) {
    const int padding = Rounded(kContentPaddingUnits * d);
    // The bottom inset counts only when it exceeds the normal padding: at scale 3 that is 45, so
    // an inset of 60 gives 60 and one of 30 gives 45.
    contentLayout->padding = {padding, padding, padding, std::max(padding, Mathf::FloatToInt(paddingBottom))};
    contentLayout->spacing = static_cast<float>(Rounded(kContentSpacingUnits * d));
    const int titleFont = Rounded(kTitleFontUnits * d);
    const int textFont = Rounded(kTextFontUnits * d);
    const int linePadding = Rounded(kLinePaddingUnits * d);
    for (const auto& child : contentLayout->gameObject()->children()) {
      GameObject* block = child.get();
      if (block->name == "Title") {
        if (Text* text = block->GetComponent<Text>()) text->fontSize = titleFont;
        continue;
      }
      if (block->name == "Line") {
        if (auto* layout = block->GetComponent<VerticalLayoutGroup>()) {
          layout->padding.top = layout->padding.bottom = linePadding;
        }
        if (Transform* line = block->transform()->Find("Line")) {
          if (auto* rect = dynamic_cast<RectTransform*>(line)) rect->sizeDelta = {0, kLineUnits * d};
        }
        continue;
      }
      // The text may sit on the block itself or on its direct children, so both are sized.
      if (Text* text = block->GetComponent<Text>()) text->fontSize = textFont;
      for (const auto& entryObject : block->children()) {
        GameObject* entry = entryObject.get();
        if (Text* text = entry->GetComponent<Text>()) {
          text->fontSize = textFont;
        } else if (block->name == "Item") {
          if (auto* layout = block->GetComponent<VerticalLayoutGroup>()) {
            layout->spacing = kEntrySpacingUnits * d;
            layout->padding.top = layout->padding.bottom = Rounded(kItemPaddingUnits * d);
          }
        } else if (block->name == "Version") {
          if (auto* layout = block->GetComponent<HorizontalLayoutGroup>()) layout->spacing = kEntrySpacingUnits * d;
        }
        if (Transform* area = entry->transform()->Find("LinkBlock")) {
          if (auto* rect = dynamic_cast<RectTransform*>(area)) {
            rect->SetOffsetMin({0, -kLinkReachUnits * d});
            rect->SetOffsetMax({0, kLinkReachUnits * d});
          }
        }
      }
    }
  }
  if (headerContent) {
    const float scale = kHeaderScaleUnits * d;
    headerContent->SetLocalScale({scale, scale, scale});
  }
  if (back) {
    back->sizeDelta = {kBackUnits * d, kBackUnits * d};
    back->anchoredPosition = {kBackMarginUnits * d, -kBackMarginUnits * d - paddingTop};
  }
  if (inset) inset->sizeDelta = {0, paddingTop};
}

void AboutButton::OnPointerClick(PointerEventData&) {
  if (about) about->Open();
}

void BackButton::OnPointerClick(PointerEventData&) {
  if (about) about->Close();
}

void Link::Start() {
  text = gameObject()->GetComponent<Text>();
  if (text) color = text->color;
}

// Press and release both start from the colour read in Start, so repeated presses do not add up.
void Link::OnPointerDown(PointerEventData&) {
  if (text) text->color = Color(color.r, color.g, color.b, kPressedAlpha);
}

void Link::OnPointerUp(PointerEventData&) {
  if (text) text->color = Color(color.r, color.g, color.b, 1);
}

// The text is the address.
void Link::OnPointerClick(PointerEventData&) {
  if (text) Application::OpenURL(text->text);
}

}  // namespace orolume
