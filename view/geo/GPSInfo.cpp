#include "view/geo/GPSInfo.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "frame/SettingSwitch.h"
#include "frame/StaticCoroutine.h"
#include "frame/Timeout.h"
#include "frame/UI.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/services/clipboard.h"
#include "platform/services/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "view/geo/GPS.h"

namespace orolume {

using namespace platform;

namespace {

const char* const kOutOfRegion = "座標超出使用範圍";
const char* const kEnterBoth = "請輸入緯度和經度";
const char* const kEnterLatitude = "請輸入緯度";
const char* const kEnterLongitude = "請輸入經度";
const char* const kBadFormat = "座標格式錯誤";

constexpr double kMaxLatitude = 90;
constexpr double kMaxLongitude = 180;
// What a clipboard part that does not parse reads as: outside both ranges.
constexpr double kNotACoordinate = 999;
constexpr float kMessageDelaySeconds = 0.1f;
constexpr float kSideMargin = 10;     // density units kept free across the screen
constexpr float kMaxWidthUnits = 986;
constexpr float kMinWidthUnits = 745;
constexpr float kPressedAlpha = 0.75f;

const std::string& FieldText(const Ref<InputField>& field) {
  static const std::string kNone;
  return field ? field->text() : kNone;
}

void SetField(const Ref<InputField>& field, std::string_view text) {
  if (field) field->SetTextWithoutNotify(text);
}

void Hide(const Ref<Text>& text, bool row) {
  if (!text) return;
  Transform* target = row ? text->transform()->parent() : text->transform();
  if (target) target->gameObject()->SetActive(false);
}

// The panel's switch, in the frame layer below, tells the panel when it flips.
[[maybe_unused]] const bool kSwitchReachesThePanel =
    (SettingSwitch::switchGPSInfo = [](const Ref<GPSInfo>& gpsInfo, bool on) {
       if (gpsInfo) gpsInfo->Switch(on);
     },
     true);

}  // namespace

const int* GPSInfo::loadMapStep = nullptr;
void (*GPSInfo::loadMap)(const Ref<Loading>&) = nullptr;

// ---- creation ----------------------------------------------------------------

void GPSInfo::Awake() {
  UI::RegisterBack(kBackIndex, &open);

  // The buttons report back to this panel; the fields' enabled colours are kept for
  // when they are greyed; the panel starts closed.
  root_ = dynamic_cast<RectTransform*>(transform());
  if (button) button->parent = this;
  if (maskButton) maskButton->parent = this;
  if (latitudeInputText) inputEnebledColor = latitudeInputText->color;
  if (latitudeInputBackground) inputBackgroundEnebledColor = latitudeInputBackground->color;
  rate = 0;
  UpdateTween();

  // The fields and the custom position's switch start as stored.
  const std::string latitudeDefault = FloatText(defaultLat);
  const std::string longitudeDefault = FloatText(defaultLong);
  SetField(latitudeInput, PlayerPrefs::GetString("latitude", latitudeDefault));
  SetField(longitudeInput, PlayerPrefs::GetString("longitude", longitudeDefault));
  custom = PlayerPrefs::GetInt("custom", 0) == 1;

  // A stored position that fails turns the custom position off and
  // resets each failing coordinate; no message shows for it.
  const Checked stored = Check(FieldText(latitudeInput), FieldText(longitudeInput));
  if (stored.valid) {
    latitude = stored.latitude;
    longitude = stored.longitude;
  } else {
    if (custom) {
      custom = false;
      PlayerPrefs::SetInt("custom", 0);
    }
    if (stored.latitude <= 0) {
      SetField(latitudeInput, latitudeDefault);
      PlayerPrefs::SetString("latitude", latitudeDefault);
    }
    if (stored.longitude <= 0) {
      SetField(longitudeInput, longitudeDefault);
      PlayerPrefs::SetString("longitude", longitudeDefault);
    }
    PlayerPrefs::Save();
  }

  // Hidden at the end of this frame, after its first layout pass has sized it,
  // unless it opened meanwhile.
  Ref<GPSInfo> self(this);
  Timeout::Set(
      [self] {
        if (self && !open) self->gameObject()->SetActive(false);
      },
      0);
}

// ---- operations -----------------------------------------------------------------

void GPSInfo::Open(bool autoOn) {
  if (open) return;
  FillFromClipboard();
  // Before a successful start there is no GPS position to go back to.
  const bool forced = autoOn || !GPS::alreadySuccess;
  if (settingSwitch) {
    // Set silently: the panel's own state needs no notice.
    if (forced ? !settingSwitch->on : settingSwitch->on != custom) settingSwitch->Switch(true);
    settingSwitch->gameObject()->SetActive(!forced);
  }
  Window::Open();
  ResetInfo();
}

void GPSInfo::FillFromClipboard() {
  try {
    const std::string text = Clipboard::GetText();
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    for (std::size_t comma = rest.find(','); comma != std::string_view::npos; comma = rest.find(',')) {
      parts.push_back(rest.substr(0, comma));
      rest.remove_prefix(comma + 1);
    }
    parts.push_back(rest);
    if (parts.size() != 2) return;
    const double lat = GetValue(parts[0], kNotACoordinate);
    const double lon = GetValue(parts[1], kNotACoordinate);
    if (lat < -kMaxLatitude || lat > kMaxLatitude || lon < -kMaxLongitude || lon > kMaxLongitude) return;
    // Once per text, so that edits made after it survive later openings.
    if (text == lastCopyBuffer) return;
    lastCopyBuffer = text;
    SetField(latitudeInput, parts[0]);
    SetField(longitudeInput, parts[1]);
  } catch (const std::exception&) {
    // A clipboard that cannot be read only skips the fill.
  }
}

void GPSInfo::Close(bool resetAR) {
  (void)resetAR;
  Window::Close();
}

void GPSInfo::Confirm() {
  ResetInfo();
  if (SwitchOn()) {
    if (!CheckValue()) return;
    // The one place, with creation, where the position in use changes.
    latitude = checked_.latitude;
    longitude = checked_.longitude;
    custom = true;
    PlayerPrefs::SetInt("custom", 1);
    PlayerPrefs::SetString("latitude", FieldText(latitudeInput));
    PlayerPrefs::SetString("longitude", FieldText(longitudeInput));
    PlayerPrefs::Save();
    const int step = loadMapStep ? *loadMapStep : 0;
    if (GPS::alreadySuccess || step == 2) {
      if (gps) gps->SetCustomLocation();
    } else if (step == 0) {
      // The first load starts at the custom position, since it is on now.
      if (loadMap) loadMap(loading);
    }
    // With a first load under way, the start-up screen applies it when the
    // centre tile is in place.
    Close(false);
    return;
  }
  custom = false;
  PlayerPrefs::SetInt("custom", 0);
  PlayerPrefs::Save();
  if (gps) gps->UpdateLocation();
  Close(false);
}

void GPSInfo::Switch(bool on) {
  (void)on;
  ResetInfo();
}

bool GPSInfo::SwitchOn() const { return !settingSwitch || settingSwitch->on; }

bool GPSInfo::CheckValue() {
  // The check keeps its own values: writing 0 into the statics sent a custom position in force to 0°, 0°.
  checked_ = Check(FieldText(latitudeInput), FieldText(longitudeInput));
  if (message) message->text = checked_.message;
  if (!checked_.message.empty()) {
    StaticCoroutine::Stop(timeout);
    Ref<GPSInfo> self(this);
    timeout = Timeout::Set(
        [self] {
          if (self && self->message) self->message->gameObject()->SetActive(true);
        },
        kMessageDelaySeconds);
  }
  return checked_.valid;
}

GPSInfo::Checked GPSInfo::Check(std::string_view latitudeText, std::string_view longitudeText) {
  Checked c;
  const bool latitudeMissing = latitudeText.empty();
  const bool longitudeMissing = longitudeText.empty();
  bool latitudeValid = false;
  bool longitudeValid = false;
  if (!latitudeMissing) {
    // The same strict reader as GetValue, which cannot tell a failure from its default.
    const std::optional<double> v = ParseNumber(latitudeText);
    if (v && *v >= -kMaxLatitude && *v <= kMaxLatitude) {
      c.latitude = *v;
      latitudeValid = true;
    }
  }
  if (!longitudeMissing) {
    const std::optional<double> v = ParseNumber(longitudeText);
    if (v && *v >= -kMaxLongitude && *v <= kMaxLongitude) {
      c.longitude = *v;
      longitudeValid = true;
    }
  }
  if (latitudeValid && longitudeValid) {
    if (GPS::IsOutOfRange(c.latitude, c.longitude)) {
      c.latitude = 0;
      c.longitude = 0;
      c.message = kOutOfRegion;
    }
  } else if (latitudeMissing && longitudeMissing) {
    c.message = kEnterBoth;
  } else if (latitudeMissing) {
    c.message = kEnterLatitude;
  } else if (longitudeMissing) {
    c.message = kEnterLongitude;
  } else {
    c.message = kBadFormat;
  }
  c.valid = c.message.empty();
  return c;
}

double GPSInfo::GetValue(std::string_view text, double defaultValue) {
  // One strict, locale-free reader for fields and clipboard: "24,5", " 24.5" or "nan" are no numbers.
  return ParseNumber(text).value_or(defaultValue);
}

void GPSInfo::ResetInfo() {
  StaticCoroutine::Stop(timeout);
  timeout = {};
  Hide(latitudeInfo, true);
  Hide(longitudeInfo, true);
  Hide(message, false);
  UpdateInput();
}

void GPSInfo::UpdateInput() {
  const bool on = SwitchOn();
  for (const Ref<InputField>& field : {latitudeInput, longitudeInput}) {
    if (field) field->interactable = on;
  }
  for (const Ref<Text>& text : {latitudeInputText, longitudeInputText}) {
    if (text) text->color = on ? inputEnebledColor : inputDisabledColor;
  }
  for (const Ref<Image>& background : {latitudeInputBackground, longitudeInputBackground}) {
    if (background) background->color = on ? inputBackgroundEnebledColor : inputBackgroundDisabledColor;
  }
}

void GPSInfo::UpdateTween() { ApplyRate(); }

void GPSInfo::Resize() {
  const float rotationNow = static_cast<float>(UI::rotation);
  if (UI::dpiScale == dpiScale && UI::width == screenWidth_ && rotationNow == rotation &&
      UI::innerHeight == innerHeight && UI::innerOffset == innerOffset) {
    return;
  }
  dpiScale = UI::dpiScale;
  screenWidth_ = UI::width;
  rotation = rotationNow;
  innerHeight = UI::innerHeight;
  innerOffset = UI::innerOffset;

  // In landscape the panel is turned, so its width runs along the screen's height.
  const float across = UI::landscape ? UI::innerHeight : UI::width;
  const float along = UI::landscape ? UI::width : UI::innerHeight;
  const float margin = kSideMargin * UI::dpiScale;
  float scale = UI::kPanelUnit * UI::dpiScale;
  if (scale <= 0) return;
  const float w = std::min((across - margin) / scale, kMaxWidthUnits);
  if (panel) panel->sizeDelta = {std::max(w, kMinWidthUnits), panel->sizeDelta.y};
  // Below the minimum the whole panel shrinks, so 745 units fill the width.
  if (w < kMinWidthUnits) scale *= std::max(w, 0.0f) / kMinWidthUnits;
  if (panel) panel->SetLocalEulerAngles({0, 0, rotationNow});
  Ref<GPSInfo> self(this);
  const float room = along - margin;
  Timeout::Set(
      [self, scale, room] {
        if (self) self->Fit(scale, room);
      },
      0);
}

void GPSInfo::Fit(float scale, float room) {
  const float h = panel ? panel->rect().height : 0;
  if (h > 0 && h * scale > room) scale = room / h;
  // A screen with no room at all keeps the last fit.
  if (!(scale > 0)) return;
  if (root_) root_->SetLocalScale({scale, scale, scale});
  if (line) line->SetLocalScale({1, 1 / scale, 1});
  if (mask) mask->transform()->SetLocalScale({1 / scale, 1 / scale, 1 / scale});
  if (panel) panel->anchoredPosition = {0, UI::innerOffset / scale};
}

// ---- buttons ------------------------------------------------------------------------

void GPSButton::OnPress() {
  if (group) group->alpha = kPressedAlpha;
}

void GPSButton::OnRelease() {
  if (group) group->alpha = 1;
}

void GPSButton::OnClick() {
  Ref<GPSInfo> target = gpsInfo;
  UI::IsClick([target] {
    if (target) target->Open(false);
  });
}

void GPSInfoButton::Start() {
  // The mask gives up its tap when the finger wanders.
  if (!group) canDrag = false;
}

void GPSInfoButton::OnPress() {
  if (group) group->alpha = kPressedAlpha;
}

void GPSInfoButton::OnRelease() {
  if (group) group->alpha = 1;
}

void GPSInfoButton::OnClick() {
  if (!parent) return;
  if (group) {
    parent->Confirm();
    return;
  }
  Ref<GPSInfo> target = parent;
  UI::IsClick([target] {
    if (target) target->Close(false);
  });
}

}  // namespace orolume
