/*
 * Checks that Debug passes messages to the installed sink in call order, with their level and
 * text.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <vector>

namespace orolume::platform {

TEST(DebugLog, SinkReceivesLevelAndText) {
  std::vector<std::pair<LogLevel, std::string>> seen;
  Debug::SetSink([&](LogLevel level, const std::string& text) { seen.emplace_back(level, text); });
  Debug::LogError("disk full");
  Debug::Log("hello");
  // The sink captures a local by reference, so it must be replaced before the test returns.
  Debug::SetSink({});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, LogLevel::Error);
  EXPECT_EQ(seen[0].second, "disk full");
  EXPECT_EQ(seen[1].first, LogLevel::Info);
}

}  // namespace orolume::platform
