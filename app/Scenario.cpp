/*
 * Turns lines of text into timed events and schedules what each does to the phone. A single table
 * of events drives it all: a line is looked up there by its second word, checked by that entry's
 * word parser and number bounds, and later scheduled by the same entry's function; the help text
 * is built from it too. Reading a file splits it into lines, passes each to the line reader and
 * keeps the events only when every line is valid. The schedule functions index the arguments
 * without checking them, so they depend on events that came through the line reader.
 */
#include "app/Scenario.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "app/InputBounds.h"
#include "app/PhoneActions.h"
#include "app/Terminal.h"
#include "platform/core/math.h"
#include "platform/services/permission.h"
#include "platform/services/ar.h"

namespace orolume::app {
namespace {

using platform::device::Device;
using platform::device::PermissionAnswer;

// Several messages and help texts below write these limits out, such as 8192 px or 1000 bytes, so
// a changed limit needs its texts changed with it.
constexpr double kMaxNoiseDegrees = 45;
constexpr double kMaxSlidePixels = 8192;
constexpr std::size_t kMaxScenarioText = 1000;
// Ids up to here fit an int, into which the checked double is converted when the press is
// scheduled.
constexpr double kMaxPeakId = 1e6;
constexpr int kMaxFramesPerSecond = 60;
constexpr int kMinFramesPerSecond = 1;
constexpr int kMaxFingers = 10;
constexpr int kMaxAdErrorCode = 99;
// The same value the runner gives the phone's first fix, so a fix event changes the place and the
// horizontal accuracy but not this.
constexpr float kVerticalAccuracy = 8;  // metres
// Far more than a day of events; larger files are no scenario.
constexpr std::uintmax_t kMaxScenarioBytes = 4u << 20;

platform::Vector2 Point(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }
// The values passed here are whole already: they passed a whole-number bound or were stored from
// an int or an enum. No fraction is left to round.
int Whole(double v) { return platform::Mathf::FloatToInt(v); }

// The permissions a scenario names, by the platform's names.
const char* PermissionNamed(const std::string& name) {
  // Null means an unknown name, which the permission event reports as an error before it stores
  // anything.
  if (name == "camera") return platform::Permission::kCamera;
  if (name == "location") return platform::Permission::kFineLocation;
  if (name == "coarse") return platform::Permission::kCoarseLocation;
  return nullptr;
}

// Why the AR session stops tracking: the platform's reason numbers.
std::optional<int> ReasonNamed(const std::string& name) {
  // The words are tried first, then a bare number strictly between the platform's "none" and its
  // count, so that "none" cannot be given as a reason for losing tracking.
  if (name == "light") return platform::kArReasonInsufficientLight;
  if (name == "features") return platform::kArReasonInsufficientFeatures;
  if (name == "motion") return platform::kArReasonExcessiveMotion;
  int n = 0;
  if (ParseInt(name, n) && n > platform::kArReasonNone && n < platform::kArReasonCount) return n;
  return std::nullopt;
}

// The AR session's states by name, in the platform's order from 0.
constexpr std::array<const char*, 8> kArStates = {"none",  "unsupported",  "checking", "install",
                                                  "installing", "ready", "initialising", "tracking"};

// The two flags are "whole numbers only" and "the lower bound itself is excluded". Both are off
// here, so fractions pass and both ends count as inside.
NumberArg Range(double lo, double hi, const char* outside) {
  return {lo, hi, false, false, NumberArg::Screen::None, outside};
}
NumberArg WholeRange(double lo, double hi, const char* outside) {
  return {lo, hi, true, false, NumberArg::Screen::None, outside};
}
// Zero is excluded and the upper end is allowed: a drag of 0 s is refused, one of 0.1 s or of
// exactly the maximum passes.
NumberArg Length(double hi, const char* outside) { return {0, hi, false, true, NumberArg::Screen::None, outside}; }
// The 0 for the upper bound is never compared. ReadScenarioLine puts the screen's width or height
// in its place, as the table is built without knowing the screen.
NumberArg ScreenX(const char* outside) { return {0, 0, false, false, NumberArg::Screen::X, outside}; }
NumberArg ScreenY(const char* outside) { return {0, 0, false, false, NumberArg::Screen::Y, outside}; }

using Words = std::function<std::optional<std::string>(const ScenarioLine&, ScenarioEvent&, std::size_t&)>;

// One word from a fixed set, then the numbers.
Words OnOff() {
  // Word 0 is the time and word 1 the event, so the answer is word 2 and a valid line has exactly
  // three. Setting next to 3 leaves no word to be read as a number.
  return [](const ScenarioLine& l, ScenarioEvent& e, std::size_t& next) -> std::optional<std::string> {
    const auto& w = l.words;
    if (w.size() != 3 || (w[2] != "on" && w[2] != "off")) return e.kind + " takes on or off";
    e.on = w[2] == "on";
    next = 3;
    return std::nullopt;
  };
}

// The rest of the line after one space, as typed or copied.
Words RestOfLine(bool required) {
  // The text is cut from the raw line instead of being joined from the words, since splitting into
  // words loses the spacing between them.
  return [required](const ScenarioLine& l, ScenarioEvent& e, std::size_t& next) -> std::optional<std::string> {
    const std::string_view line = l.text;
    // The search for the event's word starts after the time, so only blanks lie before the match.
    // In "2 type  hi" the time ends at 1, "type" is found at 2 and ends at 6; one space is
    // skipped, and the text from 7 on is " hi", with the second space kept.
    std::size_t at = line.find(l.words[1], line.find(l.words[0]) + l.words[0].size()) + l.words[1].size();
    if (at < line.size()) ++at;
    e.text = std::string(line.substr(std::min(at, line.size())));
    if (required && e.text.empty()) return e.kind + " takes the text to type";
    // The size counts bytes, so a character that UTF-8 writes in three bytes uses up three of the
    // 1000.
    if (e.text.size() > kMaxScenarioText) return e.kind + " takes at most 1000 bytes of text";
    // Marks every word as taken, so that text such as "12 34" is typed and not checked as numbers.
    next = l.words.size();
    return std::nullopt;
  };
}

// Each entry gives the event's word, synopsis, help, the name of the user's input, a word parser,
// the number bounds and the schedule function. The input's name is for the note that the app is in
// the background; null marks a change that gets no such note. Schedule functions run before the
// first frame, while the actions they pass to At run when their time comes, so those capture
// copies of the values. The help lists the events in this order.
std::vector<EventSpec> MakeEvents() {
  std::vector<EventSpec> events;
  events.push_back({"ar", "ar STATE",
                    "the AR service's state: none, unsupported, checking, install, installing, ready, initialising, "
                    "tracking, or its number 0 to 7", nullptr,
                    [](const ScenarioLine& l, ScenarioEvent& e, std::size_t& next) -> std::optional<std::string> {
                      const auto& w = l.words;
                      // The list is searched by content, and the position found is the state's
                      // number: "ready" is at index 5, so "ar ready" and "ar 5" store the same
                      // argument.
                      const auto named = w.size() == 3 ? std::find(kArStates.begin(), kArStates.end(), w[2])
                                                       : kArStates.end();
                      if (named != kArStates.end()) {
                        e.args.push_back(static_cast<double>(named - kArStates.begin()));
                        next = w.size();
                      } else {
                        // Leaves the word to the number check, which accepts 0 to 7, reports a
                        // word that is no number, and asks for one number when nothing was given.
                        next = 2;
                      }
                      return std::nullopt;
                    },
                    {WholeRange(0, 7, "an AR state is a whole number from 0 to 7 or a name: none, unsupported, "
                                      "checking, install, installing, ready, initialising, tracking")},
                    [](const ScenarioEvent& e, PhoneActions& p) {
                      const int state = Whole(e.args[0]);
                      p.At(e.seconds, [state](Device& d) { d.ar.state = state; });
                    }});
  events.push_back({"back", "back", "the back key", "back key", {}, {},
                    [](const ScenarioEvent& e, PhoneActions& p) { p.BackKey(e.seconds); }});
  events.push_back({"tap", "tap X Y", "a one-finger tap at X Y, pixels from the bottom-left", "tap", {},
                    {ScreenX("a tap lies on the screen"), ScreenY("a tap lies on the screen")},
                    [](const ScenarioEvent& e, PhoneActions& p) { p.Tap(e.seconds, Point(e.args[0], e.args[1])); }});
  events.push_back({"drag", "drag X1 Y1 X2 Y2 S",
                    "a one-finger drag from X1 Y1 to X2 Y2 (pixels from the bottom-left) lasting S s, above 0 and at "
                    "most 600", "drag",
                    {},
                    {ScreenX("a drag lies on the screen"), ScreenY("a drag lies on the screen"),
                     ScreenX("a drag lies on the screen"), ScreenY("a drag lies on the screen"),
                     Length(kMaxDragSeconds, "a drag lasts more than 0 s and at most 600 s")},
                    [](const ScenarioEvent& e, PhoneActions& p) {
                      p.Drag(e.seconds, Point(e.args[0], e.args[1]), Point(e.args[2], e.args[3]), e.args[4]);
                    }});
  events.push_back({"gps", "gps on|off", "the user switches location on or off", nullptr, OnOff(), {},
                    [](const ScenarioEvent& e, PhoneActions& p) {
                      const bool on = e.on;
                      p.At(e.seconds, [on](Device& d) { d.location.enabledByUser = on; });
                    }});
  events.push_back({"fix", "fix LAT LON ALT [ACC]",
                    "the location service's fix moves there, with a horizontal accuracy of ACC m (above 0, at most "
                    "10000; default: the accuracy of the fix before)",
                    nullptr, {},
                    {Range(-90, 90, "a fix's latitude is from -90 to 90 degrees"),
                     Range(-180, 180, "a fix's longitude is from -180 to 180 degrees"),
                     Range(kMinAltitude, kMaxAltitude, "a fix's altitude is from -1000 to 10000 m"),
                     {0, kMaxAccuracy, false, true, NumberArg::Screen::None,
                      "a fix's accuracy is above 0 and at most 10000 m", true}},
                    [](const ScenarioEvent& e, PhoneActions& p) {
                      const float lat = static_cast<float>(e.args[0]), lon = static_cast<float>(e.args[1]),
                                  alt = static_cast<float>(e.args[2]);
                      // Without a fourth number the accuracy stays open until the event runs. It
                      // is then taken from the fix in force at that moment, which an earlier fix
                      // event may have set, not from the one at the start.
                      const std::optional<float> accuracy =
                          e.args.size() > 3 ? std::optional<float>(static_cast<float>(e.args[3])) : std::nullopt;
                      p.At(e.seconds, [lat, lon, alt, accuracy](Device& d) {
                        d.location.SetFix(lat, lon, alt, accuracy.value_or(d.location.fixAccuracy()),
                                          kVerticalAccuracy);
                      });
                    }});
  events.push_back({"photo", "photo", "a tap on the photo button", "press on the photo button", {}, {},
                    [](const ScenarioEvent& e, PhoneActions& p) { p.PressPhotoButton(e.seconds); }});
  events.push_back({"pose", "pose HEADING PITCH ROLL", "the phone turns, as --heading, --pitch and --roll", nullptr, {},
                    {Range(-360, 360, "a pose's heading, pitch and roll are from -360 to 360 degrees"),
                     Range(-360, 360, "a pose's heading, pitch and roll are from -360 to 360 degrees"),
                     Range(-360, 360, "a pose's heading, pitch and roll are from -360 to 360 degrees")},
                    [](const ScenarioEvent& e, PhoneActions& p) {
                      const platform::device::Pose pose{static_cast<float>(e.args[0]), static_cast<float>(e.args[1]),
                                                        static_cast<float>(e.args[2])};
                      p.At(e.seconds, [pose](Device& d) { d.SetPose(pose); });
                    }});
  events.push_back({"noise", "noise DEG", "the magnetometer wavers by up to DEG, 0 to 45, each frame", nullptr, {},
                    {Range(0, kMaxNoiseDegrees, "the compass noise is from 0 to 45 degrees")},
                    [](const ScenarioEvent& e, PhoneActions& p) {
                      const float degrees = static_cast<float>(e.args[0]);
                      p.At(e.seconds, [degrees](Device& d) { d.compass.noiseDegrees = degrees; });
                    }});
  events.push_back({"focus", "focus on|off", "the app regains or loses focus", "focus", OnOff(), {},
                    [](const ScenarioEvent& e, PhoneActions& p) {
                      const bool on = e.on;
                      p.At(e.seconds, [on](Device& d) { d.SetFocus(on); });
                    }});
  // The text may be empty here, unlike for typing: "5 clipboard" alone empties the clipboard.
  events.push_back({"clipboard", "clipboard TEXT", "the clipboard holds the rest of the line", nullptr,
                    RestOfLine(false), {},
                    [](const ScenarioEvent& e, PhoneActions& p) {
                      const std::string text = e.text;
                      p.At(e.seconds, [text](Device& d) { d.clipboard.text = text; });
                    }});
  events.push_back({"type", "type TEXT", "the rest of the line is typed into the focused field", "typing",
                    RestOfLine(true), {},
                    [](const ScenarioEvent& e, PhoneActions& p) {
                      const std::string text = e.text;
                      p.At(e.seconds, [text](Device& d) { d.Type(text); });
                    }});
  events.push_back({"key", "key enter|backspace", "a key of the on-screen keyboard", "key",
                    [](const ScenarioLine& l, ScenarioEvent& e, std::size_t& next) -> std::optional<std::string> {
                      const auto& w = l.words;
                      if (w.size() != 3 || (w[2] != "enter" && w[2] != "backspace")) {
                        return "key takes enter or backspace";
                      }
                      e.text = w[2];
                      next = w.size();
                      return std::nullopt;
                    },
                    {},
                    [](const ScenarioEvent& e, PhoneActions& p) {
                      const bool enter = e.text == "enter";
                      p.At(e.seconds, [enter](Device& d) { enter ? d.PressEnter() : d.PressBackspace(); });
                    }});
  // Words are split at blanks, so the name or path is a single word; one with a space in it gives
  // too many words and is refused.
  events.push_back({"press", "press NAME",
                    "a tap at the centre of the active object of that name or path, such as GPSInfo/Panel/Confirm",
                    "press",
                    [](const ScenarioLine& l, ScenarioEvent& e, std::size_t& next) -> std::optional<std::string> {
                      if (l.words.size() != 3) return "press takes the name of the object to tap";
                      e.text = l.words[2];
                      next = l.words.size();
                      return std::nullopt;
                    },
                    {},
                    [](const ScenarioEvent& e, PhoneActions& p) { p.PressNamed(e.seconds, e.text); }});
  events.push_back({"peak", "peak ID", "a tap on the label of the peak with that id", "press on a label", {},
                    {WholeRange(0, kMaxPeakId, "a peak is named by its whole-number id")},
                    [](const ScenarioEvent& e, PhoneActions& p) { p.PressPeak(e.seconds, Whole(e.args[0])); }});
  // Only the name is taken here. DX, DY and S go on to the number check, which counts arguments
  // from 0, so this parser must not store one of its own. DX and DY may be negative, for a slide
  // to the left or down.
  events.push_back({"slide", "slide NAME DX DY S",
                    "a finger from the centre of that object, moved by DX, DY pixels over S s: the rulers, the "
                    "height bar", "slide",
                    [](const ScenarioLine& l, ScenarioEvent& e, std::size_t& next) -> std::optional<std::string> {
                      if (l.words.size() < 3) return "slide takes the name of the object, DX, DY and S";
                      e.text = l.words[2];
                      next = 3;
                      return std::nullopt;
                    },
                    {Range(-kMaxSlidePixels, kMaxSlidePixels, "a slide moves at most 8192 px each way"),
                     Range(-kMaxSlidePixels, kMaxSlidePixels, "a slide moves at most 8192 px each way"),
                     Length(kMaxDragSeconds, "a slide lasts more than 0 s and at most 600 s")},
                    [](const ScenarioEvent& e, PhoneActions& p) {
                      p.Slide(e.seconds, e.text, Point(e.args[0], e.args[1]), e.args[2]);
                    }});
  events.push_back({"permission", "permission camera|location|coarse ANSWER",
                    "the user changes a permission, as in the system settings or in a dialog still open; answers as "
                    "--camera", nullptr,
                    [](const ScenarioLine& l, ScenarioEvent& e, std::size_t& next) -> std::optional<std::string> {
                      const auto& w = l.words;
                      const auto answer = w.size() == 4 ? PermissionAnswerNamed(w[3]) : std::nullopt;
                      if (w.size() != 4 || !PermissionNamed(w[2]) || !answer) {
                        return "permission takes camera, location or coarse, then granted, denied, ask or never";
                      }
                      // Stores the platform's name for the permission, not the scenario's word,
                      // because the phone's permissions are set under that name.
                      e.text = PermissionNamed(w[2]);
                      // The answer travels as a number among the arguments and is cast back to the
                      // enum when scheduled; a double holds such small whole numbers exactly.
                      e.args.push_back(static_cast<double>(*answer));
                      next = w.size();
                      return std::nullopt;
                    },
                    {},
                    [](const ScenarioEvent& e, PhoneActions& p) {
                      const std::string name = e.text;
                      const auto answer = static_cast<PermissionAnswer>(Whole(e.args[0]));
                      p.At(e.seconds, [name, answer](Device& d) { d.permissions.Set(name, answer); });
                    }});
  events.push_back({"storage", "storage ANSWER",
                    "the gallery's answer to the next saves, as --storage: granted, denied or ask", nullptr,
                    [](const ScenarioLine& l, ScenarioEvent& e, std::size_t& next) -> std::optional<std::string> {
                      const auto answer = l.words.size() == 3 ? StorageAnswerNamed(l.words[2]) : std::nullopt;
                      if (!answer) return "storage takes granted, denied or ask";
                      e.args.push_back(*answer);
                      next = l.words.size();
                      return std::nullopt;
                    },
                    {},
                    [](const ScenarioEvent& e, PhoneActions& p) {
                      const int answer = Whole(e.args[0]);
                      p.At(e.seconds, [answer](Device& d) { d.gallery.permission = answer; });
                    }});
  events.push_back({"return", "return", "the user comes back to the app from another page", nullptr, {}, {},
                    [](const ScenarioEvent& e, PhoneActions& p) {
                      p.At(e.seconds, [](Device& d) { d.ReturnToApp(); });
                    }});
  events.push_back({"tracking", "tracking lost REASON|ok",
                    "the AR session stops tracking (light, features, motion or a reason number from 1 to 7), or "
                    "tracks again", nullptr,
                    [](const ScenarioLine& l, ScenarioEvent& e, std::size_t& next) -> std::optional<std::string> {
                      const auto& w = l.words;
                      const std::optional<int> reason =
                          w.size() == 4 && w[2] == "lost" ? ReasonNamed(w[3]) : std::nullopt;
                      // Two forms are valid: three words ending in "ok", or four with "lost" and a
                      // known reason. Anything else, such as "lost" without a reason, leaves the
                      // reason empty and ends here.
                      if (!(w.size() == 3 && w[2] == "ok") && !reason) {
                        return "tracking takes ok, or lost and a reason: light, features, motion or a number from 1 "
                               "to 7";
                      }
                      // "ok" is stored as 0, a number that cannot come from a valid "lost", so one
                      // call serves both forms.
                      e.args.push_back(reason.value_or(0));
                      next = w.size();
                      return std::nullopt;
                    },
                    {},
                    [](const ScenarioEvent& e, PhoneActions& p) {
                      // This call takes the event's time itself, so it is not wrapped in At as the
                      // other changes to the phone are.
                      p.device().LoseTracking(e.seconds, Whole(e.args[0]));
                    }});
  events.push_back({"fps", "fps N",
                    "the phone draws at most N frames a second from then on, 1 to 60 (the app asks for 60); the "
                    "frames of --frames follow it", nullptr,
                    {},
                    {Range(kMinFramesPerSecond, kMaxFramesPerSecond, "fps takes frames per second from 1 to 60")},
                    [](const ScenarioEvent& e, PhoneActions& p) {
                      // Turns a rate into the length of a frame: 50 becomes 0.02 s. The lower
                      // bound of 1 keeps the division away from zero, and since fractions are
                      // allowed, 12.5 gives 0.08 s.
                      const double seconds = 1 / e.args[0];
                      p.At(e.seconds, [seconds](Device& d) { d.frameSeconds = seconds; });
                    }});
  events.push_back({"fingers", "fingers N X Y S",
                    "N fingers, 1 to 10, put down at once in a row about X Y and lifted S s later", "touch", {},
                    {WholeRange(1, kMaxFingers, "fingers takes a whole number of fingers from 1 to 10, then X Y S"),
                     ScreenX("a touch lies on the screen"), ScreenY("a touch lies on the screen"),
                     Length(kMaxDragSeconds, "a touch lasts more than 0 s and at most 600 s")},
                    [](const ScenarioEvent& e, PhoneActions& p) {
                      p.Fingers(e.seconds, Whole(e.args[0]), Point(e.args[1], e.args[2]), e.args[3]);
                    }});
  events.push_back({"ads", "ads allow|refuse|error|fail [CODE]|refresh",
                    "the user gives or withdraws consent (also after answering); the next consent update fails; the "
                    "next load fails (code 0 to 99, default 0); the SDK reloads the banner by itself", nullptr,
                    [](const ScenarioLine& l, ScenarioEvent& e, std::size_t& next) -> std::optional<std::string> {
                      const auto& w = l.words;
                      // "refresh" is tested apart because AdsAnswerNamed does not list it among
                      // the answers.
                      const bool answer = w.size() == 3 && (AdsAnswerNamed(w[2]) || w[2] == "refresh");
                      int code = 0;
                      // The code's range is checked here because the argument stored below makes
                      // ReadScenarioLine skip its number check for this event.
                      const bool failWithCode = w.size() == 4 && w[2] == "fail" && ParseInt(w[3], code) &&
                                                code >= 0 && code <= kMaxAdErrorCode;
                      if (!answer && !failWithCode) {
                        return "ads takes allow, refuse, error, fail (optionally with an error code from 0 to 99) or "
                               "refresh";
                      }
                      e.text = w[2];
                      // Stored for every answer, 0 when no code was given, since the schedule
                      // function reads the first argument whatever the answer is.
                      e.args.push_back(code);
                      next = w.size();
                      return std::nullopt;
                    },
                    {},
                    [](const ScenarioEvent& e, PhoneActions& p) { p.Ads(e.seconds, e.text, Whole(e.args[0])); }});
  return events;
}

}  // namespace

const std::vector<EventSpec>& ScenarioEvents() {
  // Built on the first call and unchanged afterwards, so the pointers that FindEvent returns into
  // it stay valid while the program runs.
  static const std::vector<EventSpec> events = MakeEvents();
  return events;
}

// Returns null for an unknown name. The runner looks an event's kind up again and uses the result
// unchecked, which relies on ReadScenarioLine having refused unknown kinds.
const EventSpec* FindEvent(std::string_view name) {
  for (const EventSpec& spec : ScenarioEvents()) {
    if (name == spec.name) return &spec;
  }
  return nullptr;
}

// Returns an error text or nothing. Success with an empty event means a line without words, which
// the caller must tell apart from a line that gave an event.
std::optional<std::string> ReadScenarioLine(const ScenarioLine& line, std::optional<ScenarioEvent>& event) {
  const std::vector<std::string>& w = line.words;
  event.reset();
  if (w.empty()) return std::nullopt;
  ScenarioEvent e;
  if (!ParseDouble(w[0], e.seconds) || e.seconds < 0 || e.seconds > kMaxSeconds) {
    return "a line starts with its time in seconds from 0 to 86400, got " + Quoted(w[0]);
  }
  if (w.size() < 2) return std::string("the event is missing");
  e.kind = w[1];
  const EventSpec* spec = FindEvent(e.kind);
  if (!spec) return "unknown event " + Quoted(e.kind);
  // The numbers start after the time and the event's word unless a word parser moves this on.
  std::size_t first = 2;
  if (spec->words) {
    if (auto error = spec->words(line, e, first)) return error;
  }
  // The number check is skipped only when the word parser took every word and stored an argument,
  // as for "ar ready". Events without arguments still pass through it, so "back 5" is refused
  // because "back" takes 0 numbers, and a bare "tap" is told that it takes 2.
  if (first < w.size() || e.args.empty()) {
    // Counts the bounds before the first optional one, so an optional number must come last in its
    // entry. For "fix" this gives 3 of 4, and the message says "3 or 4 numbers".
    std::size_t required = 0;
    while (required < spec->numbers.size() && !spec->numbers[required].optional) ++required;
    const std::size_t given = w.size() - std::min(first, w.size());
    if (given < required || given > spec->numbers.size()) {
      const std::size_t n = spec->numbers.size();
      const std::string counts =
          required == n ? std::to_string(n) : std::to_string(required) + " or " + std::to_string(n);
      return e.kind + " takes " + counts + (n == 1 ? " number" : " numbers");
    }
    const std::size_t n = given;
    for (std::size_t i = first; i < w.size(); ++i) {
      double v = 0;
      if (!ParseDouble(w[i], v)) return "not a number: " + Quoted(w[i]);
      e.args.push_back(v);
    }
    // Events that could not take effect on the phone are refused, not dropped.
    for (std::size_t i = 0; i < n; ++i) {
      // Bound and argument share an index because a word parser that leaves numbers to this check
      // has stored none itself.
      const NumberArg& bound = spec->numbers[i];
      const double v = e.args[i];
      double lo = bound.lo, hi = bound.hi;
      // The edge itself counts as on the screen: at a width of 1080, an X of 1080 passes and
      // 1080.5 does not.
      if (bound.screen == NumberArg::Screen::X) hi = line.screenWidth;
      if (bound.screen == NumberArg::Screen::Y) hi = line.screenHeight;
      // With aboveLo the lower end is refused, otherwise it is allowed. A whole number equals its
      // own floor, so 2 fingers pass and 2.5, whose floor is 2, do not.
      const bool inside = (bound.aboveLo ? v > lo : v >= lo) && v <= hi && (!bound.whole || v == std::floor(v));
      if (!inside) {
        std::string message = bound.outside;
        if (bound.screen != NumberArg::Screen::None) {
          message += ", " + ScreenBounds(line.screenWidth, line.screenHeight);
        }
        return message;
      }
    }
  }
  event = std::move(e);
  return std::nullopt;
}

// Adds the file's events to those already in the list, in the order of the lines and not sorted by
// time. On an error the list stays as it was.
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
  // Checked before reading, so that a huge file is refused without loading any of it.
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) return file + "cannot be read: " + error.message();
  if (size > kMaxScenarioBytes) return file + "is larger than 4 MiB";
  // Binary mode leaves line ends as they are in the file; the carriage return of a Windows line
  // end is removed line by line below.
  std::ifstream in(path, std::ios::binary);
  if (!in) return file + "cannot be opened";
  // The cap holds while reading too, in case the file grew meanwhile.
  std::string text;
  std::array<char, 64 * 1024> chunk;
  // The last read usually comes up short and fails, yet it has delivered bytes, hence the test of
  // gcount. A file of 100000 bytes gives 65536, then 34464 with a failed read, then 0, which ends
  // the loop.
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScenarioBytes) return file + "is larger than 4 MiB";
  }
  // Reaching the end also leaves the stream failed, so only bad(), which reports a real read
  // error, is tested.
  if (in.bad()) return file + "cannot be read";

  // A byte-order mark, as some editors write, is no part of the first line.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  std::vector<ScenarioEvent> read;
  while (std::getline(lines, line)) {
    // Blank lines and comment lines count too, so the number in a message matches the one an
    // editor shows.
    ++number;
    // Cut before anything is parsed, so a "#" ends the text of "type" and "clipboard" as well and
    // cannot be part of it.
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Carries the line both whole and in words: RestOfLine needs the original spacing, the other
    // parsers need only the words.
    ScenarioLine parsed{line, {}, screenWidth, screenHeight};
    std::stringstream words(line);
    for (std::string word; words >> word;) parsed.words.push_back(word);
    std::optional<ScenarioEvent> event;
    // The first bad line ends the reading, and its message starts with the path and line number,
    // as in "walk.txt:3: ".
    if (auto bad = ReadScenarioLine(parsed, event)) {
      return Printable(path) + ":" + std::to_string(number) + ": " + *bad;
    }
    if (event) read.push_back(std::move(*event));
  }
  if (lines.bad()) return file + "cannot be read";
  // Reached only when every line was valid, which is why the events were gathered in a list of
  // their own until now.
  events.insert(events.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  return std::nullopt;
}

std::string ScenarioHelp() {
  constexpr std::size_t kColumn = 24;
  constexpr std::size_t kWidth = 100;
  std::string help;
  for (const EventSpec& spec : ScenarioEvents()) {
    std::string head = std::string("  T ") + spec.synopsis;
    // The help text wrapped at word breaks under its column.
    std::istringstream words(spec.help);
    // The help starts on the synopsis's line only if at least two spaces fit between them. The
    // head for "drag X1 Y1 X2 Y2 S" has 22 characters and is padded to 24; the one for "pose
    // HEADING PITCH ROLL" has 27 and gets a line to itself.
    std::string line = head.size() + 1 < kColumn ? head + std::string(kColumn - head.size(), ' ') : head;
    // True while the line has no help word yet, so that the next word follows the column without
    // another space.
    bool fresh = head.size() + 1 < kColumn;
    if (!fresh) {
      help += line + "\n";
      line = std::string(kColumn, ' ');
      fresh = true;
    }
    for (std::string word; words >> word;) {
      // A line breaks only after it holds a word, so a word too long for the width still gets
      // printed, on a line of its own, and no empty line comes before it.
      if (!fresh && line.size() + 1 + word.size() > kWidth) {
        help += line + "\n";
        line = std::string(kColumn, ' ');
        fresh = true;
      }
      line += (fresh ? "" : " ") + word;
      fresh = false;
    }
    // Writes out the last line, which the loop above leaves unfinished.
    help += line + "\n";
  }
  return help;
}

}  // namespace orolume::app
