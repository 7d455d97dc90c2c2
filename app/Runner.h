#pragma once
// The desktop runner: reads the device options, boots the app on the
// simulated device, runs frames and prints what the app computed.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/Device.h"
#include "platform/ui/rect.h"

namespace orolume::app {

struct Drag {
  platform::Vector2 from;
  platform::Vector2 to;
  double atSeconds = 0;
  double seconds = 0;
};

// One timed event of a scenario file.
struct ScenarioEvent {
  double seconds = 0;
  // ar, back, tap, drag, gps, fix, photo, pose, noise, focus, clipboard, type, key, press, peak, slide,
  // permission, return, tracking, fps, fingers, ads
  std::string kind;
  std::vector<double> args;  // numbers in the order the event takes them
  bool on = true;            // for "gps on|off" and "focus on|off"
  std::string text;          // for clipboard, type, key and press; the permission's name
};

// Reads a scenario file: one event a line, "#" starts a comment. Returns an
// error text naming the file and line for a bad one; taps and drags must lie
// on a screen of the given size.
std::optional<std::string> ReadScenario(const std::string& path, std::vector<ScenarioEvent>& events, int screenWidth,
                                        int screenHeight);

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
  bool newUser = false;
  // The ads' answers: allow (consent given, the banner fills), refuse
  // (consent refused), error (the consent update fails) or fail (the first
  // banner load fails, the retry fills); and the banner's ad unit.
  std::string ads = "allow";
  std::optional<std::string> adUnit;  // the app's own default when not given
  bool help = false;
};

// Parses the command line. Returns an error text for bad options.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& options);
std::string Usage();

// Text from files and the app made safe for a terminal: control characters
// (C0, DEL, C1) dropped, bytes that are not UTF-8 shown as U+FFFD.
std::string Printable(std::string_view text);
// Text quoted in a message: printable, and cut to its first 40 characters.
std::string Quoted(std::string_view text);

// Runs the app as the options describe; returns the exit code.
int Run(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace orolume::app
