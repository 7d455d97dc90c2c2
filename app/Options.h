#pragma once
// The runner's command line: the device, the position, the touches and the
// run, each checked before the run starts.
#include <optional>
#include <string>
#include <vector>

#include "app/Scenario.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/device/Device.h"
#include "platform/ui/rect.h"

namespace orolume::app {

struct Drag {
  platform::Vector2 from;
  platform::Vector2 to;
  double atSeconds = 0;
  double seconds = 0;
};

struct Options {
  int width = 1080;
  int height = 2340;
  float dpi = 440.0f;
  std::optional<platform::Rect> safeArea;  // the whole screen when not given
  int frames = 480;  // long enough for the photo's shutter to fade and the banner advert to show
  std::optional<double> seconds;           // overrides frames when given
  std::string dataFolder = "out/data";
  std::string worldFolder;                 // the generated default world when empty
  // The viewer's position: the app's default custom position unless given.
  double latitude = 23.47009;
  double longitude = 120.95732;
  float altitude = 0;
  float accuracy = 5;  // metres, the fix's horizontal accuracy
  double gpsWait = 1;
  float heading = 0;
  float pitch = 0;
  float roll = 0;
  float arYawOffset = 0;
  float arFov = 60;  // degrees, vertical
  std::optional<Drag> drag;
  std::vector<double> backPresses;  // seconds
  std::vector<ScenarioEvent> scenario;
  std::string screenshot;  // a PNG of the last frame's screen, when given
  std::string picturesFolder = "out/pictures";  // the phone's shared pictures folder
  // The developer overlay's screenshots; empty: "screenshots" in the data folder.
  std::string screenshotsFolder;
  bool debug = false;  // makes the "debug" folder in the data folder, which enables the overlay
  // The photo button tapped at this time: after the start-up screen has faded
  // out, since until then it takes the touches.
  std::optional<double> photoAt = 3.0;
  // The runtime permissions as the user has left them, and whether the app
  // runs for the first time (its permission screen waits for a tap) rather
  // than for a returning user (the screen checks at once, hidden).
  platform::device::PermissionAnswer camera = platform::device::PermissionAnswer::Granted;
  platform::device::PermissionAnswer location = platform::device::PermissionAnswer::Granted;
  bool coarseOnly = false;  // the user allowed approximate location only
  // The gallery's answer to a save: 0 denied, 1 granted, 2 should ask.
  int storage = 1;
  bool newUser = false;
  // The ads' answers: allow (consent given, the banner fills), refuse
  // (consent refused), error (the consent update fails) or fail (the first
  // banner load fails, the retry fills); and the banner's ad unit.
  std::string ads = "allow";
  std::optional<std::string> adUnit;  // the app's own default when not given
  // The phone's clock at the start, local time; the machine's when not given.
  std::optional<platform::LocalDateTime> clock;
  bool verbose = false;  // adds frame numbers and the developer's figures
  bool help = false;
};

// Parses the command line. Returns an error text for bad options.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& options);
std::string Usage();

}  // namespace orolume::app
