/*
 * Turns the command line into a checked Options, or into one error text at the first thing it
 * refuses. ParseOptions walks the arguments once, checking each value by itself, then makes the
 * checks that need several options together, such as the drag against the screen, so options may
 * come in any order. Scenario files are read last, since they need the final screen size. The
 * helpers above it judge single values and share no state, though CheckOutputFile asks the file
 * system.
 */
#include "app/Options.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "app/InputBounds.h"
#include "app/PhoneActions.h"
#include "app/Terminal.h"
#include "platform/core/text.h"
#include "startup/Advertisement.h"

namespace orolume::app {
namespace {

// Screens of real phones and tablets, held either way; the largest would
// otherwise cost gigabytes of frame buffers.
constexpr int kMinScreenSide = 100;
// Also the ceiling for safe area and drag numbers, which are bounded by it before they are
// narrowed to float.
constexpr int kMaxScreenSide = 8192;
// Needed beside the side limit: 8192 x 8192 passes that but makes 67,108,864 pixels.
constexpr long long kMaxScreenPixels = 40'000'000;
constexpr int kMaxFrames = 10'000'000;
constexpr double kMinFov = 20, kMaxFov = 120;  // degrees: the cameras phones carry
// The screens a density may describe, across their diagonal: from a watch
// to a large tablet.
constexpr double kMinDiagonalInches = 1, kMaxDiagonalInches = 40;
// A safe area keeps at least this share of each side of the screen.
constexpr float kMinSafeShare = 0.5f;

bool Within(double v, double lo, double hi) { return v >= lo && v <= hi; }

// Whether a touch point lies on the screen, edges included.
bool OnScreen(double x, double y, int width, int height) { return Within(x, 0, width) && Within(y, 0, height); }

// An ad unit identifier: letters, digits and "-_.:/~", at most 200 of them;
// empty for no banner.
bool ValidAdUnit(const std::string& id) {
  constexpr std::size_t kMaxAdUnit = 200;
  // Size counts bytes. The empty string passes here and in all_of, which is true for an empty
  // range, so "no banner" needs no case of its own.
  if (id.size() > kMaxAdUnit) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_.:/~").find(c) != std::string_view::npos;
  });
}

// A local date and time as YYYY-MM-DDTHH:MM:SS, each field in its range.
std::optional<platform::LocalDateTime> ParseClock(const std::string& text) {
  constexpr int kFirstYear = 1970, kLastYear = 9999;
  // The length comes first: with exactly 19 characters, the fixed positions here and the
  // substrings below are all inside the text.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  // Reads one fixed-width run of digits. ParseInt takes a minus sign, so without the sign test an
  // hour of "-0" would pass as 0.
  const auto field = [&text](std::size_t at, std::size_t length, int& value) {
    return ParseInt(text.substr(at, length), value) && text[at] != '-' && text[at] != '+';
  };
  platform::LocalDateTime t;
  if (!field(0, 4, t.year) || !field(5, 2, t.month) || !field(8, 2, t.day) || !field(11, 2, t.hour) ||
      !field(14, 2, t.minute) || !field(17, 2, t.second)) {
    return std::nullopt;
  }
  // The month must be in range before it indexes kDays below. The hour, minute and second need no
  // lower limit, as signs were refused above; the day's upper limit waits for the month's length.
  // A second of 60 is refused.
  if (t.year < kFirstYear || t.year > kLastYear || t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 ||
      t.minute > 59 || t.second > 59) {
    return std::nullopt;
  }
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap only when 400 divides them: 2000 is, 2100 is not.
  const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  // The comparison adds 1 as a bool: February 2024 allows 28 + 1 = 29 days, February 2023 just 28.
  if (t.day > kDays[t.month - 1] + (t.month == 2 && leap)) return std::nullopt;
  return t;
}

}  // namespace

// Builds the help text as one string. The default ad unit and the lines of ScenarioHelp are taken
// from their source; the other defaults and limits are literals that repeat the initial values in
// Options and the constants, so a change there has to be made here too.
std::string Usage() {
  return "usage: orolume [options]\n"
         "Runs Orolume on a simulated phone and prints what the app did, each line stamped with its time in\n"
         "seconds.\n"
         "\n"
         "device:\n"
         "  --width PX          screen width in pixels, 100 to 8192 (default 1080)\n"
         "  --height PX         screen height in pixels, 100 to 8192 (default 2340); at most 40 megapixels in all\n"
         "  --dpi DPI           screen density in dots per inch, one that makes the screen 1 to 40 inches\n"
         "                      across; 0 = not reported (default 440)\n"
         "  --safe-area X,Y,W,H safe area in pixels, origin bottom-left, at least half the screen each way\n"
         "                      (default: the whole screen)\n"
         "  --data DIR          the app's data folder, where its settings are kept (default out/data)\n"
         "  --camera ANSWER     the camera permission: granted, denied, ask (the user wants an explanation)\n"
         "                      or never (denied for good, no dialog) (default granted)\n"
         "  --location ANSWER   the precise location permission, as --camera, or coarse (approximate only)\n"
         "                      (default granted)\n"
         "  --storage ANSWER    the gallery's answer to a save: granted, denied or ask (the user wants an\n"
         "                      explanation) (default granted)\n"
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
         "  --accuracy M        the fix's horizontal accuracy in metres, above 0 and at most 10000 (default 5)\n"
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
         "  --scenario FILE     timed events, one a line (a regular file of at most 4 MiB), each \"T EVENT\" with\n"
         "                      T its time in seconds (0 to 86400); \"#\" starts a comment:\n" +
         ScenarioHelp() +
         "  --clock T           the phone's local date and time at the start, YYYY-MM-DDTHH:MM:SS, for runs\n"
         "                      that must repeat (default: the machine's local time)\n"
         "world:\n"
         "  --world DIR         folder of the terrain tiles and the peak catalogue (default: the generated world)\n"
         "run:\n"
         "  --frames N          frames to run; a frame lasts 1/60 s, or longer after \"T fps\" (default 480)\n"
         "  --seconds S         seconds of game time to run, 0 to 86400, in place of --frames\n"
         "  --verbose           also print each line's frame and the developer's figures: scene coordinates,\n"
         "                      the screen hub's metrics\n"
         "  --help              this text\n"
         "\n"
         "Touch positions are pixels from the screen's bottom-left corner. Bad options, bad scenario lines\n"
         "and a screenshot whose file could not be written are refused before the run, with exit code 2; a\n"
         "run whose catalogue does not load, or whose screenshot fails as it is written, exits with code 1;\n"
         "otherwise 0, also when the app quits.\n";
}

namespace {

// A file the run writes at its end, checked before the run starts.
std::optional<std::string> CheckOutputFile(const std::string& option, const std::string& path) {
  namespace fs = std::filesystem;
  const std::string file = option + ": " + Printable(path) + ": ";
  // Passing an error code makes the file system queries report failure through it instead of
  // throwing. A query that fails answers false, which in the two folder checks leads to a refusal.
  std::error_code error;
  // A bare name such as shot.png has no parent path; made absolute, it gets the current folder as
  // its parent, which the checks below can test.
  const fs::path absolute = fs::absolute(path, error);
  if (error) return file + error.message();
  if (fs::is_directory(absolute, error)) return file + "is a folder; give a file name";
  const fs::path folder = absolute.parent_path();
  const std::string shownFolder = Printable(folder.string());
  if (!fs::exists(folder, error)) return file + "its folder " + shownFolder + " does not exist";
  if (!fs::is_directory(folder, error)) return file + shownFolder + " is not a folder";
  // Creating a file in a folder takes both write and search permission on it.
  if (access(folder.c_str(), W_OK | X_OK) != 0) return file + "its folder " + shownFolder + " is not writable";
  if (fs::exists(absolute, error) && access(absolute.c_str(), W_OK) != 0) return file + "is not writable";
  return std::nullopt;
}

}  // namespace

// Fills o as it goes and returns the first error found, or nothing when all is well. After an
// error o may hold part of the options, so it does not describe a run. A repeated option replaces
// its earlier value, except --back, which adds a press, and --scenario, which adds a file. Fields
// whose option is not given keep the value they came in with.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& o) {
  std::vector<std::string> scenarios;  // read once the screen's size is known
  // Tells a density given on the command line from the default, since only the former is held
  // against the screen's size.
  bool dpiGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--help" || name == "-h") {
      // Parsing goes on after --help, so a bad option beside it is still reported.
      o.help = true;
      continue;
    }
    if (name == "--new-user") {
      o.newUser = true;
      continue;
    }
    if (name == "--verbose") {
      o.verbose = true;
      continue;
    }
    if (name == "--debug") {
      o.debug = true;
      continue;
    }
    // The options that take a value. A new one needs an entry here and a branch below: without the
    // entry it is unknown, and without the branch its value is read and dropped in silence.
    static const char* const kWithValue[] = {"--width",  "--height", "--dpi", "--safe-area", "--frames", "--seconds",
                                             "--data",   "--world",  "--lat", "--lon",       "--alt",
                                             "--gps-wait", "--heading", "--pitch", "--roll", "--ar-yaw-offset", "--ar-fov", "--drag", "--back", "--scenario", "--screenshot", "--photo", "--pictures", "--screenshots",
                                             "--camera", "--location", "--ads", "--ad-unit",
                                             "--storage", "--accuracy", "--clock"};
    // Tested before the value is looked for, so that a misspelt last option is called unknown
    // rather than short of a value.
    if (std::find(std::begin(kWithValue), std::end(kWithValue), name) == std::end(kWithValue)) {
      return "unknown option " + Quoted(name) + " (see --help)";
    }
    if (i + 1 >= args.size()) return name + " needs a value";
    // The next argument is the value whatever it looks like, which lets "--lon -70" work; "--width
    // --height" tries to read "--height" as a number and is refused. Advancing i here keeps the
    // loop from taking the value for an option.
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
      // 0 is let through and means no density reported; the check against the screen after the
      // loop skips it.
      if (!ParseDouble(v, dpi) || dpi < 0 || dpi > 10000) return "--dpi needs a number from 0 to 10000, got " + Quoted(v);
      o.dpi = static_cast<float>(dpi);
      dpiGiven = true;
    } else if (name == "--safe-area") {
      // A trailing comma leaves an empty last part, as "1,,3,4" has one inside.
      if (v.empty() || v.back() == ',') return "--safe-area needs X,Y,W,H in pixels, got " + Quoted(v);
      double part[4];
      std::stringstream in(v);
      std::string item;
      int count = 0;
      while (std::getline(in, item, ',')) {
        // The count is tested before it indexes part, so a fifth number is refused instead of
        // being written past the array. An empty part between commas fails in ParseDouble.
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
      // An empty world folder stands for the generated world in Options, so an empty argument is
      // refused rather than silently read as that.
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
      // Compared before parsing, as "none" is no number. The reset removes the preset tap at 3 s;
      // leaving the option out keeps it.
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
      // A folder that does not exist yet passes; just an existing path of another kind is refused.
      // The status is fetched once and both questions are asked of it.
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
      // A full turn either way: -90 and 270 are both accepted and kept as written, with no
      // wrapping.
      if (!ParseDouble(v, deg) || !Within(deg, -360, 360)) {
        return name + " needs degrees from -360 to 360, got " + Quoted(v);
      }
      // A reference picks the field, so the one assignment below serves all four options. The last
      // arm takes whatever is left, so a further angle option needs its own arm.
      float& angle = name == "--heading" ? o.heading : name == "--pitch" ? o.pitch : name == "--roll" ? o.roll : o.arYawOffset;
      angle = static_cast<float>(deg);
    } else if (name == "--ar-fov") {
      double deg = 0;
      if (!ParseDouble(v, deg) || !Within(deg, kMinFov, kMaxFov)) {
        return "--ar-fov needs degrees from 20 to 120, got " + Quoted(v);
      }
      o.arFov = static_cast<float>(deg);
    } else if (name == "--drag") {
      if (v.empty() || v.back() == ',') return "--drag needs X1,Y1,X2,Y2,T,S, got " + Quoted(v);
      double part[6];
      std::stringstream in(v);
      std::string item;
      int count = 0;
      while (std::getline(in, item, ',')) {
        // As for the safe area, the count guards the array: a seventh number is refused before it
        // would be stored.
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
      // Coarse is not an answer of its own: it is stored as a refused precise permission plus a
      // flag.
      if (location && v == "coarse") {
        o.location = platform::device::PermissionAnswer::Denied;
        o.coarseOnly = true;
      } else if (const auto answer = PermissionAnswerNamed(v)) {
        (location ? o.location : o.camera) = *answer;
        // Clears what an earlier "--location coarse" set, so the last one given wins in full.
        if (location) o.coarseOnly = false;
      } else {
        return name + " needs granted, denied, ask or never" + (location ? std::string(" or coarse") : "") +
               ", got " + Quoted(v);
      }
    } else if (name == "--clock") {
      o.clock = ParseClock(v);
      if (!o.clock) return "--clock needs a local date and time YYYY-MM-DDTHH:MM:SS from 1970 to 9999, got " + Quoted(v);
    } else if (name == "--storage") {
      const auto answer = StorageAnswerNamed(v);
      // The test is for an unknown name, not for the value: denied is stored as 0.
      if (!answer) return "--storage needs granted, denied or ask, got " + Quoted(v);
      o.storage = *answer;
    } else if (name == "--accuracy") {
      double m = 0;
      if (!ParseDouble(v, m) || m <= 0 || m > kMaxAccuracy) {
        return "--accuracy needs metres above 0 and at most 10000, got " + Quoted(v);
      }
      o.accuracy = static_cast<float>(m);
    } else if (name == "--ads") {
      if (!AdsAnswerNamed(v)) return "--ads needs allow, refuse, error or fail, got " + Quoted(v);
      o.ads = v;
    } else if (name == "--ad-unit") {
      if (!ValidAdUnit(v)) return "--ad-unit needs letters, digits and -_.:/~, at most 200, got " + Quoted(v);
      // An empty value is stored as a given but empty unit, which differs from leaving the option
      // out: then adUnit holds nothing and the app's default applies.
      o.adUnit = v;
    } else if (name == "--alt") {
      double m = 0;
      if (!ParseDouble(v, m) || !Within(m, kMinAltitude, kMaxAltitude)) {
        return "--alt needs metres from -1000 to 10000, got " + Quoted(v);
      }
      o.altitude = static_cast<float>(m);
    }
  }
  // From here on the checks combine several options, so they wait until the last argument has been
  // read.
  if (static_cast<long long>(o.width) * o.height > kMaxScreenPixels) {
    return "--width and --height make " + std::to_string(o.width) + " x " + std::to_string(o.height) +
           " px, more than the 40 megapixels of any phone or tablet";
  }
  if (o.safeArea) {
    const platform::Rect& s = *o.safeArea;
    if (s.x + s.width > static_cast<float>(o.width) || s.y + s.height > static_cast<float>(o.height)) {
      return "--safe-area must lie inside the screen";
    }
    // Insets take the notch and the system bars, never most of the screen.
    if (s.width < o.width * kMinSafeShare || s.height < o.height * kMinSafeShare) {
      // On the default screen, 0,0,1080,1100 ends here: half of 2340 is 1170.
      return "--safe-area must leave the interface at least half the screen's width and height";
    }
  }
  // A density given describes this screen; the default is a phone's own.
  if (dpiGiven && o.dpi > 0) {
    // The diagonal by Pythagoras: 1080 x 2340 gives about 2577 px, at 440 dpi about 5.9 inches. A
    // 100 x 100 screen at the default density would come to 0.3 inches; as the default is not
    // tested, such a screen needs no --dpi beside it.
    const double inches = std::hypot(o.width, o.height) / o.dpi;
    if (inches < kMinDiagonalInches || inches > kMaxDiagonalInches) {
      return "--dpi " + platform::FloatText(o.dpi) + " makes the screen " + platform::FixedText(inches, 1) +
             " inches across; phones and tablets have 1 to 40 (or give 0 for no density)";
    }
  }
  // The earlier test let each coordinate go up to 8192; this one applies the real width and
  // height, so x = 2000 passes there and fails here on a screen 1080 px wide.
  if (o.drag && (!OnScreen(o.drag->from.x, o.drag->from.y, o.width, o.height) ||
                 !OnScreen(o.drag->to.x, o.drag->to.y, o.width, o.height))) {
    return "--drag must lie on the screen, " + ScreenBounds(o.width, o.height);
  }
  for (const std::string& path : scenarios) {
    // Files are read in the order given, with one list passed to each call, and the first error
    // ends the parse.
    if (auto error = ReadScenario(path, o.scenario, o.width, o.height)) return *error;
  }
  return std::nullopt;
}


}  // namespace orolume::app
