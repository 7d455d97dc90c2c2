/*
 * Drives a bar showing one peak's name, altitude and icon, and keeps it placed for the current
 * screen orientation. SetInfo takes a new peak, fills the texts and then runs the visibility,
 * colour and selection steps. Every frame Update rotates and places the bar, then measures it, so
 * placement works with the sizes left by the previous measurement. The peak id and both published
 * heights are static, hence shared by all instances.
 */
#include "view/peaks/PresentPeak.h"

#include <cmath>

#include "frame/Footer.h"
#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/core/math.h"
#include "platform/core/text.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace orolume {

using namespace platform;

int PresentPeak::id = -2;
float PresentPeak::landscapeHeight = 0;
float PresentPeak::portraitHeight = 0;

namespace {

constexpr float kBarScale = 0.144f;
constexpr float kLandscapeGap = 3;  // density units to the user's bottom edge
constexpr float kPortraitGap = 7;   // density units above the footer
constexpr float kAltitudeShare = 0.8f;
constexpr float kIconShare = 0.9f;
const Color kFramed{0, 0, 0, 1};

}  // namespace

void PresentPeak::Start() {
  rect = dynamic_cast<RectTransform*>(transform());
  layoutGroup = GetComponent<HorizontalLayoutGroup>();
  image = GetComponent<Image>();
  // Must be read before CheckSelect can paint the image black, since this is the colour it
  // restores.
  if (image) defaultLabelColor = image->color;
  SetFontSize();
  SetInfo(-1, nullptr);
}

void PresentPeak::Update() {
  transform()->SetLocalEulerAngles({0, 0, static_cast<float>(UI::rotation)});
  UpdateSite();
  Resize();
}

void PresentPeak::SetInfo(int peakId, const Peak::PeakData* entry) {
  // A repeated id changes nothing, even if the entry differs.
  if (peakId == id) return;
  id = peakId;
  if (id < 0 || !entry) {
    if (altitude) altitude->gameObject()->SetActive(false);
    if (location) location->SetActive(false);
    if (title) title->color = Color(0, 0, 0, 0);
    if (image) image->SetEnabled(false);
    if (border) border->SetEnabled(false);
    return;
  }
  if (location) location->SetActive(true);
  if (title) title->text = entry->name;
  if (altitude) {
    // Below half a metre the text stays empty, which SetAltitude takes as a reason to hide it.
    altitude->text = entry->ele < 0.5f ? std::string() : FloatText(Mathf::RoundToEven(entry->ele)) + "m";
  }
  if (image) image->SetEnabled(true);
  if (border) border->SetEnabled(true);
  hundred = entry->hundred;
  smallHundred = entry->smallHundred;
  SetAltitude();
  SetInfoColor();
  CheckSelect(false);
}

void PresentPeak::SetAltitude() {
  if (!altitude) return;
  altitude->gameObject()->SetActive(id >= 0 && Setting::altitude && !altitude->text.empty());
}

void PresentPeak::SetInfoColor() {
  Color color = Color::white();
  // The small hundred wins when a peak has both ranks; with the setting off, both stay white.
  if (smallHundred > 0 && Setting::hundred) {
    color = smallHundredColor;
  } else if (hundred > 0 && Setting::hundred) {
    color = hundredColor;
  }
  if (altitude) altitude->color = color;
  if (title) title->color = color;
  if (border) border->color = color;
  if (location) {
    if (auto* icon = location->GetComponent<Graphic>()) icon->color = color;
  }
  // Recolouring while no peak is shown would otherwise make the old name visible again.
  if (id < 0 && title) title->color = Color(0, 0, 0, 0);
}

void PresentPeak::SetFontSize() {
  if (title) title->fontSize = Setting::fontSize;
  if (altitude) altitude->fontSize = Mathf::FloatToInt(static_cast<float>(Setting::fontSize) * kAltitudeShare);
}

void PresentPeak::CheckSelect(bool forceFalse) {
  const bool framed = !forceFalse && Peak::selectId == id;
  if (border) border->gameObject()->SetActive(framed);
  if (image) image->color = framed ? kFramed : defaultLabelColor;
}

void PresentPeak::TakePicture(bool start) {
  // Set first, because UpdateSite reads it to choose the position.
  takingPicture = start;
  UpdateSite();
  CheckSelect(start);
}

void PresentPeak::Resize() {
  if (!rect) return;
  const float scale = kBarScale * UI::dpiScale;
  rect->SetLocalScale({scale, scale, scale});
  const float h = rect->rect().height;
  // Before layout has given a height, the published values stay as they are.
  if (h <= 0) return;
  if (h != lastHeight) {
    lastHeight = h;
    // With a height of 100 and dpiScale 2, scale is 0.288, thickness 28.8, landscapeHeight 34.8
    // and portraitHeight 42.8.
    thickness = h * scale;
    landscapeHeight = thickness + kLandscapeGap * UI::dpiScale;
    if (title && layoutGroup) {
      const float t = title->preferredHeight();
      // Saturating: the text's height follows the stored font size.
      layoutGroup->padding.left = Mathf::RoundToInt(kIconShare * t + static_cast<float>(layoutGroup->padding.right));
      if (location) {
        if (auto* icon = dynamic_cast<RectTransform*>(location->transform())) {
          icon->sizeDelta = {t, t};
          icon->anchoredPosition = {-0.45f * t, 0};
        }
      }
    }
  }
  portraitHeight = thickness + kPortraitGap * UI::dpiScale;
}

void PresentPeak::UpdateSite() {
  if (!rect) return;
  const float w = UI::width;
  const float h = UI::height;
  if (UI::landscape) {
    // Gives the bar's centre line: width 1000 with those sizes yields 479.6, so the outer edge
    // lies at 494, 6 pixels inside.
    const float x = w / 2 - (landscapeHeight - thickness / 2);
    rect->anchoredPosition = {UI::flip ? x : -x, 0};
  } else if (takingPicture) {
    const float y = h / 2 - landscapeHeight;
    rect->anchoredPosition = {0, UI::flip ? y : -y};
  } else {
    // Measured from the screen centre: height 2000 and a footer of 100 give -871.6, leaving 14
    // pixels between footer and bar.
    rect->anchoredPosition = {0, Footer::height - h / 2 + portraitHeight - thickness / 2};
  }
}

}  // namespace orolume
