/*
 * Checks that the scenario reader, the event table, the usage text and the README agree. Single
 * lines go through ReadLine for their parsed arguments or error text, and the table from
 * ScenarioEvents is the reference for both documents. The README comparison runs both ways, so an
 * event or option added on one side only fails here.
 */
#include "app/Scenario.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

#include "app/Options.h"

namespace orolume::app {
namespace {

// Returns the reader's error text, or nothing on success, when the parsed line is in event.
std::optional<std::string> ReadLine(const std::string& text, std::optional<ScenarioEvent>& event) {
  ScenarioLine line{text, {}, 1080, 2340};
  std::istringstream words(text);
  for (std::string word; words >> word;) line.words.push_back(word);
  return ReadScenarioLine(line, event);
}

// The AR service's states are read by name as well as by number.
TEST(ScenarioGrammar, ArStatesAreNamedOrNumbered) {
  struct Case {
    const char* line;
    double state;
  } cases[] = {{"1 ar none", 0}, {"1 ar install", 3}, {"1 ar ready", 5}, {"1 ar tracking", 7}, {"1 ar 4", 4}};
  for (const Case& c : cases) {
    std::optional<ScenarioEvent> event;
    const auto error = ReadLine(c.line, event);
    ASSERT_FALSE(error) << c.line << ": " << *error;
    ASSERT_TRUE(event);
    // The leading 1 is not among the arguments: "1 ar ready" gives just {5}. The braces matter, as
    // parentheses would make a vector of that length.
    EXPECT_EQ(event->args, std::vector<double>{c.state}) << c.line;
  }
  std::optional<ScenarioEvent> event;
  const auto error = ReadLine("1 ar sleeping", event);
  ASSERT_TRUE(error);
  // A word that is no state name is read as a number, hence this wording.
  EXPECT_NE(error->find("not a number: 'sleeping'"), std::string::npos) << *error;
}

// Every event of the grammar is read, scheduled and listed from its one
// entry: the usage text names each one.
TEST(ScenarioGrammar, TheUsageListsEveryEventOfTheTable) {
  const std::string usage = Usage();
  for (const EventSpec& spec : ScenarioEvents()) {
    EXPECT_NE(usage.find(std::string("T ") + spec.synopsis), std::string::npos) << spec.name;
    EXPECT_TRUE(spec.schedule) << spec.name;
    // Compares addresses, so two entries sharing a name would fail for one of them.
    EXPECT_EQ(FindEvent(spec.name), &spec);
  }
}

}  // namespace
}  // namespace orolume::app

namespace orolume::app {
namespace {

std::set<std::string> OptionsIn(const std::string& text) {
  std::set<std::string> found;
  // A named object because the iterators keep a pointer to it. A match stops at the first other
  // character, so "--size=2" gives "--size".
  const std::regex option("--[a-z][a-z-]*");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it) {
    found.insert(it->str());
  }
  return found;
}

// The README's tables of options and events and the usage text name the
// same options and the same events.
TEST(RunnerDocumentation, TheReadmeAndTheUsageAgree) {
  std::ifstream in(std::string(OROLUME_SOURCE_DIR) + "/README.md");
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string optionRows, eventRows;
  std::istringstream lines(readme);
  for (std::string line; std::getline(lines, line);) {
    // Keeps the first cell only, so options mentioned in a description don't count.
    if (line.rfind("| `--", 0) == 0) optionRows += line.substr(0, line.find(" | ")) + "\n";
    if (line.rfind("| `T ", 0) == 0) eventRows += line + "\n";
  }
  const std::string usage = Usage();
  std::string usageOptions;
  std::istringstream usageLines(usage);
  for (std::string line; std::getline(usageLines, line);) {
    // For "  --size W" the space is at 8, and 8 - 2 takes the six characters of "--size". With no
    // space the length is huge and substr stops at the line's end.
    if (line.rfind("  --", 0) == 0) usageOptions += line.substr(2, line.find(' ', 2) - 2) + "\n";
  }
  EXPECT_EQ(OptionsIn(optionRows), OptionsIn(usageOptions));
  for (const EventSpec& spec : ScenarioEvents()) {
    EXPECT_NE(eventRows.find(std::string("| `T ") + spec.name), std::string::npos) << spec.name;
  }
  std::istringstream rows(eventRows);
  for (std::string row; std::getline(rows, row);) {
    // The prefix "| `T " is 5 characters long. The name ends at a space, or at the backtick when
    // the event has no arguments.
    const std::string name = row.substr(5, row.find_first_of(" `", 5) - 5);
    EXPECT_TRUE(FindEvent(name)) << row;
  }
}

}  // namespace
}  // namespace orolume::app
