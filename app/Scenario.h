#pragma once
// The scenario grammar: one timed event a line. Each event is one entry of
// a table, with its name, its words and numbers with their bounds, its help
// text and the phone action it schedules; the reader, the dispatch and the
// usage text all read that table.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orolume::app {

class PhoneActions;

// One timed event of a scenario file.
struct ScenarioEvent {
  double seconds = 0;
  std::string kind;          // the event's name in the table
  std::vector<double> args;  // numbers in the order the event takes them
  bool on = true;            // for "gps on|off" and "focus on|off"
  std::string text;          // for clipboard, type, key and press; the permission's name
};

// Where one number of an event must lie. Screen bounds run from 0 to the
// screen's width (X) or height (Y), and their message names them.
struct NumberArg {
  enum class Screen { None, X, Y };
  double lo = 0, hi = 0;
  bool whole = false;
  bool aboveLo = false;  // lo itself is refused
  Screen screen = Screen::None;
  const char* outside = "";  // the message for a number outside its bounds
  bool optional = false;     // may be left out, with those after it
};

// The words of a line, and the screen the taps must lie on.
struct ScenarioLine {
  std::string_view text;           // the line without its comment
  std::vector<std::string> words;  // words[0] is the time, words[1] the event
  int screenWidth = 0, screenHeight = 0;
};

struct EventSpec {
  const char* name;
  const char* synopsis;  // as the usage text and the README show it, without the time
  const char* help;      // what the event does, for the usage text
  // What the user does in the app, as the runner names it when it cannot
  // reach an app in the background; nullptr for the phone's own changes.
  const char* input;
  // Reads the words after the name into the event, for events that take
  // words; returns an error, or sets `numbersFrom` to the first word that is
  // a number (past the end when the event takes no numbers).
  std::function<std::optional<std::string>(const ScenarioLine&, ScenarioEvent&, std::size_t& numbersFrom)> words;
  std::vector<NumberArg> numbers;  // after the words
  // The phone action the event schedules.
  std::function<void(const ScenarioEvent&, PhoneActions&)> schedule;
};

// Every event a scenario may hold, in the order the usage text lists them.
const std::vector<EventSpec>& ScenarioEvents();
const EventSpec* FindEvent(std::string_view name);

// Reads a scenario file: one event a line, "#" starts a comment. Returns an
// error text naming the file and line for a bad one; taps and drags must lie
// on a screen of the given size.
std::optional<std::string> ReadScenario(const std::string& path, std::vector<ScenarioEvent>& events, int screenWidth,
                                        int screenHeight);
// Reads one line (no comment, no line end); nullopt event for a blank line.
std::optional<std::string> ReadScenarioLine(const ScenarioLine& line, std::optional<ScenarioEvent>& event);

// The events as the usage text lists them, one a line, indented.
std::string ScenarioHelp();

}  // namespace orolume::app
