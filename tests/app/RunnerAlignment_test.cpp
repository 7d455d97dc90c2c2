// The runner's last word on the promise of the app: how far the names stand
// from their peaks in the phone's own camera image.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

namespace orolume::app {
namespace {

constexpr const char* kLine = "labels off their summits: ";

// The runner's output, stderr folded in, in a data folder of its own.
std::string RunRunner(const std::string& args) {
  const testing::TempFolder temp{"alignment"};
  const std::string data = temp.path();
  const std::string command = std::string(OROLUME_RUNNER) + " --photo none --data " + data + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  pclose(pipe);
  return output;
}

// The number after `label` on the alignment line.
double After(const std::string& output, const std::string& label) {
  const std::size_t line = output.find(kLine);
  const std::size_t at = output.find(label, line);
  return line == std::string::npos || at == std::string::npos ? -1 : std::atof(output.c_str() + at + label.size());
}

TEST(RunnerAlignment, TheNamesStandOnThePeaksUnlessTheCompassReadsTheTiltedPhoneWrong) {
  struct Case {
    const char* args;
    double medianAtLeast, medianBelow, worstBelow;
  } cases[] = {
      {"", 0, 0.1, 0.3},
      // The compass's tilt error: the view stands some 6.7° off the world.
      {"--pitch 10 --heading 123", 5.5, 8, 8},
      // A slow drag to the left by that much (0.2° a density unit of 4.58 px,
      // and the 10 px a touch travels before it drags) puts the names back.
      {"--pitch 10 --heading 123 --drag 700,1200,544,1200,3.5,2", 0, 0.5, 0.5},
  };
  for (const Case& c : cases) {
    const std::string out = RunRunner(c.args);
    ASSERT_NE(out.find(kLine), std::string::npos) << c.args << "\n" << out;
    const double median = After(out, "median "), worst = After(out, "worst ");
    EXPECT_GE(median, c.medianAtLeast) << c.args;
    EXPECT_LT(median, c.medianBelow) << c.args;
    EXPECT_LT(worst, c.worstBelow) << c.args;
    EXPECT_GE(After(out, "over "), 3) << c.args;
  }
}

TEST(RunnerAlignment, SaidInEveryRunThatReachesTheMainViewAndInNoOther) {
  EXPECT_NE(RunRunner("--lat 35 --lon 139 --seconds 4").find(std::string(kLine) + "no label on screen"),
            std::string::npos)
      << "out of the region: the view stands over the empty fallback";
  EXPECT_EQ(RunRunner("--camera never --seconds 2").find(kLine), std::string::npos);
}

}  // namespace
}  // namespace orolume::app
