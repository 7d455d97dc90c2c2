#include "frame/Setting.h"

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/services/settings.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "view/peaks/Peak.h"

namespace orolume {

using namespace platform;

namespace {

constexpr float kOptionSpacing = 340;  // panel units between two option buttons
constexpr float kSlideSeconds = 0.3f;
constexpr float kLineShowSeconds = 0.5f;
constexpr float kLineHideSeconds = 1;
constexpr int kMinFontStep = 1, kMaxFontStep = 5;
constexpr int kMinQualityStep = 1, kMaxQualityStep = 5;
constexpr int kFontStepPixels = 12, kFontBasePixels = 36;

// The slider reports its value as a float; a step is its integer part.
int FontStep(float value) { return Mathf::Clamp(Mathf::FloatToInt(value), kMinFontStep, kMaxFontStep); }

void Store(const char* key, bool on) { PlayerPrefs::SetInt(key, on ? 1 : 0); }

}  // namespace

int Setting::fontSize = 60;
int Setting::quality = 1;
int Setting::setting3 = 0;
bool Setting::holdDisplay = false;
bool Setting::displayPeak = true;
bool Setting::altitude = true;
bool Setting::hundred = true;
bool Setting::displayCompass = true;
bool Setting::displayGrid = false;
bool Setting::showLine = true;
Tween Setting::lineRateTween;
float Setting::lineRate = 1;
std::shared_ptr<Material> Setting::postprocessMaterial2;
bool Setting::open = false;
Ref<Setting> Setting::fadeOwner_;

void Setting::Awake() {
  fadeOwner_ = Ref<Setting>(this);

  // 1. to 3.: the outline material, the shading option and the name mode.
  postprocessMaterial2 = postprocessMaterial;
  SetSetting1(PlayerPrefs::GetInt("shadow", 0), true);
  SetSetting3(PlayerPrefs::GetInt("name", 0), true);

  // 4., 5.: the font step.
  SetFontSize(Mathf::Clamp(PlayerPrefs::GetInt("font", 2), kMinFontStep, kMaxFontStep));

  // 6.: the quality step.
  SetQuality(Mathf::Clamp(PlayerPrefs::GetInt("quality", 0), kMinQualityStep, kMaxQualityStep));

  // 7. to 10.: the on/off settings compare with exactly 0 or exactly 1.
  if (PlayerPrefs::GetInt("hold", 0) == 1) {
    lineRate = 0;
    holdDisplay = true;
  }
  UpdateLine();
  if (PlayerPrefs::GetInt("peak", 1) == 0) displayPeak = false;
  if (PlayerPrefs::GetInt("altitude", 1) == 0) altitude = false;
  if (PlayerPrefs::GetInt("hundred", 1) == 0) hundred = false;
  if (PlayerPrefs::GetInt("compass", 1) == 0) displayCompass = false;
  if (PlayerPrefs::GetInt("grid", 0) == 1) {
    displayGrid = true;
  } else if (grid) {
    grid->SetActive(false);
  }
  const bool contrast = PlayerPrefs::GetInt("contrast", 1) != 0;
  if (postprocessMaterial) postprocessMaterial->SetFloat("_Contrast", contrast ? 1.0f : 0.0f);

  // 11.: the panel starts closed.
  if (mask) mask->gameObject()->SetActive(false);
  if (group) group->alpha = 0;
}

void Setting::Switch(int type, bool on) {
  switch (type) {
    case 1:
      altitude = on;
      Store("altitude", on);
      break;
    case 2:
      hundred = on;
      Store("hundred", on);
      break;
    case 3:
      displayPeak = on;
      Store("peak", on);
      break;
    case 4:
      holdDisplay = on;
      Store("hold", on);
      break;
    case 5:
      displayCompass = on;
      Store("compass", on);
      break;
    case 6:
      displayGrid = on;
      Store("grid", on);
      if (grid) grid->SetActive(on);
      break;
    case 7:
      Store("contrast", on);
      if (postprocessMaterial) postprocessMaterial->SetFloat("_Contrast", on ? 1.0f : 0.0f);
      break;
    default:
      break;
  }
  PlayerPrefs::Save();
  // Whatever changed, every label and the present-peak bar re-read the statics.
  if (peak) {
    peak->SetDisplayPeakPoint();
    peak->SetAltitude();
    peak->SetInfoColor();
  }
  ShowLine(!holdDisplay);
}

void Setting::Select(int type) {
  if (type == 1 || type == 2) {
    SetSetting1(type, false);
    PlayerPrefs::SetInt("shadow", type);
  } else if (type >= 4 && type <= 6) {
    SetSetting3(type - 3, false);
    PlayerPrefs::SetInt("name", type - 3);
  }
  PlayerPrefs::Save();
}

void Setting::SetSetting1(int type, bool fast) {
  const int option = Mathf::Clamp(type, 1, 2);
  if (option == setting1) return;
  const float x = static_cast<float>(option - 1) * kOptionSpacing;
  if (fast) {
    setting1Site = x;
    if (select1) select1->anchoredPosition = {x, 0};
  } else {
    setting1Tween.Kill();
    setting1Tween = Tween::To(
                        this, [this] { return setting1Site; }, [this](float v) { setting1Site = v; }, x,
                        kSlideSeconds)
                        .SetEase(Ease::OutQuart)
                        .OnUpdate([this] {
                          if (select1) select1->anchoredPosition = {setting1Site, 0};
                        });
  }
  setting1 = option;
  if (postprocessMaterial) postprocessMaterial->SetFloat("_Shadow", type < 2 ? 1.0f : 0.0f);
}

void Setting::SetSetting3(int type, bool fast) {
  const int mode = Mathf::Clamp(type, 1, 3);
  if (mode == setting3) return;
  const float x = static_cast<float>(mode - 1) * kOptionSpacing;
  if (fast) {
    setting3Site = x;
    if (select3) select3->anchoredPosition = {x, 0};
  } else {
    setting3Tween.Kill();
    setting3Tween = Tween::To(
                        this, [this] { return setting3Site; }, [this](float v) { setting3Site = v; }, x,
                        kSlideSeconds)
                        .SetEase(Ease::OutQuart)
                        .OnUpdate([this] {
                          if (select3) select3->anchoredPosition = {setting3Site, 0};
                        });
  }
  setting3 = mode;
}

void Setting::SetFontSize(int step) {
  sliderFontSize = step;
  fontSize = kFontStepPixels * step + kFontBasePixels;
  if (peak) peak->SetFontSize();
}

// The quality step reaches the terrains once the quality slider is there;
// until then `quality` keeps its initial pixel error.
void Setting::SetQuality(int step) { (void)step; }

void Setting::OnFontSizeChange(float value) {
  const int step = FontStep(value);
  if (step != sliderFontSize) SetFontSize(step);
}

void Setting::OnFontSizeChanged(float value) {
  // Stored on every release, changed or not.
  PlayerPrefs::SetInt("font", FontStep(value));
  PlayerPrefs::Save();
}

void Setting::ShowLine(bool show) {
  if (!show && !holdDisplay) return;
  if (lineRateTween && show == showLine) return;
  showLine = show;
  lineRateTween.Kill();
  lineRateTween = Tween::To(
                      fadeOwner_.get(), [] { return lineRate; }, [](float v) { lineRate = v; }, show ? 1.0f : 0.0f,
                      show ? kLineShowSeconds : kLineHideSeconds)
                      .SetEase(Ease::OutQuart)
                      .OnUpdate(UpdateLine);
}

void Setting::UpdateLine() {
  if (postprocessMaterial2) postprocessMaterial2->SetFloat("_Alpha", lineRate);
}

}  // namespace orolume
