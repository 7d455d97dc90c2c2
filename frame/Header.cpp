/*
 * Lays out the top and bottom bars from the scale and insets held in UI, and publishes the results
 * as static heights. Header and Footer each remember the scale and insets they last used, so fixed
 * parts are resized only when one of these changes, while the stacked bands are placed again on
 * every Update. Shadow reorders layers when the orientation flips, and LayerButton opens the
 * settings panel.
 */
#include "frame/Header.h"

#include <algorithm>

#include "frame/Footer.h"
#include "frame/Setting.h"
#include "frame/UI.h"

namespace orolume {

using namespace platform;

float Header::navHeight = 0;
float Header::height = 0;
float Header::gap = 0;
float Header::sidePadding = 0;
float Footer::height = 0;

namespace {

constexpr float kButtonUnits = 25;
constexpr float kFadeUnits = 100;
constexpr float kBlockUnits = 18;
constexpr float kFooterMinUnits = 4.5f;
constexpr float kFooterFadeUnits = 160;

void SetHeight(RectTransform* rect, float h) {
  if (rect) rect->sizeDelta = {rect->sizeDelta.x, h};
}

}  // namespace

void Header::Update() {
  // Bands can appear, vanish or resize without a change of scale or inset, so they are restacked
  // even when the rest is kept.
  if (UI::dpiScale == dpiScale && UI::paddingTop == paddingTop) {
    StackBelow();
    return;
  }
  dpiScale = UI::dpiScale;
  paddingTop = UI::paddingTop;
  const float d = UI::dpiScale;
  SetHeight(padding.get(), UI::paddingTop);
  if (paddingShadow && padding) paddingShadow->sizeDelta = padding->sizeDelta;
  if (fade) {
    fade->anchoredPosition = {0, -UI::paddingTop};
    fade->sizeDelta = {0, kFadeUnits * d};
  }
  size = kButtonUnits * d;
  for (RectTransform* button : {about.get(), setting.get(), locking.get(), compass.get()}) {
    if (button) button->sizeDelta = {size, size};
  }
  gap = size / 5;
  // The buttons hang from the screen's top, so their row starts below the
  // top inset, where navHeight counts it; at the top edge they would lie
  // under the status bar.
  const float rowTop = UI::paddingTop;
  if (about) about->anchoredPosition = {gap, -rowTop - gap};
  if (compass) compass->anchoredPosition = {-gap, -rowTop - gap};
  if (setting) setting->anchoredPosition = {-size - gap, -rowTop - gap};
  if (locking) locking->anchoredPosition = {-2 * size - gap, -rowTop - gap};
  SetHeight(nav.get(), size + 2 * gap);
  if (nav) nav->anchoredPosition = {nav->anchoredPosition.x, -rowTop};
  sidePadding = gap + size * 0.5f;
  // At scale 3 with a top inset of 90, size is 75 and gap 15, so this gives 90 + 75 + 30 = 195.
  navHeight = (padding ? padding->sizeDelta.y : UI::paddingTop) + size + 2 * gap;
  float strip = 0;
  if (compassBar) {
    // Resize comes first so that the height read next belongs to the new scale.
    compassBar->Resize();
    strip = compassBar->PublishedHeight();
  }
  stripHeight_ = strip;
  StackBelow();
  // With a positive scale the 18 units win over the row's 35, and the inset is taken off: at scale
  // 3 an inset of 20 leaves 34, one of 90 leaves 0.
  if (block) block->sizeDelta = {0, std::max(0.0f, std::min(size + 2 * gap, kBlockUnits * d) - UI::paddingTop)};
}

void Header::StackBelow() {
  // Starting afresh keeps repeated calls from adding up. From 255, bands of 40 and 30 land at -255
  // and -295, and height ends at 325; inactive bands take no room.
  height = navHeight + stripHeight_;
  for (const auto& band : below) {
    if (!band || !band->gameObject()->activeInHierarchy()) continue;
    band->anchoredPosition = {band->anchoredPosition.x, -height};
    height += band->rect().height;
  }
}

void Footer::Update() {
  if (UI::dpiScale != dpiScale || UI::paddingBottom != paddingBottom || UI::realPaddingBottom != realPaddingBottom) {
    dpiScale = UI::dpiScale;
    paddingBottom = UI::paddingBottom;
    realPaddingBottom = UI::realPaddingBottom;
    const float d = UI::dpiScale;
    const bool advert = advertisement && advertisement->gameObject()->activeSelf() && advertisement->rect().height > 0;
    const float extra = advert ? kFooterMinUnits * d : 0;
    // At scale 3 the minimum is 13.5; an inset of 60 gives 60, or 73.5 with an advert showing.
    const float h = std::max(kFooterMinUnits * d, UI::paddingBottom + extra);
    if (padding) padding->sizeDelta = {0, h};
    if (paddingShadow) paddingShadow->sizeDelta = {0, h};
    if (realPadding) realPadding->sizeDelta = {0, std::max(UI::realPaddingBottom, kBlockUnits * d)};
    if (fade) {
      fade->anchoredPosition = {0, h};
      fade->sizeDelta = {0, kFooterFadeUnits * d};
    }
  }
  height = content ? content->rect().height : 0;
  for (const auto& band : above) {
    if (!band || !band->gameObject()->activeInHierarchy()) continue;
    band->anchoredPosition = {band->anchoredPosition.x, height};
    height += band->rect().height;
  }
}

void Shadow::Update() {
  // The flag starts false, so a portrait start leaves the sibling order untouched.
  if (UI::landscape == landscape) return;
  landscape = UI::landscape;
  if (landscape) {
    if (peak) peak->SetAsFirstSibling();
  } else {
    transform()->SetAsFirstSibling();
  }
}

void LayerButton::OnPointerClick(PointerEventData&) {
  if (setting) setting->Open();
}

}  // namespace orolume
