#include "app/Runner.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <system_error>

#include "app/Alignment.h"
#include "app/SimulatedWorld.h"
#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/device/Device.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/services/permission.h"
#include "startup/Advertisement.h"
#include "platform/services/settings.h"
#include "platform/core/text.h"
#include "platform/core/time.h"
#include "platform/core/utf8.h"
#include "scenes/Permission.h"
#include "scenes/Scenes.h"
#include "scenes/WorldData.h"
#include "view/geo/Map.h"
#include "platform/services/ar.h"
#include "platform/render/image_io.h"
#include "platform/ui/ui_draw.h"
#include "platform/services/location.h"
#include "platform/render/render.h"
#include "platform/ui/rect_transform.h"
#include "startup/About.h"
#include "startup/CameraPermission.h"
#include "startup/CheckPermission.h"
#include "startup/DebugButton.h"
#include "startup/Loading.h"
#include "startup/Tracking.h"
#include "startup/TrackingInfo.h"
#include "view/control/TakePicture.h"
#include "platform/ui/ui_text.h"
#include "view/control/Compass.h"
#include "view/geo/GPSInfo.h"
#include "view/geo/OutOfRange.h"
#include "view/peaks/Detail.h"
#include "view/control/CompassBar.h"
#include "view/control/Controller.h"
#include "view/control/FOVSlider.h"
#include "view/control/HeightBar.h"
#include "view/control/InfoPanel.h"
#include "view/control/HorizontalSlider.h"
#include "view/control/Locking.h"
#include "view/control/RollBar.h"
#include "view/control/VisibilitySlider.h"
#include "view/geo/GPS.h"
#include "view/geo/LoadingTerrain.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PeakPoint.h"
#include "view/peaks/PresentPeak.h"

namespace orolume::app {
namespace {

// Screens of real phones and tablets, held either way; the largest would
// otherwise cost gigabytes of frame buffers.
constexpr int kMinScreenSide = 100;
constexpr int kMaxScreenSide = 8192;
constexpr long long kMaxScreenPixels = 40'000'000;
constexpr int kMaxFrames = 10'000'000;
// The latest time an option or an event may name: a day of game time.
constexpr double kMaxSeconds = 86400;
// The longest drag; each of its frames is a timed move.
constexpr double kMaxDragSeconds = 600;
constexpr double kMaxNoiseDegrees = 45;
constexpr double kMinFov = 20, kMaxFov = 120;  // degrees: the cameras phones carry
constexpr std::size_t kMaxScenarioText = 1000;
constexpr double kMaxPeakId = 1e6;
constexpr int kFramesPerSecond = 60;
constexpr int kMinFramesPerSecond = 1;
constexpr double kMinAltitude = -1000;  // metres
constexpr double kMaxAltitude = 10000;  // metres
// Far more than a day of events; larger files are no scenario.
constexpr std::uintmax_t kMaxScenarioBytes = 4u << 20;
constexpr std::size_t kQuotedCharacters = 40;
// The photo button's press has a finger of its own, so that it never lifts
// a scripted drag's finger.
constexpr int kPhotoFinger = 1;
// A touch of several fingers uses ids of its own from here on, so that it
// lifts neither a tap's nor the photo button's finger.
constexpr int kFirstExtraFinger = 10;
constexpr int kMaxFingers = 10;
constexpr float kFingerSpacing = 40;  // pixels between neighbouring fingers
constexpr const char* kPermissionKey = "permission";

bool ParseInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool ParseDouble(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool Within(double v, double lo, double hi) { return v >= lo && v <= hi; }

// Whether a touch point lies on the screen, edges included.
bool OnScreen(double x, double y, int width, int height) { return Within(x, 0, width) && Within(y, 0, height); }

std::string ScreenBounds(int width, int height) {
  return "X from 0 to " + std::to_string(width) + " and Y from 0 to " + std::to_string(height);
}

}  // namespace

namespace {

// The permissions a scenario or option names, by the platform's names.
const char* PermissionNamed(const std::string& name) {
  if (name == "camera") return platform::Permission::kCamera;
  if (name == "location") return platform::Permission::kFineLocation;
  if (name == "coarse") return platform::Permission::kCoarseLocation;
  return nullptr;
}

std::optional<platform::device::PermissionAnswer> AnswerNamed(const std::string& name) {
  using platform::device::PermissionAnswer;
  if (name == "granted") return PermissionAnswer::Granted;
  if (name == "denied") return PermissionAnswer::Denied;
  if (name == "ask") return PermissionAnswer::ShouldAsk;
  if (name == "never") return PermissionAnswer::DeniedForGood;
  return std::nullopt;
}

// Why the AR session stops tracking: the platform's reason numbers.
std::optional<int> ReasonNamed(const std::string& name) {
  if (name == "light") return 3;
  if (name == "features") return 4;
  if (name == "motion") return 5;
  int n = 0;
  if (ParseInt(name, n) && n >= 1 && n <= 7) return n;
  return std::nullopt;
}

// What the ads' answers mean on the phone.
bool AdsAnswerNamed(const std::string& name) {
  return name == "allow" || name == "refuse" || name == "error" || name == "fail";
}

// The ad network's texts for its error codes.
std::string AdErrorMessage(int code) {
  switch (code) {
    case 0:
      return "Internal error";
    case 1:
      return "Invalid request";
    case 2:
      return "Network error";
    case 3:
      return "No fill";
    default:
      return "Error " + std::to_string(code);
  }
}

// An ad unit identifier: letters, digits and "-_.:/~", at most 200 of them;
// empty for no banner.
bool ValidAdUnit(const std::string& id) {
  constexpr std::size_t kMaxAdUnit = 200;
  if (id.size() > kMaxAdUnit) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_.:/~").find(c) != std::string_view::npos;
  });
}

}  // namespace

std::string Printable(std::string_view text) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t c = platform::NextCodepoint(text, i);
    const bool control = c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
    if (c == platform::kReplacementCharacter) {
      shown += kReplacement;
    } else if (!control) {
      shown.append(text.substr(start, i - start));
    }
  }
  return shown;
}

std::string Quoted(std::string_view text) {
  const std::string shown = Printable(text);
  std::size_t end = 0;
  for (std::size_t characters = 0; end < shown.size() && characters < kQuotedCharacters; ++characters) {
    platform::NextCodepoint(shown, end);
  }
  return "'" + shown.substr(0, end) + (end < shown.size() ? "…'" : "'");
}

std::optional<std::string> ReadScenario(const std::string& path, std::vector<ScenarioEvent>& events, int screenWidth,
                                        int screenHeight) {
  namespace fs = std::filesystem;
  const std::string file = "--scenario: " + Printable(path) + ": ";
  // A folder or a device opens as a stream too, and reads as nothing or
  // without end.
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error) return file + "cannot be opened: " + error.message();
  if (fs::is_directory(status)) return file + "is a folder, not a scenario file";
  if (!fs::is_regular_file(status)) return file + "is not a regular file";
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) return file + "cannot be read: " + error.message();
  if (size > kMaxScenarioBytes) return file + "is larger than 4 MiB";
  std::ifstream in(path, std::ios::binary);
  if (!in) return file + "cannot be opened";
  // The cap holds while reading too, in case the file grew meanwhile.
  std::string text;
  std::array<char, 64 * 1024> chunk;
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScenarioBytes) return file + "is larger than 4 MiB";
  }
  if (in.bad()) return file + "cannot be read";

  struct Shape {
    const char* kind;
    std::size_t numbers;
  };
  static const Shape kShapes[] = {{"ar", 1},    {"back", 0},      {"tap", 2},  {"drag", 5},  {"gps", 0},
                                  {"fix", 3},   {"photo", 0},     {"pose", 3}, {"noise", 1}, {"focus", 0},
                                  {"clipboard", 0}, {"type", 0}, {"key", 0},  {"press", 0}, {"peak", 1},
                                  {"slide", 3},     {"permission", 0}, {"return", 0}, {"tracking", 0},
                                  {"fps", 1},       {"fingers", 4},   {"ads", 0}};
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  std::vector<ScenarioEvent> read;
  while (std::getline(lines, line)) {
    ++number;
    const std::string where = Printable(path) + ":" + std::to_string(number) + ": ";
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::stringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    ScenarioEvent e;
    if (!ParseDouble(w[0], e.seconds) || !Within(e.seconds, 0, kMaxSeconds)) {
      return where + "a line starts with its time in seconds from 0 to 86400, got " + Quoted(w[0]);
    }
    if (w.size() < 2) return where + "the event is missing";
    e.kind = w[1];
    const auto shape = std::find_if(std::begin(kShapes), std::end(kShapes), [&](const Shape& x) { return e.kind == x.kind; });
    if (shape == std::end(kShapes)) return where + "unknown event " + Quoted(e.kind);
    std::size_t first = 2;
    if (e.kind == "clipboard" || e.kind == "type") {
      // The rest of the line after one space, as typed or copied.
      std::size_t at = line.find(w[1], line.find(w[0]) + w[0].size()) + w[1].size();
      if (at < line.size()) ++at;
      e.text = line.substr(std::min(at, line.size()));
      if (e.kind == "type" && e.text.empty()) return where + "type takes the text to type";
      if (e.text.size() > kMaxScenarioText) return where + e.kind + " takes at most 1000 bytes of text";
      read.push_back(std::move(e));
      continue;
    }
    if (e.kind == "key") {
      if (w.size() != 3 || (w[2] != "enter" && w[2] != "backspace")) return where + "key takes enter or backspace";
      e.text = w[2];
      read.push_back(std::move(e));
      continue;
    }
    if (e.kind == "permission") {
      if (w.size() != 4 || !PermissionNamed(w[2]) || !AnswerNamed(w[3])) {
        return where + "permission takes camera, location or coarse, then granted, denied, ask or never";
      }
      e.text = PermissionNamed(w[2]);
      e.args.push_back(static_cast<double>(*AnswerNamed(w[3])));
      read.push_back(std::move(e));
      continue;
    }
    if (e.kind == "tracking") {
      const std::optional<int> reason = w.size() == 4 && w[2] == "lost" ? ReasonNamed(w[3]) : std::nullopt;
      if (!(w.size() == 3 && w[2] == "ok") && !reason) {
        return where + "tracking takes ok, or lost and a reason: light, features, motion or a number from 1 to 7";
      }
      e.args.push_back(reason.value_or(0));
      read.push_back(std::move(e));
      continue;
    }
    if (e.kind == "ads") {
      // The user's consent, a failing update or load, or the SDK's own refresh.
      const bool answer = w.size() == 3 && (AdsAnswerNamed(w[2]) || w[2] == "refresh");
      int code = 0;
      const bool failWithCode = w.size() == 4 && w[2] == "fail" && ParseInt(w[3], code) && code >= 0 && code <= 99;
      if (!answer && !failWithCode) {
        return where + "ads takes allow, refuse, error, fail (optionally with an error code from 0 to 99) or refresh";
      }
      e.text = w[2];
      e.args.push_back(code);
      read.push_back(std::move(e));
      continue;
    }
    if (e.kind == "press") {
      if (w.size() != 3) return where + "press takes the name of the object to tap";
      e.text = w[2];
      read.push_back(std::move(e));
      continue;
    }
    if (e.kind == "slide") {
      // The object's name, then the numbers.
      if (w.size() < 3) return where + "slide takes the name of the object, DX, DY and S";
      e.text = w[2];
      first = 3;
    }
    if (e.kind == "gps" || e.kind == "focus") {
      if (w.size() != 3 || (w[2] != "on" && w[2] != "off")) return where + e.kind + " takes on or off";
      e.on = w[2] == "on";
      first = 3;
    }
    if (w.size() - first != shape->numbers) {
      return where + e.kind + " takes " + std::to_string(shape->numbers) + (shape->numbers == 1 ? " number" : " numbers");
    }
    for (std::size_t i = first; i < w.size(); ++i) {
      double v = 0;
      if (!ParseDouble(w[i], v)) return where + "not a number: " + Quoted(w[i]);
      e.args.push_back(v);
    }
    const std::vector<double>& a = e.args;
    if (e.kind == "peak" && (a[0] < 0 || a[0] > kMaxPeakId || a[0] != std::floor(a[0]))) {
      return where + "a peak is named by its whole-number id";
    }
    if (e.kind == "ar" && (a[0] < 0 || a[0] > 7 || a[0] != std::floor(a[0]))) {
      return where + "an AR state is a whole number from 0 to 7";
    }
    // Events that could not take effect on the phone are refused, not dropped.
    if (e.kind == "tap" && !OnScreen(a[0], a[1], screenWidth, screenHeight)) {
      return where + "a tap lies on the screen, " + ScreenBounds(screenWidth, screenHeight);
    }
    if (e.kind == "slide") {
      if (!Within(a[0], -kMaxScreenSide, kMaxScreenSide) || !Within(a[1], -kMaxScreenSide, kMaxScreenSide)) {
        return where + "a slide moves at most 8192 px each way";
      }
      if (a[2] <= 0 || a[2] > kMaxDragSeconds) return where + "a slide lasts more than 0 s and at most 600 s";
    }
    if (e.kind == "drag") {
      if (!OnScreen(a[0], a[1], screenWidth, screenHeight) || !OnScreen(a[2], a[3], screenWidth, screenHeight)) {
        return where + "a drag lies on the screen, " + ScreenBounds(screenWidth, screenHeight);
      }
      if (a[4] <= 0 || a[4] > kMaxDragSeconds) return where + "a drag lasts more than 0 s and at most 600 s";
    }
    if (e.kind == "pose") {
      if (!Within(a[0], -360, 360) || !Within(a[1], -360, 360) || !Within(a[2], -360, 360)) {
        return where + "a pose's heading, pitch and roll are from -360 to 360 degrees";
      }
    }
    if (e.kind == "fingers") {
      if (a[0] < 1 || a[0] > kMaxFingers || a[0] != std::floor(a[0])) {
        return where + "fingers takes a whole number of fingers from 1 to 10, then X Y S";
      }
      if (!OnScreen(a[1], a[2], screenWidth, screenHeight)) {
        return where + "a touch lies on the screen, " + ScreenBounds(screenWidth, screenHeight);
      }
      if (a[3] <= 0 || a[3] > kMaxDragSeconds) return where + "a touch lasts more than 0 s and at most 600 s";
    }
    if (e.kind == "fps" && !Within(a[0], kMinFramesPerSecond, kFramesPerSecond)) {
      return where + "fps takes frames per second from 1 to 60";
    }
    if (e.kind == "noise" && !Within(a[0], 0, kMaxNoiseDegrees)) {
      return where + "the compass noise is from 0 to 45 degrees";
    }
    if (e.kind == "fix") {
      if (!Within(a[0], -90, 90)) return where + "a fix's latitude is from -90 to 90 degrees";
      if (!Within(a[1], -180, 180)) return where + "a fix's longitude is from -180 to 180 degrees";
      if (!Within(a[2], kMinAltitude, kMaxAltitude)) return where + "a fix's altitude is from -1000 to 10000 m";
    }
    read.push_back(std::move(e));
  }
  if (lines.bad()) return file + "cannot be read";
  events.insert(events.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  return std::nullopt;
}

std::string Usage() {
  return "usage: orolume [options]\n"
         "Runs Orolume on a simulated phone and prints what the app computed.\n"
         "\n"
         "device:\n"
         "  --width PX          screen width in pixels, 100 to 8192 (default 1080)\n"
         "  --height PX         screen height in pixels, 100 to 8192 (default 2340); at most 40 megapixels in all\n"
         "  --dpi DPI           screen density in dots per inch; 0 = not reported (default 440)\n"
         "  --safe-area X,Y,W,H safe area in pixels, origin bottom-left (default: the whole screen)\n"
         "  --data DIR          the app's data folder, where its settings are kept (default out/data)\n"
         "  --camera ANSWER     the camera permission: granted, denied, ask (the user wants an explanation)\n"
         "                      or never (denied for good, no dialog) (default granted)\n"
         "  --location ANSWER   the precise location permission, as --camera, or coarse (approximate only)\n"
         "                      (default granted)\n"
         "  --new-user          the app's first run: the permission screen waits for a tap; otherwise the\n"
         "                      phone remembers both permissions given once and the screen checks, hidden\n"
         "  --ads ANSWER        the banner advert: allow (consent given, the banner loads), refuse (consent\n"
         "                      refused: no ad is requested), error (the consent update fails) or fail (the\n"
         "                      first load fails, the retry 60 s later loads) (default allow)\n"
         "  --ad-unit ID        the banner's ad unit: letters, digits and -_.:/~, at most 200; empty for no\n"
         "                      banner (default " + Advertisement::adUnitId + ")\n"
         "position:\n"
         "  --lat DEG           latitude, north positive, -90 to 90 (default 23.47009)\n"
         "  --lon DEG           longitude, east positive, -180 to 180 (default 120.95732)\n"
         "  --alt M             altitude from the location service in metres, -1000 to 10000 (default 0)\n"
         "  --gps-wait S        seconds the location service takes to find the fix, 0 to 600; 0 = at once\n"
         "                      (default 1)\n"
         "camera and touch:\n"
         "  --heading DEG       where the phone's camera points, clockwise from north (default 0)\n"
         "  --pitch DEG         camera pitch, positive looks down; 90 lies the phone flat (default 0)\n"
         "  --roll DEG          the phone's turn about the camera's axis, counter-clockwise as the user sees\n"
         "                      it: 0 portrait, 90 and 270 landscape, 180 upside down (default 0)\n"
         "  --ar-yaw-offset DEG how far the AR session's start direction lies from north: the AR camera's\n"
         "                      yaw is the heading less this (default 0)\n"
         "  --ar-fov DEG        the phone camera's vertical field of view, 20 to 120 (default 60)\n"
         "  --drag X1,Y1,X2,Y2,T,S  a one-finger drag in pixels from the bottom-left, on the screen, starting\n"
         "                      at T s (0 to 86400) and lasting S s (above 0, at most 600)\n"
         "  --back T            the back key released at T s, 0 to 86400 (may be given more than once)\n"
         "  --screenshot FILE   write the screen of the last frame as a PNG; its folder must exist\n"
         "  --photo T           tap the photo button at T s, 0 to 86400 (default 3); \"none\" for no photo\n"
         "  --pictures DIR      the phone's pictures folder; photos go to its album Orolume (default out/pictures)\n"
         "  --debug             make the folder \"debug\" in the data folder: the developer overlay is there,\n"
         "                      shown and hidden by a touch of three or more fingers\n"
         "  --screenshots DIR   where the developer overlay's screenshots go, as PNG files (default: the\n"
         "                      folder \"screenshots\" in the data folder)\n"
         "  --scenario FILE     timed events, one a line (at most 4 MiB): \"T ar STATE\", \"T back\",\n"
         "                      \"T tap X Y\", \"T drag X1 Y1 X2 Y2 S\", \"T gps on|off\", \"T fix LAT LON ALT\",\n"
         "                      \"T photo\" (a tap on the photo button), \"T pose HEADING PITCH ROLL\",\n"
         "                      \"T noise DEG\" (the compass wavers by up to DEG, 0 to 45, each frame),\n"
         "                      \"T focus on|off\" (the app regains or loses focus), \"T return\" (back from\n"
         "                      another page), \"T permission camera|location|coarse ANSWER\", \"T tracking ok\",\n"
         "                      \"T tracking lost light|features|motion|N\", \"T fps N\" (the phone draws at\n"
         "                      most N frames a second, 1 to 60), \"T fingers N X Y S\" (N fingers, 1 to 10,\n"
         "                      down at once in a row about X Y and lifted S s later), \"T ads\n"
         "                      allow|refuse\" (the user gives or withdraws consent), \"T ads error\" (the\n"
         "                      next consent update fails), \"T ads fail [CODE]\" (the next load fails,\n"
         "                      code 0 by default), \"T ads refresh\" (the SDK reloads the banner by\n"
         "                      itself); \"#\" starts a comment. Times, drag lengths and fixes are\n"
         "                      bounded as the options above; taps, drags and touches lie on the screen\n"
         "world:\n"
         "  --world DIR         folder of the terrain tiles and the peak catalogue (default: the generated world)\n"
         "run:\n"
         "  --frames N          frames to run at 60 per second (default 480)\n"
         "  --seconds S         seconds of game time to run, 0 to 86400, in place of --frames\n"
         "  --help              this text\n"
         "\n"
         "Bad options exit with code 2; a run whose catalogue does not load or whose screenshot cannot be\n"
         "written exits with code 1.\n";
}

namespace {

// A file the run writes at its end, checked before the run starts.
std::optional<std::string> CheckOutputFile(const std::string& option, const std::string& path) {
  namespace fs = std::filesystem;
  const std::string file = option + ": " + Printable(path) + ": ";
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  if (error) return file + error.message();
  if (fs::is_directory(absolute, error)) return file + "is a folder; give a file name";
  const fs::path folder = absolute.parent_path();
  const std::string shownFolder = Printable(folder.string());
  if (!fs::exists(folder, error)) return file + "its folder " + shownFolder + " does not exist";
  if (!fs::is_directory(folder, error)) return file + shownFolder + " is not a folder";
  if (access(folder.c_str(), W_OK | X_OK) != 0) return file + "its folder " + shownFolder + " is not writable";
  if (fs::exists(absolute, error) && access(absolute.c_str(), W_OK) != 0) return file + "is not writable";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& o) {
  std::vector<std::string> scenarios;  // read once the screen's size is known
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--help" || name == "-h") {
      o.help = true;
      continue;
    }
    if (name == "--new-user") {
      o.newUser = true;
      continue;
    }
    if (name == "--debug") {
      o.debug = true;
      continue;
    }
    static const char* const kWithValue[] = {"--width",  "--height", "--dpi", "--safe-area", "--frames", "--seconds",
                                             "--data",   "--world",  "--lat", "--lon",       "--alt",
                                             "--gps-wait", "--heading", "--pitch", "--roll", "--ar-yaw-offset", "--ar-fov", "--drag", "--back", "--scenario", "--screenshot", "--photo", "--pictures", "--screenshots",
                                             "--camera", "--location", "--ads", "--ad-unit"};
    if (std::find(std::begin(kWithValue), std::end(kWithValue), name) == std::end(kWithValue)) {
      return "unknown option " + Quoted(name) + " (see --help)";
    }
    if (i + 1 >= args.size()) return name + " needs a value";
    const std::string& v = args[++i];
    if (name == "--width" || name == "--height") {
      int px = 0;
      if (!ParseInt(v, px) || px < kMinScreenSide || px > kMaxScreenSide) {
        return name + " needs a whole number of pixels from " + std::to_string(kMinScreenSide) + " to " +
               std::to_string(kMaxScreenSide) + ", got " + Quoted(v);
      }
      (name == "--width" ? o.width : o.height) = px;
    } else if (name == "--dpi") {
      double dpi = 0;
      if (!ParseDouble(v, dpi) || dpi < 0 || dpi > 10000) return "--dpi needs a number from 0 to 10000, got " + Quoted(v);
      o.dpi = static_cast<float>(dpi);
    } else if (name == "--safe-area") {
      double part[4];
      std::stringstream in(v);
      std::string item;
      int count = 0;
      while (std::getline(in, item, ',')) {
        if (count == 4 || !ParseDouble(item, part[count])) return "--safe-area needs X,Y,W,H in pixels, got " + Quoted(v);
        ++count;
      }
      if (count != 4 || part[0] < 0 || part[1] < 0 || part[2] <= 0 || part[3] <= 0 || part[0] > kMaxScreenSide ||
          part[1] > kMaxScreenSide || part[2] > kMaxScreenSide || part[3] > kMaxScreenSide) {
        return "--safe-area needs X,Y,W,H in pixels, with W and H above 0, got " + Quoted(v);
      }
      o.safeArea = platform::Rect{static_cast<float>(part[0]), static_cast<float>(part[1]), static_cast<float>(part[2]),
                                  static_cast<float>(part[3])};
    } else if (name == "--frames") {
      int n = 0;
      if (!ParseInt(v, n) || n < 0 || n > kMaxFrames) return "--frames needs a whole number from 0 to 10000000, got " + Quoted(v);
      o.frames = n;
    } else if (name == "--seconds") {
      double s = 0;
      if (!ParseDouble(v, s) || !Within(s, 0, kMaxSeconds)) {
        return "--seconds needs a number from 0 to 86400, got " + Quoted(v);
      }
      o.seconds = s;
    } else if (name == "--data" || name == "--world") {
      if (v.empty()) return name + " needs a folder";
      (name == "--data" ? o.dataFolder : o.worldFolder) = v;
    } else if (name == "--lat" || name == "--lon") {
      const int limit = name == "--lat" ? 90 : 180;
      double deg = 0;
      if (!ParseDouble(v, deg) || !Within(deg, -limit, limit)) {
        return name + " needs degrees from " + std::to_string(-limit) + " to " + std::to_string(limit) + ", got " +
               Quoted(v);
      }
      (name == "--lat" ? o.latitude : o.longitude) = deg;
    } else if (name == "--photo") {
      double t = 0;
      if (v == "none") {
        o.photoAt.reset();
      } else if (!ParseDouble(v, t) || !Within(t, 0, kMaxSeconds)) {
        return "--photo needs seconds from 0 to 86400 or none, got " + Quoted(v);
      } else {
        o.photoAt = t;
      }
    } else if (name == "--pictures") {
      if (v.empty()) return "--pictures needs a folder";
      o.picturesFolder = v;
    } else if (name == "--screenshots") {
      if (v.empty()) return "--screenshots needs a folder";
      std::error_code error;
      const std::filesystem::file_status status = std::filesystem::status(v, error);
      if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
        return "--screenshots: " + Printable(v) + ": is not a folder";
      }
      o.screenshotsFolder = v;
    } else if (name == "--screenshot") {
      if (v.empty()) return "--screenshot needs a file name";
      // Refused now rather than after the whole run.
      if (auto error = CheckOutputFile(name, v)) return *error;
      o.screenshot = v;
    } else if (name == "--scenario") {
      scenarios.push_back(v);
    } else if (name == "--back") {
      double t = 0;
      if (!ParseDouble(v, t) || !Within(t, 0, kMaxSeconds)) {
        return "--back needs seconds from 0 to 86400, got " + Quoted(v);
      }
      o.backPresses.push_back(t);
    } else if (name == "--gps-wait") {
      double w = 0;
      if (!ParseDouble(v, w) || !Within(w, 0, 600)) return "--gps-wait needs seconds from 0 to 600, got " + Quoted(v);
      o.gpsWait = w;
    } else if (name == "--heading" || name == "--pitch" || name == "--roll" || name == "--ar-yaw-offset") {
      double deg = 0;
      if (!ParseDouble(v, deg) || !Within(deg, -360, 360)) {
        return name + " needs degrees from -360 to 360, got " + Quoted(v);
      }
      float& angle = name == "--heading" ? o.heading : name == "--pitch" ? o.pitch : name == "--roll" ? o.roll : o.arYawOffset;
      angle = static_cast<float>(deg);
    } else if (name == "--ar-fov") {
      double deg = 0;
      if (!ParseDouble(v, deg) || !Within(deg, kMinFov, kMaxFov)) {
        return "--ar-fov needs degrees from 20 to 120, got " + Quoted(v);
      }
      o.arFov = static_cast<float>(deg);
    } else if (name == "--drag") {
      double part[6];
      std::stringstream in(v);
      std::string item;
      int count = 0;
      while (std::getline(in, item, ',')) {
        if (count == 6 || !ParseDouble(item, part[count])) return "--drag needs X1,Y1,X2,Y2,T,S, got " + Quoted(v);
        ++count;
      }
      if (count != 6) return "--drag needs X1,Y1,X2,Y2,T,S, got " + Quoted(v);
      // Checked against the screen once its size is known; far-off points are
      // refused before they are narrowed to float.
      for (int k = 0; k < 4; ++k) {
        if (!Within(part[k], 0, kMaxScreenSide)) return "--drag must lie on the screen, got " + Quoted(v);
      }
      // Bounded like --back: a drag of 1e12 s would be more moves than an int counts.
      if (!Within(part[4], 0, kMaxSeconds) || part[5] <= 0 || part[5] > kMaxDragSeconds) {
        return "--drag needs T from 0 to 86400 s and S above 0 and at most 600 s, got " + Quoted(v);
      }
      o.drag = Drag{{static_cast<float>(part[0]), static_cast<float>(part[1])},
                    {static_cast<float>(part[2]), static_cast<float>(part[3])}, part[4], part[5]};
    } else if (name == "--camera" || name == "--location") {
      const bool location = name == "--location";
      if (location && v == "coarse") {
        o.location = platform::device::PermissionAnswer::Denied;
        o.coarseOnly = true;
      } else if (const auto answer = AnswerNamed(v)) {
        (location ? o.location : o.camera) = *answer;
        if (location) o.coarseOnly = false;
      } else {
        return name + " needs granted, denied, ask or never" + (location ? std::string(" or coarse") : "") +
               ", got " + Quoted(v);
      }
    } else if (name == "--ads") {
      if (!AdsAnswerNamed(v)) return "--ads needs allow, refuse, error or fail, got " + Quoted(v);
      o.ads = v;
    } else if (name == "--ad-unit") {
      if (!ValidAdUnit(v)) return "--ad-unit needs letters, digits and -_.:/~, at most 200, got " + Quoted(v);
      o.adUnit = v;
    } else if (name == "--alt") {
      double m = 0;
      if (!ParseDouble(v, m) || !Within(m, kMinAltitude, kMaxAltitude)) {
        return "--alt needs metres from -1000 to 10000, got " + Quoted(v);
      }
      o.altitude = static_cast<float>(m);
    }
  }
  if (static_cast<long long>(o.width) * o.height > kMaxScreenPixels) {
    return "--width and --height make " + std::to_string(o.width) + " x " + std::to_string(o.height) +
           " px, more than the 40 megapixels of any phone or tablet";
  }
  if (o.safeArea) {
    const platform::Rect& s = *o.safeArea;
    if (s.x + s.width > static_cast<float>(o.width) || s.y + s.height > static_cast<float>(o.height)) {
      return "--safe-area must lie inside the screen";
    }
  }
  if (o.drag && (!OnScreen(o.drag->from.x, o.drag->from.y, o.width, o.height) ||
                 !OnScreen(o.drag->to.x, o.drag->to.y, o.width, o.height))) {
    return "--drag must lie on the screen, " + ScreenBounds(o.width, o.height);
  }
  for (const std::string& path : scenarios) {
    if (auto error = ReadScenario(path, o.scenario, o.width, o.height)) return *error;
  }
  return std::nullopt;
}

namespace {

// Reports each tile as it arrives: real tiles by their scenes, placeholders
// by their copies of the template.
class TileWatch {
 public:
  void Check(std::ostream& out) {
    using namespace platform;
    for (int i = scenesSeen_; i < SceneManager::sceneCount(); ++i) {
      out << "  frame " << Time::frameCount() << ": tile " << Printable(SceneManager::GetSceneAt(i)->name())
          << " loaded\n";
    }
    scenesSeen_ = SceneManager::sceneCount();
    int placeholders = 0;
    for (GameObject* g : SceneManager::GetActiveScene()->GetRootGameObjects()) {
      placeholders += g->name == "EmptyTerrain(Clone)";
    }
    for (int i = placeholdersSeen_; i < placeholders; ++i) {
      out << "  frame " << Time::frameCount() << ": empty cell, placeholder tile\n";
    }
    placeholdersSeen_ = placeholders;
  }

 private:
  int scenesSeen_ = 1;
  int placeholdersSeen_ = 0;
};

// Reports the panels as they open and close, what the detail panel shows,
// and the custom position when it comes into force.
std::string PlainText(const std::string& rich);

class PanelWatch {
 public:
  void Check(std::ostream& out) {
    const auto frame = platform::Time::frameCount();
    Note(out, frame, "detail panel", Detail::open, detail_);
    Note(out, frame, "custom-location panel", GPSInfo::open, custom_);
    Note(out, frame, "out-of-range notice", OutOfRange::open, notice_);
    Note(out, frame, "tracking help panel", TrackingInfo::open, help_);
    Note(out, frame, "settings panel", Setting::open, settings_);
    Note(out, frame, "storage-permission panel", CameraPermission::open, storage_);
    Note(out, frame, "about panel", About::open, about_);
    // The banner: its text whenever it opens or changes, and its closing.
    const Tracking* banner = platform::FindObjectOfType<Tracking>();
    const std::string warning = Tracking::open && banner && banner->text ? banner->text->text : "";
    if (Tracking::open && warning != warning_) {
      out << "  frame " << frame << ": tracking banner \"" << Printable(PlainText(warning)) << "\"\n";
    } else if (!Tracking::open && bannerOpen_) {
      out << "  frame " << frame << ": tracking banner closes\n";
    }
    bannerOpen_ = Tracking::open;
    warning_ = warning;
    // The status strip: its texts and which marks show. The moving mark
    // counts once it has faded more than half in.
    const InfoPanel* strip = platform::FindObjectOfType<InfoPanel>();
    if (strip && strip->info && !strip->info->text.empty()) {
      const auto shown = [](const platform::Ref<platform::Graphic>& icon) {
        return icon && icon->gameObject()->activeSelf();
      };
      std::string line = "\"" + Printable(strip->info ? strip->info->text : "") + "\", \"" +
                         Printable(strip->altitudeInfo ? strip->altitudeInfo->text : "") + "\"";
      if (shown(strip->lockIcon)) line += ", custom position";
      if (shown(strip->warningIcon) && strip->rate < 0.5f) line += ", GPS warning";
      if (shown(strip->siteIcon) && strip->rate >= 0.5f) line += ", moving";
      if (line != strip_) {
        strip_ = line;
        out << "  frame " << frame << ": status strip " << line << "\n";
      }
    }
    if (Detail::open) {
      const std::string texts = DetailTexts();
      if (texts != detailTexts_) {
        detailTexts_ = texts;
        out << "  frame " << frame << ": detail panel shows " << texts << "\n";
      }
    } else {
      detailTexts_.clear();
    }
    const bool inForce = GPS::custom;
    const std::pair<double, double> at{GPSInfo::latitude, GPSInfo::longitude};
    if (inForce && (!customInForce_ || at != customAt_)) {
      out << "  frame " << frame << ": custom position applied: " << platform::DoubleText(at.first) << " N, "
          << platform::DoubleText(at.second) << " E\n";
    } else if (!inForce && customInForce_) {
      out << "  frame " << frame << ": back on the GPS position\n";
    }
    customInForce_ = inForce;
    customAt_ = at;
  }

 private:
  static void Note(std::ostream& out, std::int64_t frame, const char* what, bool open, bool& was) {
    if (open != was) out << "  frame " << frame << ": " << what << (open ? " opens" : " closes") << "\n";
    was = open;
  }
  static std::string DetailTexts() {
    const Detail* detail = platform::FindObjectOfType<Detail>();
    if (!detail) return {};
    std::string texts = "\"" + Printable(detail->peakName ? detail->peakName->text : "") + "\"";
    for (const auto& title : detail->title) {
      if (!title || !title->gameObject()->activeInHierarchy()) continue;
      std::string line = title->text;
      std::replace(line.begin(), line.end(), '\n', ' ');
      texts += ", \"" + Printable(line) + "\"";
    }
    return texts;
  }

  bool detail_ = false, custom_ = false, notice_ = false, help_ = false, storage_ = false, bannerOpen_ = false,
       settings_ = false, about_ = false;
  std::string warning_;
  std::string strip_;
  std::string detailTexts_;
  bool customInForce_ = false;
  std::pair<double, double> customAt_;
};

// Reports a value of the view's adjusters once it has settled: changed since
// it was last reported, and unchanged since the frame before.
// The display settings as the app holds them, with the quality step in
// force: each change is reported.
class SettingsWatch {
 public:
  void Check(std::ostream& out, bool report) {
    const std::vector<std::pair<const char*, std::string>> now = {
        {"font size", std::to_string(Setting::fontSize)},
        {"name mode", std::to_string(std::max(1, Setting::setting3))},
        {"outlines only while touching", OnOff(Setting::holdDisplay)},
        {"peak dots", OnOff(Setting::displayPeak)},
        {"altitudes", OnOff(Setting::altitude)},
        {"list colouring", OnOff(Setting::hundred)},
        {"compass strip", OnOff(Setting::displayCompass)},
        {"grid", OnOff(Setting::displayGrid)},
        // Loading sets the step, so the pixel error is always 3 × step + 2.
        {"quality step", std::to_string((Setting::quality - 2) / 3) + " (pixel error " +
                             std::to_string(Setting::quality) + ")"},
    };
    for (std::size_t i = 0; report && i < now.size(); ++i) {
      if (i < last_.size() && now[i].second == last_[i].second) continue;
      out << "  frame " << platform::Time::frameCount() << ": setting " << now[i].first << " "
          << now[i].second << "\n";
    }
    last_ = now;
  }

 private:
  static std::string OnOff(bool on) { return on ? "on" : "off"; }
  std::vector<std::pair<const char*, std::string>> last_;
};

class SettledValue {
 public:
  SettledValue(const char* what, const char* unit, float start) : what_(what), unit_(unit), shown_(start), last_(start) {}
  void Check(float now, std::ostream& out) {
    if (now == last_ && now != shown_) {
      shown_ = now;
      out << "  frame " << platform::Time::frameCount() << ": " << what_ << " " << platform::FloatText(now) << unit_
          << "\n";
    }
    last_ = now;
  }

 private:
  const char* what_;
  const char* unit_;
  float shown_;
  float last_;
};

// What the status bar and the view's touch feedback show as they change:
// the theming once it is done, the drag hint showing and going, the
// precision-mode indicator, the tap ripple.
class FeedbackWatch {
 public:
  void Check(const platform::device::Device& device, std::ostream& out) {
    const auto frame = platform::Time::frameCount();
    if (!themed_ && device.android.statusBarColor) {
      themed_ = true;
      char colour[16];
      std::snprintf(colour, sizeof colour, "%08X", static_cast<unsigned>(*device.android.statusBarColor));
      out << "  frame " << frame << ": status bar shown over the app, colour 0x" << colour;
      if (device.android.taskDescription) {
        out << "; recent-tasks entry \"" << Printable(device.android.taskDescription->label) << "\" with the app's icon";
      }
      out << "\n";
    }
    const Controller* controller = platform::FindObjectOfType<Controller>();
    if (!controller) return;
    if (controller->dragHintStep != hintStep_) {
      hintStep_ = controller->dragHintStep;
      if (hintStep_ == 1) out << "  frame " << frame << ": drag hint shows\n";
      if (hintStep_ == 3) out << "  frame " << frame << ": drag hint gone\n";
    }
    if (controller->slow && !slow_ && controller->slowMove) {
      const platform::Vector2 at = controller->slowMove->anchoredPosition;
      out << "  frame " << frame << ": precision mode, indicator at (" << platform::FloatText(at.x) << ", "
          << platform::FloatText(at.y) << ")\n";
    }
    slow_ = controller->slow;
    // The ripple restarts from nothing at every tap that reaches the labels.
    if (controller->selectHintRate < rippleRate_ || (controller->selectHintTween.IsActive() && !rippling_)) {
      if (controller->selectHint) {
        const platform::Vector2 at =
            static_cast<const platform::RectTransform*>(controller->selectHint->transform())->anchoredPosition;
        out << "  frame " << frame << ": tap ripple at (" << platform::FloatText(at.x) << ", "
            << platform::FloatText(at.y) << ")\n";
      }
    }
    rippling_ = controller->selectHintTween.IsActive();
    rippleRate_ = controller->selectHintRate;
  }

 private:
  bool themed_ = false;
  int hintStep_ = 0;
  bool slow_ = false;
  bool rippling_ = false;
  float rippleRate_ = 0;
};

void PrintVisiblePeaks(const Peak& peak, std::ostream& out) {
  using platform::FloatText;
  const platform::Vector3 eye = peak.lastViewCameraPosition;
  out << "  frame " << platform::Time::frameCount() << ": " << peak.visiblePeak.size() << " peaks in sight\n";
  for (int id : peak.visiblePeak) {
    const Peak::PeakData& p = peak.data[static_cast<std::size_t>(id)];
    const float dx = p.location.x - eye.x;
    const float dz = p.location.z - eye.z;
    out << "    " << id << " " << Printable(p.name) << ", " << FloatText(platform::Mathf::RoundToEven(p.ele)) << " m, "
        << platform::TextF3(std::sqrt(dx * dx + dz * dz) / 1000) << " km\n";
  }
  if (PresentPeak::id >= 0) {
    const Peak::PeakData& p = peak.data[static_cast<std::size_t>(PresentPeak::id)];
    out << "  standing on " << PresentPeak::id << " " << Printable(p.name) << ", "
        << FloatText(platform::Mathf::RoundToEven(p.ele)) << " m\n";
  } else {
    out << "  standing on no catalogued peak\n";
  }
}

// The labels as the last frame laid them out.
void PrintLabels(const Peak& peak, std::ostream& out) {
  using platform::FloatText;
  int onScreen = 0;
  for (int id : peak.visiblePeak) {
    const auto it = peak.availablePeak.find(id);
    if (it == peak.availablePeak.end() || !it->second.point) continue;
    const PeakPoint& label = *it->second.point;
    if (!label.gameObject()->activeSelf()) continue;
    ++onScreen;
    const platform::Vector2 at{it->second.site.x, it->second.site.y + UI::height};
    const char* row = !label.visible ? "dot only" : label.isBottom ? "bottom row" : "top row";
    out << "    " << id << " " << Printable(peak.data[static_cast<std::size_t>(id)].name) << ": " << row << " at ("
        << FloatText(platform::Mathf::RoundToEven(at.x)) << ", " << FloatText(platform::Mathf::RoundToEven(at.y))
        << ")" << (label.visible ? (label.lastDisplay ? ", name shown" : ", name hidden") : "");
    // The altitude as the label writes it, when it shows one.
    for (const auto* text : {label.altitude.get(), label.altitude2.get()}) {
      if (label.visible && text && text->gameObject()->activeInHierarchy() && !text->text.empty()) {
        out << ", altitude \"" << Printable(PlainText(text->text)) << "\"";
        break;
      }
    }
    out << "\n";
  }
  out << "  " << onScreen << " labels on screen\n";
}

// The steps of a drag: one a frame, at least two.
int DragSteps(double seconds) { return std::max(2, platform::Mathf::FloatToInt(seconds * kFramesPerSecond)); }

// Touches something on the screen as a finger would: from the centre of its
// rectangle as it lies on the screen at that moment. `what` names it in the
// report when nothing of the kind is shown then.
void TouchAt(platform::device::Device& device, double seconds, std::string what,
             std::function<const platform::Transform*()> find,
             std::function<void(platform::device::Device&, platform::Vector2)> touch, std::ostream& out) {
  device.At(seconds, [what, find, touch, &out](platform::device::Device& d) {
    const auto* rect = dynamic_cast<const platform::RectTransform*>(find());
    if (!rect || !rect->gameObject()->activeInHierarchy()) {
      out << "  frame " << platform::Time::frameCount() << ": no " << what << "\n";
      return;
    }
    touch(d, rect->ScreenRect().center());
  });
}

// A tap at the centre.
void PressAt(platform::device::Device& device, double seconds, int finger, const std::string& what,
             std::function<const platform::Transform*()> find, std::ostream& out) {
  TouchAt(device, seconds, what + " to press", std::move(find),
          [seconds, finger](platform::device::Device& d, platform::Vector2 centre) { d.Tap(seconds, finger, centre); },
          out);
}

const platform::Transform* Named(const std::string& name) {
  const platform::GameObject* g = platform::GameObject::Find(name);
  return g ? g->transform() : nullptr;
}

void PressPhotoButton(platform::device::Device& device, double seconds, std::ostream& out) {
  PressAt(device, seconds, kPhotoFinger, "photo button", [] {
    const TakePicture* button = platform::FindObjectOfType<TakePicture>();
    return button ? button->transform() : nullptr;
  }, out);
}

// The label of a peak in sight: the part of it that takes the tap.
const platform::Transform* PeakLabel(int id) {
  const Peak* peak = platform::FindObjectOfType<Peak>();
  if (!peak) return nullptr;
  const auto it = peak->availablePeak.find(id);
  if (it == peak->availablePeak.end() || !it->second.point) return nullptr;
  const platform::Transform* found = nullptr;
  const std::function<void(const platform::Transform&)> walk = [&](const platform::Transform& t) {
    if (found) return;
    if (t.gameObject()->name == "Label" && t.gameObject()->activeInHierarchy()) {
      found = &t;
      return;
    }
    for (int i = 0; i < t.childCount(); ++i) walk(*t.GetChild(i));
  };
  walk(*it->second.point->transform());
  return found;
}

// A message as a reader sees it: without its size tags, and without the
// one-pixel spaces that they set between the characters.
std::string PlainText(const std::string& rich) {
  std::string plain;
  for (std::size_t i = 0; i < rich.size();) {
    if (rich.compare(i, 8, "<size=1>") == 0) {
      const std::size_t end = rich.find("</size>", i);
      if (end == std::string::npos) break;
      i = end + 7;
    } else if (rich.compare(i, 6, "<size=") == 0) {
      const std::size_t end = rich.find('>', i);
      if (end == std::string::npos) break;
      i = end + 1;
    } else if (rich.compare(i, 7, "</size>") == 0) {
      i += 7;
    } else {
      plain += rich[i++];
    }
  }
  return plain;
}

}  // namespace

int Run(const Options& o, std::ostream& out, std::ostream& err) {
  platform::device::Device device;
  device.screen.width = o.width;
  device.screen.height = o.height;
  device.screen.dpi = o.dpi;
  device.screen.safeArea = o.safeArea.value_or(
      platform::Rect{0, 0, static_cast<float>(o.width), static_cast<float>(o.height)});
  device.app.dataFolder = std::filesystem::absolute(o.dataFolder).string();
  device.app.picturesFolder = std::filesystem::absolute(o.picturesFolder).string();
  const std::filesystem::path data = std::filesystem::absolute(o.dataFolder);
  device.screenshots.folder =
      o.screenshotsFolder.empty() ? (data / "screenshots").string() : std::filesystem::absolute(o.screenshotsFolder).string();
  if (o.debug) {
    // The developer switch is a folder of a fixed name in the data folder.
    const std::filesystem::path debugFolder = data / DebugButton::kFolder;
    std::error_code error;
    std::filesystem::create_directories(debugFolder, error);
    if (error || !std::filesystem::is_directory(debugFolder)) {
      err << "orolume: --debug: cannot make the folder " << Printable(debugFolder.string()) << ": "
          << (error ? error.message() : std::string("another file has its name")) << "\n";
      return 1;
    }
  }

  if (!o.worldFolder.empty()) scenes::SetWorldFolder(std::filesystem::absolute(o.worldFolder).string());

  using platform::DoubleText;
  using platform::FloatText;
  out << "Orolume on a simulated phone: " << o.width << " x " << o.height << " px, " << FloatText(o.dpi) << " dpi\n";
  out << "world: " << Printable(scenes::WorldFolder()) << "\n";

  using platform::device::PermissionAnswer;
  device.permissions.Set(platform::Permission::kCamera, o.camera);
  device.permissions.Set(platform::Permission::kFineLocation, o.location);
  device.permissions.Set(platform::Permission::kCoarseLocation,
                         o.coarseOnly ? PermissionAnswer::Granted : o.location);

  // The banner advert's answers.
  if (o.adUnit) Advertisement::adUnitId = *o.adUnit;
  device.ads.userConsents = o.ads != "refuse";
  device.ads.updateFails = o.ads == "error";
  if (o.ads == "fail") device.ads.failures.push_back({0, AdErrorMessage(0)});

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
  // The permission screen, while the first scene lasts.
  const platform::Ref<CheckPermission> permission(platform::FindObjectOfType<CheckPermission>());
  struct ScreenShown {
    bool visible = false;
    std::string message, caption;
  } permissionShown;
  // The main scene's objects, once the permission screen has loaded it.
  Map* map = nullptr;
  const Peak* peak = nullptr;
  GPS* gps = nullptr;
  Loading* loading = nullptr;
  bool catalogued = false;
  const auto findMap = [&] {
    const platform::Scene* scene = platform::SceneManager::GetSceneByName("Map");
    if (map || !scene || !scene->isLoaded()) return;
    map = platform::FindObjectOfType<Map>();
    peak = platform::FindObjectOfType<Peak>();
    gps = platform::FindObjectOfType<GPS>();
    loading = platform::FindObjectOfType<Loading>();
    out << "  frame " << platform::Time::frameCount() << ": scene Map loads\n";
    // A refused catalogue leaves the scene's empty slots, which are no peaks;
    // the run goes on, as the app does, and fails at its end.
    catalogued = peak && !peak->catalogueError;
    if (catalogued) {
      out << "catalogue: " << peak->data.size() << " peaks\n";
    } else {
      out << "catalogue not loaded: " << (peak ? Printable(*peak->catalogueError) : "the scene has no catalogue")
          << "\n";
    }
  };

  // The phone's location service finds the fix after a short wait.
  device.location.SetFix(static_cast<float>(o.latitude), static_cast<float>(o.longitude), o.altitude, 5, 8);
  device.location.StartSequence({{platform::LocationServiceStatus::Initializing, o.gpsWait},
                                 {platform::LocationServiceStatus::Running, 0}});
  device.ar.yawOffset = o.arYawOffset;
  device.ar.fieldOfView = o.arFov;
  device.SetPose({o.heading, o.pitch, o.roll});
  // The phone's camera sees the world itself, not what the app has loaded.
  SimulatedWorld::HandTo(device);
  // The AR service checks itself, then is ready; the start-up screen switches
  // the session on, and it initialises and tracks.
  device.ar.state = platform::kArCheckingAvailability;
  device.At(0.3, [](platform::device::Device& d) { d.ar.state = platform::kArReady; });
  for (double t : o.backPresses) device.BackKey(t);
  if (o.photoAt) PressPhotoButton(device, *o.photoAt, out);
  for (const ScenarioEvent& e : o.scenario) {
    const std::vector<double>& a = e.args;
    if (e.kind == "ar") {
      const int state = platform::Mathf::FloatToInt(a[0]);
      device.At(e.seconds, [state](platform::device::Device& d) { d.ar.state = state; });
    } else if (e.kind == "back") {
      device.BackKey(e.seconds);
    } else if (e.kind == "tap") {
      device.Tap(e.seconds, 0, {static_cast<float>(a[0]), static_cast<float>(a[1])});
    } else if (e.kind == "drag") {
      device.Drag(e.seconds, 0, {static_cast<float>(a[0]), static_cast<float>(a[1])},
                  {static_cast<float>(a[2]), static_cast<float>(a[3])}, a[4], DragSteps(a[4]));
    } else if (e.kind == "gps") {
      const bool on = e.on;
      device.At(e.seconds, [on](platform::device::Device& d) { d.location.enabledByUser = on; });
    } else if (e.kind == "photo") {
      PressPhotoButton(device, e.seconds, out);
    } else if (e.kind == "clipboard") {
      const std::string text = e.text;
      device.At(e.seconds, [text](platform::device::Device& d) { d.clipboard.text = text; });
    } else if (e.kind == "type") {
      const std::string text = e.text;
      device.At(e.seconds, [text](platform::device::Device& d) { d.Type(text); });
    } else if (e.kind == "key") {
      const bool enter = e.text == "enter";
      device.At(e.seconds, [enter](platform::device::Device& d) { enter ? d.PressEnter() : d.PressBackspace(); });
    } else if (e.kind == "press") {
      const std::string name = e.text;
      PressAt(device, e.seconds, 0, Quoted(name), [name] { return Named(name); }, out);
    } else if (e.kind == "slide") {
      const std::string name = e.text;
      const platform::Vector2 by{static_cast<float>(a[0]), static_cast<float>(a[1])};
      const double seconds = e.seconds, length = a[2];
      TouchAt(device, seconds, Quoted(name) + " to slide on", [name] { return Named(name); },
              [by, seconds, length](platform::device::Device& d, platform::Vector2 from) {
                d.Drag(seconds, 0, from, from + by, length, DragSteps(length));
              }, out);
    } else if (e.kind == "peak") {
      const int id = platform::Mathf::FloatToInt(a[0]);
      PressAt(device, e.seconds, 0, "label of peak " + std::to_string(id), [id] { return PeakLabel(id); }, out);
    } else if (e.kind == "pose") {
      const platform::device::Pose pose{static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2])};
      device.At(e.seconds, [pose](platform::device::Device& d) { d.SetPose(pose); });
    } else if (e.kind == "noise") {
      const float degrees = static_cast<float>(a[0]);
      device.At(e.seconds, [degrees](platform::device::Device& d) { d.compass.noiseDegrees = degrees; });
    } else if (e.kind == "focus") {
      const bool on = e.on;
      device.At(e.seconds, [on](platform::device::Device& d) { d.app.hasFocus = on; });
    } else if (e.kind == "fingers") {
      // In a row about the point, each kept on the screen.
      const int count = platform::Mathf::FloatToInt(a[0]);
      std::vector<platform::Vector2> at;
      for (int i = 0; i < count; ++i) {
        const double x = a[1] + (i - (count - 1) / 2.0) * kFingerSpacing;
        at.push_back({static_cast<float>(std::clamp(x, 0.0, static_cast<double>(o.width))), static_cast<float>(a[2])});
      }
      device.Touches(e.seconds, kFirstExtraFinger, std::move(at), a[3]);
    } else if (e.kind == "fps") {
      // The phone draws no faster than this from now on.
      const double seconds = 1 / a[0];
      device.At(e.seconds, [seconds](platform::device::Device& d) { d.frameSeconds = seconds; });
    } else if (e.kind == "return") {
      // The user comes back from another app or a system page.
      device.At(e.seconds, [](platform::device::Device& d) { d.app.hasFocus = true; });
    } else if (e.kind == "permission") {
      const std::string name = e.text;
      const auto answer = static_cast<PermissionAnswer>(platform::Mathf::FloatToInt(a[0]));
      device.At(e.seconds, [name, answer](platform::device::Device& d) { d.permissions.Set(name, answer); });
    } else if (e.kind == "tracking") {
      device.LoseTracking(e.seconds, platform::Mathf::FloatToInt(a[0]));
    } else if (e.kind == "ads") {
      const std::string answer = e.text;
      const int code = platform::Mathf::FloatToInt(a[0]);
      device.At(e.seconds, [answer, code](platform::device::Device& d) {
        using Consent = platform::device::AdsState::Consent;
        platform::device::AdsState& ads = d.ads;
        if (answer == "allow" || answer == "refuse") {
          // As in the app's privacy options: an answer already given changes too.
          ads.userConsents = answer == "allow";
          if (ads.consent == Consent::Obtained || ads.consent == Consent::Refused) {
            ads.consent = ads.userConsents ? Consent::Obtained : Consent::Refused;
          }
        } else if (answer == "error") {
          ads.updateFails = true;
        } else if (answer == "fail") {
          ads.failures.push_back({code, AdErrorMessage(code)});
        } else if (answer == "refresh" && ads.refresh) {
          ads.refresh();
        }
      });
    } else if (e.kind == "fix") {
      const float lat = static_cast<float>(a[0]), lon = static_cast<float>(a[1]), alt = static_cast<float>(a[2]);
      device.At(e.seconds, [lat, lon, alt](platform::device::Device& d) { d.location.SetFix(lat, lon, alt, 5, 8); });
    }
  }
  if (o.drag) {
    const Drag& d = *o.drag;
    device.Drag(d.atSeconds, 0, d.from, d.to, d.seconds, DragSteps(d.seconds));
  }

  out << "position " << DoubleText(o.latitude) << " N, " << DoubleText(o.longitude) << " E, altitude "
      << FloatText(o.altitude) << " m; camera heading " << FloatText(o.heading) << "°, pitch " << FloatText(o.pitch)
      << "°, roll " << FloatText(o.roll) << "°; AR yaw offset " << FloatText(o.arYawOffset) << "°\n";
  TileWatch watch;
  // The peaks in sight as last listed; listed again whenever a whole pass
  // over the loaded tiles finds another set (a new position, new tiles).
  std::optional<std::vector<int>> listed;
  bool listedBeforeDrag = false;
  std::size_t bridgeCallsSeen = 0;
  std::size_t toastsSeen = 0;
  std::size_t clipboardSeen = 0;
  std::size_t dialogsSeen = 0;
  std::size_t pagesSeen = 0;
  std::size_t urlsSeen = 0, refusedSeen = 0;
  int resetsSeen = 0;
  std::size_t screenshotsSeen = 0;
  bool overlayAvailable = false;
  bool overlayShown = false;
  std::size_t adsSeen = 0;
  bool bannerDrawn = false;
  bool noAdvertSaid = false;
  bool inFront = device.app.hasFocus;
  PanelWatch panels;
  SettingsWatch settings;
  SettledValue fovWatch("field-of-view correction", "°", FOVSlider::value);
  SettledValue horizonWatch("horizon correction", "°", HorizontalSlider::value);
  SettledValue heightWatch("height offset", " m", HeightBar::altitude);
  SettledValue distanceWatch("viewing distance", " km", VisibilitySlider::value);
  SettledValue rollWatch("roll bar", "", RollBar::siteRate);
  FeedbackWatch feedback;
  bool frozen = false;
  std::size_t photosSeen = 0;
  bool promptShown = false;
  std::string message;
  int mapStep = 0;
  bool screenOpen = true;
  bool placed = false;
  const std::int64_t until = platform::Time::nanos() + static_cast<std::int64_t>(o.seconds.value_or(0) * 1e9);
  for (int frame = 0; o.seconds ? platform::Time::nanos() < until : frame < o.frames; ++frame) {
    engine.Frame();
    if (permission) {
      const bool visible = permission->group && permission->group->alpha > 0;
      const std::string text = permission->message ? permission->message->text : "";
      const std::string caption = permission->buttonText ? permission->buttonText->text : "";
      const auto frame = platform::Time::frameCount();
      if (visible && !permissionShown.visible) {
        out << "  frame " << frame << ": permission screen shows, button \"" << Printable(caption) << "\"\n";
      } else if (visible && caption != permissionShown.caption) {
        out << "  frame " << frame << ": permission screen button \"" << Printable(caption) << "\"\n";
      }
      if (text != permissionShown.message && !text.empty()) {
        out << "  frame " << frame << ": permission screen \"" << Printable(text) << "\"\n";
      }
      permissionShown = {visible, text, caption};
    }
    findMap();
    if (loading && loading->info && loading->info->text != message) {
      message = loading->info->text;
      out << "  frame " << platform::Time::frameCount() << ": start-up screen \"" << Printable(PlainText(message))
          << "\"\n";
    }
    if (Loading::loadMapStep != mapStep) {
      mapStep = Loading::loadMapStep;
      out << "  frame " << platform::Time::frameCount() << ": first map load step " << mapStep << "\n";
      placed = mapStep == 2;
    }
    if (screenOpen && loading && !Loading::open) {
      screenOpen = false;
      out << "  frame " << platform::Time::frameCount() << ": start-up screen closes\n";
    }
    watch.Check(out);
    for (; photosSeen < device.gallery.saved.size(); ++photosSeen) {
      out << "  frame " << platform::Time::frameCount() << ": photo saved: "
          << Printable(device.gallery.saved[photosSeen]) << "\n";
    }
    for (; bridgeCallsSeen < device.bridgeCalls.size(); ++bridgeCallsSeen) {
      const std::string& call = device.bridgeCalls[bridgeCallsSeen];
      if (call.find(".moveTaskToBack(") == std::string::npos) continue;
      out << "  frame " << platform::Time::frameCount() << ": " << Printable(call)
          << ": the app moves to the background\n";
    }
    for (; toastsSeen < device.android.toasts.size(); ++toastsSeen) {
      out << "  frame " << platform::Time::frameCount() << ": Android toast \""
          << Printable(device.android.toasts[toastsSeen]) << "\"\n";
    }
    for (; dialogsSeen < device.permissions.dialogs.size(); ++dialogsSeen) {
      out << "  frame " << platform::Time::frameCount() << ": the phone asks for "
          << device.permissions.dialogs[dialogsSeen] << "\n";
    }
    for (; pagesSeen < device.android.startedActivities.size(); ++pagesSeen) {
      out << "  frame " << platform::Time::frameCount() << ": the app-details page opens for "
          << Printable(device.android.startedActivities[pagesSeen].data) << "; the app is in the background\n";
    }
    for (; urlsSeen < device.app.openedURLs.size(); ++urlsSeen) {
      out << "  frame " << platform::Time::frameCount() << ": the phone opens \""
          << Printable(device.app.openedURLs[urlsSeen]) << "\"\n";
    }
    for (; refusedSeen < device.app.refusedURLs.size(); ++refusedSeen) {
      out << "  frame " << platform::Time::frameCount() << ": address refused, not opened: \""
          << Printable(device.app.refusedURLs[refusedSeen]) << "\"\n";
    }
    for (; screenshotsSeen < device.screenshots.saved.size(); ++screenshotsSeen) {
      out << "  frame " << platform::Time::frameCount() << ": screenshot saved: "
          << Printable(device.screenshots.saved[screenshotsSeen]) << "\n";
    }
    if (const DebugButton* overlay = map ? platform::FindObjectOfType<DebugButton>() : nullptr) {
      if (overlay->debugMode && !overlayAvailable) {
        overlayAvailable = true;
        out << "  frame " << platform::Time::frameCount() << ": developer overlay available\n";
      }
      if (overlay->debug != overlayShown) {
        overlayShown = overlay->debug;
        out << "  frame " << platform::Time::frameCount() << ": developer overlay "
            << (overlayShown ? "shows" : "hides") << "\n";
      }
    }
    for (; resetsSeen < device.ar.resets; ++resetsSeen) {
      out << "  frame " << platform::Time::frameCount() << ": the AR session starts over\n";
    }
    for (; adsSeen < device.ads.progress.size(); ++adsSeen) {
      out << "  frame " << platform::Time::frameCount() << ": ads: " << Printable(device.ads.progress[adsSeen]) << "\n";
    }
    const platform::device::AdsState::Banner& banner = device.ads.banner;
    if (const bool drawn = banner.loaded && banner.visible; drawn != bannerDrawn) {
      bannerDrawn = drawn;
      out << "  frame " << platform::Time::frameCount() << ": banner advert "
          << (drawn ? "shows, " + FloatText(banner.heightPixels) + " px high" : std::string("hidden")) << "\n";
    }
    if (!noAdvertSaid && device.ads.initialisations > 0 && banner.exists && device.ads.loadRequests == 0 &&
        !device.ads.CanRequestAds()) {
      noAdvertSaid = true;
      using Consent = platform::device::AdsState::Consent;
      out << "  frame " << platform::Time::frameCount() << ": no advert: "
          << (device.ads.consent == Consent::Refused
                  ? "the user refused consent to ads, so none is requested"
                  : "the consent information could not be updated, so no ad may be requested")
          << "\n";
    }
    if (device.app.hasFocus != inFront) {
      inFront = device.app.hasFocus;
      if (inFront) out << "  frame " << platform::Time::frameCount() << ": the app is in front again\n";
    }
    for (; clipboardSeen < device.clipboard.writes.size(); ++clipboardSeen) {
      out << "  frame " << platform::Time::frameCount() << ": clipboard holds \""
          << Printable(device.clipboard.writes[clipboardSeen]) << "\"\n";
    }
    panels.Check(out);
    // Loaded with the main scene: listed once then, and as they change.
    if (map) settings.Check(out, true);
    fovWatch.Check(FOVSlider::value, out);
    horizonWatch.Check(HorizontalSlider::value, out);
    heightWatch.Check(HeightBar::altitude, out);
    distanceWatch.Check(VisibilitySlider::value, out);
    rollWatch.Check(RollBar::siteRate, out);
    feedback.Check(device, out);
    if (Locking::IsPaused() != frozen) {
      frozen = Locking::IsPaused();
      out << "  frame " << platform::Time::frameCount() << ": " << (frozen ? "view frozen" : "view live again") << "\n";
    }
    const bool prompt = UI::centerToast && UI::centerToast->gameObject()->activeSelf() && UI::centerToast->text;
    if (prompt && !promptShown) {
      out << "  frame " << platform::Time::frameCount() << ": centre toast \""
          << Printable(UI::centerToast->text->text) << "\"\n";
    }
    promptShown = prompt;
    // Once the neighbourhood is in and a whole pass has run over it.
    if (placed && LoadingTerrain::finish && !LoadingTerrain::open && peak && listed != peak->visiblePeak &&
        peak->searchIndex == 0 && peak->lastLoadPeakIndex == peak->loadPeakIndex) {
      listed = peak->visiblePeak;
      PrintVisiblePeaks(*peak, out);
    }
    if (o.drag && !listedBeforeDrag && platform::Time::timeAsDouble() + device.frameSeconds >= o.drag->atSeconds) {
      listedBeforeDrag = true;
      out << "  frame " << platform::Time::frameCount() << ", before the drag:\n";
      if (peak) PrintLabels(*peak, out);
    }
  }

  out << "after " << platform::Time::frameCount() << " frames (" << FloatText(platform::Time::time()) << " s):\n";
  if (peak) PrintLabels(*peak, out);
  if (placed && map && gps) {
    const platform::Vector3 at = map->location;
    out << "  viewer at scene (" << FloatText(at.x) << ", " << FloatText(at.y) << ", " << FloatText(at.z)
        << "), ground " << FloatText(gps->terrainAltitude) << " m; view yaw " << FloatText(Controller::yaw)
        << "°, pitch " << FloatText(platform::FindObjectOfType<Controller>()->pitch) << "°\n";
    if (const Compass* compass = platform::FindObjectOfType<Compass>()) {
      out << "  north offset " << FloatText(compass->rotationOffset) << "°, north lock "
          << (compass->active ? "on" : "off") << "\n";
    }
    if (const CompassBar* strip = platform::FindObjectOfType<CompassBar>()) {
      const bool shown = strip->canvasGroup && strip->canvasGroup->alpha > 0;
      out << "  compass strip heading " << strip->heading << "°" << (shown ? "" : " (hidden)") << "\n";
    }
    // How far the names stand from the peaks in the phone's own image.
    if (peak) {
      // A frozen view shows the frame the phone took when it froze.
      if (const auto camera = platform::Renderer::HeldPhoneCamera() ? platform::Renderer::HeldPhoneCamera()
                                                                   : device.TrueCamera()) {
        out << "  " << Alignment::Measure(*peak, *camera, o.width, o.height, device.world.project).Line() << "\n";
      }
    }
  } else {
    out << "  the centre tile is not in place yet\n";
  }
  out << "  dpiScale " << FloatText(UI::dpiScale) << "\n"
      << "  width " << FloatText(UI::width) << ", height " << FloatText(UI::height) << "\n"
      << "  paddingTop " << FloatText(UI::paddingTop) << ", realPaddingBottom " << FloatText(UI::realPaddingBottom)
      << ", paddingBottom " << FloatText(UI::paddingBottom) << "\n"
      << "  innerHeight " << FloatText(UI::innerHeight) << ", innerOffset " << FloatText(UI::innerOffset) << "\n"
      << "  orientation " << UI::orientation << ", rotation " << UI::rotation << ", landscape "
      << (UI::landscape ? "true" : "false") << ", flip " << (UI::flip ? "true" : "false") << ", flat "
      << (UI::flat ? "true" : "false") << "\n";
  // A run that never got past the permission screen has no catalogue to miss.
  int code = !map || catalogued ? 0 : 1;
  if (!o.screenshot.empty()) {
    std::string error;
    // Headless frames draw only when read back, so the last one drawn may be
    // an earlier frame's (a photo's); the screen of this state is drawn now.
    platform::Renderer::Render();
    // What the phone's display shows: the app's frame with the system's views over it.
    platform::Texture2D shown = platform::Renderer::ReadScreen();
    platform::ui::DrawOverlays(shown);
    if (platform::WritePng(shown, o.screenshot, &error)) {
      out << "screenshot: " << Printable(std::filesystem::absolute(o.screenshot).string()) << "\n";
    } else {
      err << "orolume: " << Printable(error) << "\n";
      code = 1;
    }
  }
  for (const std::string& line : device.Lines(platform::LogLevel::Error)) {
    err << "orolume: error: " << Printable(line) << "\n";
  }
  return code;
}

}  // namespace orolume::app
