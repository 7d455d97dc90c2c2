#include "app/Runner.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>
#include <vector>

#include "app/PhoneActions.h"
#include "app/Report.h"
#include "app/SimulatedWorld.h"
#include "app/Timeline.h"
#include "app/observers/AdjusterObserver.h"
#include "app/observers/AdsObserver.h"
#include "app/observers/FeedbackObserver.h"
#include "app/observers/LogObserver.h"
#include "app/observers/OverlayObserver.h"
#include "app/observers/PanelObserver.h"
#include "app/observers/PeaksObserver.h"
#include "app/observers/PermissionScreenObserver.h"
#include "app/observers/PhoneRecordObserver.h"
#include "app/observers/SelectionObserver.h"
#include "app/observers/SettingsObserver.h"
#include "app/observers/StartupObserver.h"
#include "app/observers/StatusStripObserver.h"
#include "app/observers/TileObserver.h"
#include "app/observers/ToastObserver.h"
#include "app/observers/TrackingBannerObserver.h"
#include "platform/core/engine.h"
#include "platform/core/text.h"
#include "platform/core/time.h"
#include "platform/services/ar.h"
#include "platform/services/location.h"
#include "platform/services/permission.h"
#include "platform/services/settings.h"
#include "scenes/PermissionScene.h"
#include "scenes/Scenes.h"
#include "startup/Advertisement.h"
#include "startup/DebugButton.h"
#include "view/geo/WorldData.h"

namespace orolume::app {
namespace {

constexpr const char* kPermissionKey = "permission";
// The AR service checks itself this long before it reports ready.
constexpr double kArCheckSeconds = 0.3;
constexpr float kVerticalAccuracy = 8;  // metres

// The machine's local date and time, as the phone's wall clock counts it.
double MachineLocalMillis() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return platform::LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                 local.tm_min,         local.tm_sec,      static_cast<int>(millis)}
      .ToMillis();
}

// The phone as the options describe it, before the app boots.
void SetUpDevice(const Options& o, platform::device::Device& device) {
  device.screen.width = o.width;
  device.screen.height = o.height;
  device.screen.dpi = o.dpi;
  device.screen.safeArea =
      o.safeArea.value_or(platform::Rect{0, 0, static_cast<float>(o.width), static_cast<float>(o.height)});
  const std::filesystem::path data = std::filesystem::absolute(o.dataFolder);
  device.app.dataFolder = data.string();
  device.app.picturesFolder = std::filesystem::absolute(o.picturesFolder).string();
  device.screenshots.folder = o.screenshotsFolder.empty() ? (data / "screenshots").string()
                                                          : std::filesystem::absolute(o.screenshotsFolder).string();
  using platform::device::PermissionAnswer;
  device.permissions.Set(platform::Permission::kCamera, o.camera);
  device.permissions.Set(platform::Permission::kFineLocation, o.location);
  device.permissions.Set(platform::Permission::kCoarseLocation, o.coarseOnly ? PermissionAnswer::Granted : o.location);
  // The banner advert's answers.
  if (o.adUnit) Advertisement::adUnitId = *o.adUnit;
  device.ads.userConsents = o.ads != "refuse";
  device.ads.updateFails = o.ads == "error";
  if (o.ads == "fail") device.ads.failures.push_back({0, AdErrorMessage(0)});
  // The phone's location service finds the fix after a short wait.
  device.location.SetFix(static_cast<float>(o.latitude), static_cast<float>(o.longitude), o.altitude, o.accuracy,
                         kVerticalAccuracy);
  device.gallery.permission = o.storage;
  device.wallClockStartMillis = o.clock ? o.clock->ToMillis() : MachineLocalMillis();
  device.location.StartSequence(
      {{platform::LocationServiceStatus::Initializing, o.gpsWait}, {platform::LocationServiceStatus::Running, 0}});
  device.ar.yawOffset = o.arYawOffset;
  device.ar.fieldOfView = o.arFov;
  device.SetPose({o.heading, o.pitch, o.roll});
}

// The developer switch is a folder of a fixed name in the data folder.
std::optional<std::string> MakeDebugFolder(const Options& o) {
  const std::filesystem::path folder = std::filesystem::absolute(o.dataFolder) / DebugButton::kFolder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder)) {
    return "--debug: cannot make the folder " + Printable(folder.string()) + ": " +
           (error ? error.message() : std::string("another file has its name"));
  }
  return std::nullopt;
}

// What the options and the scenario ask of the phone, on its timeline.
void Schedule(const Options& o, PhoneActions& phone) {
  // The AR service checks itself, then is ready, unless a scenario put it in
  // another state meanwhile; the start-up screen switches the session on,
  // and it initialises and tracks.
  phone.device().ar.state = platform::kArCheckingAvailability;
  phone.At(kArCheckSeconds, [](platform::device::Device& d) {
    if (d.ar.state == platform::kArCheckingAvailability) d.ar.state = platform::kArReady;
  });
  for (double t : o.backPresses) {
    phone.NoteIfAway(t, "back key");
    phone.BackKey(t);
  }
  if (o.photoAt) {
    phone.NoteIfAway(*o.photoAt, "press on the photo button");
    phone.PressPhotoButton(*o.photoAt);
  }
  for (const ScenarioEvent& e : o.scenario) {
    const EventSpec& spec = *FindEvent(e.kind);
    if (spec.input) phone.NoteIfAway(e.seconds, spec.input);
    spec.schedule(e, phone);
  }
  if (o.drag) {
    phone.NoteIfAway(o.drag->atSeconds, "drag");
    phone.Drag(o.drag->atSeconds, o.drag->from, o.drag->to, o.drag->seconds);
  }
}

std::vector<std::unique_ptr<Observer>> MakeObservers(const platform::device::Device& device) {
  std::vector<std::unique_ptr<Observer>> observers;
  observers.push_back(std::make_unique<LogObserver>());
  observers.push_back(std::make_unique<PermissionScreenObserver>());
  observers.push_back(std::make_unique<StartupObserver>());
  observers.push_back(std::make_unique<TileObserver>());
  observers.push_back(std::make_unique<PhoneRecordObserver>(device));
  observers.push_back(std::make_unique<OverlayObserver>());
  observers.push_back(std::make_unique<AdsObserver>());
  observers.push_back(std::make_unique<PanelObserver>());
  observers.push_back(std::make_unique<TrackingBannerObserver>());
  observers.push_back(std::make_unique<StatusStripObserver>());
  observers.push_back(std::make_unique<SettingsObserver>());
  observers.push_back(std::make_unique<AdjusterObserver>());
  observers.push_back(std::make_unique<FeedbackObserver>());
  observers.push_back(std::make_unique<ToastObserver>());
  observers.push_back(std::make_unique<SelectionObserver>());
  observers.push_back(std::make_unique<PeaksObserver>());
  return observers;
}

}  // namespace

int Run(const Options& o, std::ostream& out, std::ostream& err) {
  using platform::DoubleText;
  using platform::FloatText;
  platform::device::Device device;
  SetUpDevice(o, device);
  if (o.debug) {
    if (auto error = MakeDebugFolder(o)) {
      err << "orolume: " << *error << "\n";
      return 1;
    }
  }
  if (!o.worldFolder.empty()) SetWorldFolder(std::filesystem::absolute(o.worldFolder).string());
  out << "Orolume on a simulated phone: " << o.width << " x " << o.height << " px, " << FloatText(o.dpi) << " dpi\n";
  out << "world: " << Printable(WorldFolder()) << "\n";
  // The phone's camera sees the world itself, not what the app has loaded.
  SimulatedWorld::HandTo(device);

  scenes::RegisterAll();
  platform::Engine engine(device);
  engine.Boot(scenes::kFirstScene);
  // A returning user's phone remembers that both permissions were given
  // once; a new user's has never answered. Written after the store opened
  // with the boot, and read when the screen starts, in the first frame.
  if (o.newUser) {
    platform::PlayerPrefs::DeleteKey(kPermissionKey);
  } else {
    platform::PlayerPrefs::SetInt(kPermissionKey, 1);
  }
  platform::PlayerPrefs::Save();
  if (!platform::PlayerPrefs::IsPersistent()) {
    err << "orolume: " << Printable(platform::PlayerPrefs::LastError()) << "; settings are kept for this run only\n";
  }

  Timeline timeline(out, o.verbose);
  PhoneActions phone(device, timeline, o.width);
  Schedule(o, phone);
  out << "position " << DoubleText(o.latitude) << " N, " << DoubleText(o.longitude) << " E, altitude "
      << FloatText(o.altitude) << " m; camera heading " << FloatText(o.heading) << "°, pitch " << FloatText(o.pitch)
      << "°, roll " << FloatText(o.roll) << "°; AR yaw offset " << FloatText(o.arYawOffset) << "°\n";

  AppView app{device, timeline, o};
  const std::vector<std::unique_ptr<Observer>> observers = MakeObservers(device);
  const std::int64_t until = platform::Time::nanos() + static_cast<std::int64_t>(o.seconds.value_or(0) * 1e9);
  for (int frame = 0; o.seconds ? platform::Time::nanos() < until : frame < o.frames; ++frame) {
    engine.Frame();
    for (const auto& observer : observers) observer->Check(app);
    // A quit app runs no more frames, and its time stands still.
    if (engine.hasQuit()) {
      timeline.Line() << "the app quits; the run ends here\n";
      break;
    }
  }

  const int labels = PrintReport(app, out, o.verbose);
  if (o.verbose) PrintMetrics(out);
  // A run that never got past the permission screen has no catalogue to miss.
  int code = !app.map || app.catalogued ? 0 : 1;
  if (!o.screenshot.empty()) {
    if (auto error = WriteScreenshot(o.screenshot)) {
      err << "orolume: " << Printable(*error) << "\n";
      code = 1;
    } else {
      out << "screenshot: " << Printable(std::filesystem::absolute(o.screenshot).string()) << "\n";
    }
  }
  // Errors logged after the last frame's observers ran.
  for (const auto& observer : observers) observer->Check(app);
  const std::size_t photos = device.gallery.saved.size();
  out << "summary: the app "
      << (engine.hasQuit() ? "quit" : device.app.inBackground ? "is in the background" : "is in front") << "; "
      << labels << (labels == 1 ? " label" : " labels") << " inside the screen; " << photos
      << (photos == 1 ? " photo" : " photos") << " saved; exit code " << code << "\n";
  return code;
}

}  // namespace orolume::app
