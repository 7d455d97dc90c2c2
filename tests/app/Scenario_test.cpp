#include "app/Scenario.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/Options.h"

namespace orolume::app {
namespace {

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
    EXPECT_EQ(event->args, std::vector<double>{c.state}) << c.line;
  }
  std::optional<ScenarioEvent> event;
  const auto error = ReadLine("1 ar sleeping", event);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("not a number: 'sleeping'"), std::string::npos) << *error;
}

// Every event of the grammar is read, scheduled and listed from its one
// entry: the usage text names each one.
TEST(ScenarioGrammar, TheUsageListsEveryEventOfTheTable) {
  const std::string usage = Usage();
  for (const EventSpec& spec : ScenarioEvents()) {
    EXPECT_NE(usage.find(std::string("T ") + spec.synopsis), std::string::npos) << spec.name;
    EXPECT_TRUE(spec.schedule) << spec.name;
    EXPECT_EQ(FindEvent(spec.name), &spec);
  }
}

}  // namespace
}  // namespace orolume::app
