#pragma once
// A phone that boots the real main scene: its location service finds the fix
// after half a second, and its AR service checks itself and is ready at
// 0.3 s, so that the start-up road runs through to the main view. Tests and
// benchmarks share it; it needs no test framework. The runner sets up its
// phone from its options and boots through the permission screen, so it keeps
// its own boot.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/device/Device.h"
#include "platform/services/ar.h"
#include "platform/services/location.h"
#include "scenes/Scenes.h"

namespace orolume::testing {

// What one phone has that another has not.
struct MainPhone {
  int width = 1080, height = 2340;  // pixels
  float dpi = 440;
  float bottomInset = 0;  // pixels of the screen's bottom edge outside the safe area
  // The default custom position, on a summit.
  float latitude = 23.47009f, longitude = 120.95732f;
  std::optional<float> heading;  // the AR camera's yaw in degrees; none: the device's own
  std::string picturesFolder;    // empty: none, saves fail
  // Further answers of the phone, set after the ones above.
  std::function<void(platform::device::Device&)> more;
};

class MainView {
 public:
  static constexpr double kArCheckSeconds = 0.3;
  static constexpr double kGpsWaitSeconds = 0.5;
  static constexpr float kFixAccuracyMeters = 5, kVerticalAccuracyMeters = 8;
  static constexpr double kStartSeconds = 3;

  // The device is set before an engine starts on it, as on the phone.
  static platform::device::Device& SetUp(platform::device::Device& d, const MainPhone& phone) {
    const auto w = static_cast<float>(phone.width), h = static_cast<float>(phone.height);
    d.screen = {phone.width, phone.height, phone.dpi, platform::Rect{0, phone.bottomInset, w, h - phone.bottomInset}};
    d.app.picturesFolder = phone.picturesFolder;
    d.location.SetFix(phone.latitude, phone.longitude, 0, kFixAccuracyMeters, kVerticalAccuracyMeters);
    d.location.StartSequence({{platform::LocationServiceStatus::Initializing, kGpsWaitSeconds},
                              {platform::LocationServiceStatus::Running, 0}});
    if (phone.heading) d.ar.cameraRotation = platform::Quaternion::Euler(0, *phone.heading, 0);
    d.ar.state = platform::kArCheckingAvailability;
    d.At(kArCheckSeconds, [](platform::device::Device& dev) { dev.ar.state = platform::kArReady; });
    if (phone.more) phone.more(d);
    scenes::RegisterAll();
    return d;
  }

  explicit MainView(const MainPhone& phone = {}) : engine(SetUp(device, phone)) {}
  MainView(const MainView&) = delete;
  MainView& operator=(const MainView&) = delete;

  void Boot() { engine.Boot("Map"); }
  // Boots and runs `seconds` of frames; three see the start-up screen closed.
  void Start(double seconds = kStartSeconds) {
    Boot();
    engine.Advance(seconds);
  }

  platform::device::Device device;
  platform::Engine engine;
};

}  // namespace orolume::testing
