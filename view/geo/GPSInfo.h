#pragma once
#include <cmath>
#include <string>
#include <string_view>

#include "frame/ConfirmButton.h"
#include "frame/Window.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace orolume::platform {
class CanvasGroup;
class Image;
class InputField;
class RectTransform;
class Text;
}  // namespace orolume::platform

namespace orolume {

class GPS;
class GPSInfoButton;
class Loading;
class SettingSwitch;

// The custom-location panel: the user types a latitude and a longitude that
// replace the GPS position, with a switch that turns that position on or off.
// It owns the stored keys "custom", "latitude" and "longitude" and the
// statics that the location service and the start-up screen read.
class GPSInfo : public Window {
 public:
  static bool open;
  static bool custom;
  static float defaultLat;
  static float defaultLong;
  // The position in use while `custom` is on; the single-precision defaults,
  // widened, until a position is accepted.
  static double latitude;
  static double longitude;

  // The start-up screen's step of the first map load (0 not started, 1
  // loading, 2 first tile in place), and how to ask it for that load. The
  // start-up layer above sets both as the program starts; without it the load
  // reads as not started.
  static const int* loadMapStep;
  static void (*loadMap)(const platform::Ref<Loading>& loading);

  // Scene references (besides the window's panel, its group, the dim mask and
  // the confirm button's image in buttonBorder).
  platform::Ref<GPS> gps;
  platform::Ref<Loading> loading;
  platform::Ref<platform::RectTransform> line;
  platform::Ref<SettingSwitch> settingSwitch;
  platform::Ref<GPSInfoButton> button;
  platform::Ref<GPSInfoButton> maskButton;
  platform::Ref<platform::InputField> latitudeInput;
  platform::Ref<platform::InputField> longitudeInput;
  platform::Ref<platform::Text> latitudeInputText;
  platform::Ref<platform::Text> longitudeInputText;
  platform::Ref<platform::Image> latitudeInputBackground;
  platform::Ref<platform::Image> longitudeInputBackground;
  platform::Ref<platform::Text> message;
  platform::Ref<platform::Text> latitudeInfo;
  platform::Ref<platform::Text> longitudeInfo;
  platform::Color inputDisabledColor = platform::Color::white();
  platform::Color inputBackgroundDisabledColor = platform::Color::white();

  platform::Color inputEnebledColor = platform::Color::white();
  platform::Color inputBackgroundEnebledColor = platform::Color::white();
  // The clipboard text that last filled the fields.
  std::string lastCopyBuffer;
  // The pending display of the message.
  platform::Coroutine timeout;

  // Layout inputs of the last layout; not a number until the first.
  float dpiScale = NAN;
  float screenWidth_ = NAN;
  float rotation = NAN;
  float innerHeight = NAN;
  float innerOffset = NAN;

  // What a check of the two field texts found.
  struct Checked {
    bool valid = false;
    double latitude = 0;
    double longitude = 0;
    std::string message;  // empty when valid
  };

  void Awake() override;
  void Start() override {}

  void Open(bool autoOn);
  // The argument changes nothing; every caller passes false.
  void Close(bool resetAR);
  void Confirm();
  // The switch's notice that the user toggled it.
  void Switch(bool on);
  // Checks both fields and sets the message, shown 0.1 s later; true when
  // the position may be used.
  bool CheckValue();
  static Checked Check(std::string_view latitudeText, std::string_view longitudeText);
  static double GetValue(std::string_view text, double defaultValue);
  void ResetInfo();
  void UpdateInput();
  void UpdateTween();
  void Resize();

  bool& OpenFlag() override { return open; }
  int BackIndex() const override { return kBackIndex; }
  void OnBack() override { Close(false); }
  void Layout() override { Resize(); }

  static constexpr int kBackIndex = 5;

 private:
  bool SwitchOn() const;
  void FillFromClipboard();
  // The end-of-frame part of the layout, once the content has its height.
  void Fit(float scale, float room);

  // The values of the last check, kept apart from the position in use so
  // that a refused confirm cannot move it.
  Checked checked_;
};

inline bool GPSInfo::open = false;
inline bool GPSInfo::custom = false;
inline float GPSInfo::defaultLat = 23.47009f;
inline float GPSInfo::defaultLong = 120.95732f;
inline double GPSInfo::latitude = static_cast<double>(23.47009f);
inline double GPSInfo::longitude = static_cast<double>(120.95732f);

// The main view's custom-location button; its tap goes through the
// confirmed-tap gate.
class GPSButton : public ConfirmButton {
 public:
  platform::Ref<platform::CanvasGroup> group;
  platform::Ref<GPSInfo> gpsInfo;

  void OnPress() override;
  void OnRelease() override;
  void OnClick() override;
};

// The panel's confirm button (with an alpha group), which acts at once, and
// its dim mask (without), which closes the panel through the confirmed-tap
// gate and gives up its tap when the finger wanders.
class GPSInfoButton : public ConfirmButton {
 public:
  platform::Ref<platform::CanvasGroup> group;
  platform::Ref<GPSInfo> parent;

  void Start() override;
  void OnPress() override;
  void OnRelease() override;
  void OnClick() override;
};

}  // namespace orolume
