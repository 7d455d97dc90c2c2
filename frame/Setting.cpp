#include "frame/Setting.h"

#include <algorithm>
#include <utility>

#include "frame/Performance.h"
#include "frame/SettingSlider.h"
#include "frame/SettingSwitch.h"
#include "frame/UI.h"
#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/services/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/world/terrain.h"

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

// The panel.
constexpr float kOpenSeconds = 0.3f;
constexpr float kCloseSeconds = 0.4f;
constexpr float kMaskAlpha = 75.0f / 255.0f;
constexpr float kMarginUnits = 25;        // the header button's size, kept free at the right
constexpr float kMaxWidthUnits = 161;     // the panel's widest, in density units
constexpr int kInfoPadding = 40;  // panel units round the open explanation
constexpr int kClosedInfoPadding = 20;

// The slider reports its value as a float; a step is its integer part.
int FontStep(float value) { return Mathf::Clamp(Mathf::FloatToInt(value), kMinFontStep, kMaxFontStep); }
int QualityStep(float value) { return Mathf::Clamp(Mathf::FloatToInt(value), kMinQualityStep, kMaxQualityStep); }

void Store(const char* key, bool on) { PlayerPrefs::SetInt(key, on ? 1 : 0); }

// A slider's creation sets its rate from its scene value, and the loading
// sets it after that: so the slider is created first, here, even though it
// lies below the panel, whose own creation comes first in the scene's order.
void CreateFirst(SettingSlider* slider) {
  if (!slider || slider->awakened()) return;
  GameObject* object = slider->gameObject();
  object->SetActive(false);
  object->SetActive(true);
}

// Turns a switch, which starts on, off without a slide or a notice.
void TurnOff(const Ref<SettingSwitch>& settingSwitch) {
  if (settingSwitch && settingSwitch->on) settingSwitch->Switch(true);
}

float ContentWidth(const Ref<RectTransform>& content) { return content ? content->rect().width : 0; }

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
const std::vector<Ref<Terrain>>* Setting::loadedTerrains = nullptr;
void (*Setting::relabel)(const Ref<Peak>&) = nullptr;
void (*Setting::resizeLabels)(const Ref<Peak>&) = nullptr;
Ref<Setting> Setting::fadeOwner_;

void Setting::Awake() {
  fadeOwner_ = Ref<Setting>(this);
  CreateFirst(settingSlider.get());
  CreateFirst(qualitySlider.get());

  // The outline material, the shading option and the name mode, as stored.
  postprocessMaterial2 = postprocessMaterial;
  SetSetting1(PlayerPrefs::GetInt("shadow", 0), true);
  SetSetting3(PlayerPrefs::GetInt("name", 0), true);

  // The stored font step goes through the slider, so it lands on one of its steps.
  const int font = Mathf::Clamp(PlayerPrefs::GetInt("font", 2), kMinFontStep, kMaxFontStep);
  SetFontSize(settingSlider ? Mathf::FloatToInt(settingSlider->Set(static_cast<float>(font))) : font);
  const Ref<Setting> self(this);
  if (settingSlider) {
    settingSlider->onChange = [self](float v) {
      if (self) self->OnFontSizeChange(v);
    };
    settingSlider->onChanged = [self](float v) {
      if (self) self->OnFontSizeChanged(v);
    };
  }

  // The stored quality step, through its slider in the same way.
  const int step = Mathf::Clamp(PlayerPrefs::GetInt("quality", 0), kMinQualityStep, kMaxQualityStep);
  SetQuality(qualitySlider ? Mathf::FloatToInt(qualitySlider->Set(static_cast<float>(step))) : step);
  if (qualitySlider) {
    qualitySlider->onChange = [self](float v) {
      if (self) self->OnQualityChange(v);
    };
    qualitySlider->onChanged = [self](float v) {
      if (self) self->OnQualityChanged(v);
    };
  }

  // The on/off settings compare with exactly 0 or exactly 1; the
  // switches, which start on, mirror those that load as off.
  if (PlayerPrefs::GetInt("hold", 0) == 1) {
    lineRate = 0;
    holdDisplay = true;
  } else {
    TurnOff(holdDisplaySwitch);
  }
  UpdateLine();
  struct OnByDefault {
    const char* key;
    bool* flag;
    const Ref<SettingSwitch>& settingSwitch;
  };
  for (const OnByDefault& s : {OnByDefault{"peak", &displayPeak, peakPointSwitch},
                               OnByDefault{"altitude", &altitude, altitudeSwitch},
                               OnByDefault{"hundred", &hundred, hundredSwitch},
                               OnByDefault{"compass", &displayCompass, compassSwitch}}) {
    if (PlayerPrefs::GetInt(s.key, 1) != 0) continue;
    *s.flag = false;
    TurnOff(s.settingSwitch);
  }
  if (PlayerPrefs::GetInt("grid", 0) == 1) {
    displayGrid = true;
  } else {
    TurnOff(gridSwitch);
    if (grid) grid->SetActive(false);
  }
  const bool contrast = PlayerPrefs::GetInt("contrast", 1) != 0;
  if (!contrast) TurnOff(contrastSwitch);
  if (postprocessMaterial) postprocessMaterial->SetFloat("_Contrast", contrast ? 1.0f : 0.0f);

  // The panel starts closed.
  if (mask) mask->gameObject()->SetActive(false);
  ApplyRate();
}

void Setting::Update() {
  Resize();
  // Not while open: the opening tween steps after this, and a panel hidden while open would swallow the back key.
  if (openRate == 0 && !open && ContentWidth(scaleTransform) > 0) gameObject()->SetActive(false);
}

// ---- the panel --------------------------------------------------------------

void Setting::Open() {
  if (open) return;
  open = true;
  gameObject()->SetActive(true);
  if (mask) mask->gameObject()->SetActive(true);
  if (makeQualityImages) {
    // Drawn once, at the first opening: the run need not pay for pictures
    // that no one looks at.
    qualityImages = std::exchange(makeQualityImages, nullptr)();
    qualityImages.resize(kQualitySteps);
    ShowQualityImage();
  }
  // Each opening starts with the quality explanation folded away.
  showQualityInfo = false;
  UpdateQualityInfo();
  Resize();
  // The tween runs from where the rate stands, so an opening during the close turns it round.
  openTween = TweenRate(1, kOpenSeconds);
}

void Setting::Close() {
  // No dimming and no mask taps while the panel closes.
  if (!open) return;
  open = false;
  if (mask) mask->gameObject()->SetActive(false);
  // Marked as closing, so the press that closed it does not also reach the window below.
  openTween = TweenRate(0, kCloseSeconds);
  UI::WindowBeginClose();
}

Tween Setting::TweenRate(float target, float seconds) {
  openTween.Kill();
  return Tween::To(this, [this] { return openRate; }, [this](float v) { openRate = v; }, target, seconds)
      .SetEase(Ease::OutQuart)
      .OnUpdate([this] { ApplyRate(); });
}

void Setting::ApplyRate() {
  if (pivotTransform) pivotTransform->SetLocalScale({openRate, openRate, openRate});
  if (group) group->alpha = openRate * openRate;
  if (mask) mask->color = Color(0, 0, 0, openRate * kMaskAlpha);
}

void Setting::Resize() {
  // Nothing to go by until the content has been laid out.
  if (!scaleTransform || !pivotTransform || !panel) return;
  const Rect content = scaleTransform->rect();
  if (content.width <= 0) return;
  // Laid out again only when the content or the screen changed.
  const float w = UI::width, h = UI::height, top = UI::paddingTop, bottom = UI::paddingBottom;
  if (content.height == lastScaleHeight && w == screenWidth && h == screenHeight && UI::rotation == rotation &&
      UI::dpiScale == dpiScale && top == paddingTop && bottom == paddingBottom) {
    return;
  }
  lastScaleHeight = content.height;
  screenWidth = w;
  screenHeight = h;
  rotation = UI::rotation;
  dpiScale = UI::dpiScale;
  paddingTop = top;
  paddingBottom = bottom;
  const float m = kMarginUnits * UI::dpiScale, g = m / 5;

  // The panel hangs from the anchor towards the screen's inside.
  if (UI::landscape) {
    panel->pivot = UI::flip ? Vector2{1, 0} : Vector2{0, 1};
  } else {
    panel->pivot = UI::flip ? Vector2{0, 0} : Vector2{1, 1};
  }
  // Turned with the screen, one margin in from its corner below the top inset.
  pivotTransform->SetLocalEulerAngles({0, 0, static_cast<float>(UI::rotation)});
  pivotTransform->anchoredPosition = {-(m + g), -(g + top)};
  // The room the screen leaves, along the panel's own width and height.
  const float across = w - 2 * g - m, along = h - 2 * g - top - bottom;
  const float roomWidth = UI::landscape ? along : across;
  const float roomHeight = UI::landscape ? across : along;
  // Scaled to fit the room's width; the lines keep their thickness in pixels.
  const float s = std::min(kMaxWidthUnits * UI::dpiScale, roomWidth) / content.width;
  scaleTransform->SetLocalScale({s, s, s});
  if (background) background->SetLocalScale({s, s, s});
  for (const Ref<RectTransform>& line : {line1, line2, line3, line4}) {
    if (line && s > 0) line->SetLocalScale({1, 1 / s, 1});
  }
  // The panel scrolls only when it is taller than the room.
  const bool scrolling = s * content.height > roomHeight;
  if (scrollRect) {
    scrollRect->SetEnabled(scrolling);
    if (!scrolling) scrollRect->velocity = Vector2::zero();
  }
  if (!scrolling) scaleTransform->anchoredPosition = {0, 0};
  // The visible panel and its background are as tall as fits.
  panel->sizeDelta = {s * content.width, std::min(roomHeight, s * content.height)};
  if (background && s > 0) background->sizeDelta = {panel->sizeDelta.x / s, panel->sizeDelta.y / s};
  // The sliders' drags work in pixels, so they learn the scale.
  if (settingSlider) settingSlider->scale = s;
  if (qualitySlider) qualitySlider->scale = s;
  UpdateQualityInfo();
}

void Setting::UpdateQualityInfo() {
  // The question mark shows while the explanation is folded away.
  if (qualityIconTransform) qualityIconTransform->gameObject()->SetActive(!showQualityInfo);
  // The open explanation pushes the quality block down by its own height.
  if (qualityLayout) {
    const float info = qualityInfoText ? qualityInfoText->rectTransform()->rect().height : 0;
    qualityLayout->padding.top =
        showQualityInfo ? Mathf::FloatToInt(info + static_cast<float>(kInfoPadding)) : kClosedInfoPadding;
  }
  if (qualityInfoText) qualityInfoText->color.a = showQualityInfo ? 1.0f : 0.0f;
  // The question mark stands as tall as the title, at its end.
  if (!showQualityInfo && qualityIconTransform && qualityTitleTransform) {
    const float size = qualityTitleTransform->rect().height;
    qualityIconTransform->sizeDelta = {size, size};
    qualityIconTransform->anchoredPosition = {-0.5f * qualityIconTransform->rect().width, 0};
  }
}

// ---- the settings -------------------------------------------------------------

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
  if (relabel) relabel(peak);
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
  if (resizeLabels) resizeLabels(peak);
}

void Setting::SetQuality(int step) {
  sliderQuality = step;
  quality = kQualityStepPixels * step + kQualityBasePixels;
  // The loaded tiles take the new pixel error now; tiles loaded later take it as they load.
  if (loadedTerrains) {
    for (const Ref<Terrain>& terrain : *loadedTerrains) {
      if (terrain) terrain->heightmapPixelError = static_cast<float>(quality);
    }
  }
  ShowQualityImage();
}

void Setting::ShowQualityImage() {
  if (!qualityImage || sliderQuality < 1 || sliderQuality > static_cast<int>(qualityImages.size())) return;
  qualityImage->sprite = qualityImages[static_cast<std::size_t>(sliderQuality - 1)];
}

void Setting::AutoSetQuality(int step) {
  // Never finer, and never back from a coarser step the user chose.
  if (sliderQuality >= step) return;
  // Through the slider, so the panel shows the step the watch chose.
  SetQuality(qualitySlider ? Mathf::FloatToInt(qualitySlider->Set(static_cast<float>(step))) : step);
  // Stored, so the next run starts at the coarser step.
  PlayerPrefs::SetInt("quality", step);
  PlayerPrefs::Save();
}

void Setting::OnFontSizeChange(float value) {
  const int step = FontStep(value);
  if (step != sliderFontSize) SetFontSize(step);
}

void Setting::OnFontSizeChanged(float value) {
  // Stored on every release, changed or not.
  PlayerPrefs::SetInt("font", FontStep(value));
  PlayerPrefs::Save();
}

void Setting::OnQualityChange(float value) {
  const int step = QualityStep(value);
  if (step != sliderQuality) SetQuality(step);
  // The user's hand, even back to the same step, ends the automatic choice.
  if (performance) performance->Disabled(true);
}

void Setting::OnQualityChanged(float value) {
  PlayerPrefs::SetInt("quality", QualityStep(value));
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
