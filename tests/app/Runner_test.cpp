#include "app/Runner.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orolume::app {
namespace {

struct Result {
  int exitCode;
  std::string output;
};

// Runs the built runner with stderr folded into the output.
Result RunRunner(const std::string& args) {
  const std::string command = std::string(OROLUME_RUNNER) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(RunnerOptions, BadOptionsAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--width"}, "--width needs a value"},
      {{"--width", "wide"}, "--width needs a whole number"},
      {{"--height", "0"}, "--height needs a whole number"},
      {{"--width", "12.5"}, "--width needs a whole number"},
      {{"--dpi", "-1"}, "--dpi needs a number"},
      {{"--dpi", "nan"}, "--dpi needs a number"},
      {{"--safe-area", "0,0,100"}, "--safe-area needs X,Y,W,H"},
      {{"--safe-area", "0,0,100,100,5"}, "--safe-area needs X,Y,W,H"},
      {{"--safe-area", "0,0,2000,100"}, "inside the screen"},
      {{"--frames", "-3"}, "--frames needs a whole number"},
      {{"--seconds", "soon"}, "--seconds needs a number"},
      {{"--data", ""}, "--data needs a folder"},
  };
  for (const Case& c : cases) {
    Options o;
    const auto error = ParseOptions(c.args, o);
    ASSERT_TRUE(error.has_value()) << c.args[0];
    EXPECT_NE(error->find(c.says), std::string::npos) << *error;
  }
}

TEST(RunnerOptions, GoodOptionsDescribeTheDevice) {
  Options o;
  ASSERT_FALSE(ParseOptions({"--width", "720", "--height", "1600", "--dpi", "320", "--safe-area", "0,48,720,1500",
                             "--seconds", "2.5", "--data", "/tmp/x"},
                            o));
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1600);
  EXPECT_EQ(o.dpi, 320.0f);
  ASSERT_TRUE(o.safeArea);
  EXPECT_EQ(o.safeArea->y, 48.0f);
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.dataFolder, "/tmp/x");
}

TEST(RunnerProcess, HelpListsTheOptions) {
  const Result r = RunRunner("--help");
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option : {"--width", "--height", "--dpi", "--safe-area", "--frames", "--seconds", "--data"}) {
    EXPECT_NE(r.output.find(option), std::string::npos) << option;
  }
}

TEST(RunnerProcess, BadOptionExitsNonZeroWithAMessage) {
  const Result r = RunRunner("--dpi lots");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("orolume: --dpi needs a number"), std::string::npos) << r.output;
}

std::vector<unsigned char> ReadPng(const std::string& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<unsigned char> pixels;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
  image.format = PNG_FORMAT_RGB;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
  return pixels;
}

// The screenshot is the screen at the end of the run, not the last frame
// that happened to be drawn: a photo earlier on draws its own frame, without
// the bars.
TEST(RunnerProcess, TheScreenshotShowsTheLastFrameAfterAPhoto) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orolume-shot-" + std::to_string(getpid()));
  const std::string common = "--width 108 --height 234 --dpi 44 --seconds 3 --data " + (dir / "data").string() +
                             " --pictures " + (dir / "pictures").string();
  const Result plain = RunRunner(common + " --photo none --screenshot " + (dir / "plain.png").string());
  const Result photo = RunRunner(common + " --photo 1.5 --screenshot " + (dir / "photo.png").string());
  ASSERT_EQ(plain.exitCode, 0) << plain.output;
  ASSERT_EQ(photo.exitCode, 0) << photo.output;
  ASSERT_NE(photo.output.find("photo saved"), std::string::npos) << photo.output;
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  const auto a = ReadPng((dir / "plain.png").string(), w1, h1);
  const auto b = ReadPng((dir / "photo.png").string(), w2, h2);
  std::filesystem::remove_all(dir);
  ASSERT_EQ(w1, 108);
  ASSERT_EQ(h1, 234);
  ASSERT_EQ(a.size(), b.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differing += std::abs(a[i] - b[i]) > 8;
  EXPECT_EQ(differing, 0u) << "once the shutter has faded, a run with a photo ends on the same screen";
}

TEST(RunnerProcess, PrintsTheHubMetrics) {
  const std::string data = std::filesystem::temp_directory_path() / ("orolume-runner-" + std::to_string(getpid()));
  const Result r = RunRunner("--dpi 192 --safe-area 0,100,1080,2100 --frames 3 --data " + data);
  std::filesystem::remove_all(data);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("after 3 frames"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("dpiScale 2\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("paddingTop 140, realPaddingBottom 100"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("innerHeight 2100, innerOffset -20"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace orolume::app

namespace orolume::app {
namespace {

TEST(RunnerScenario, ReadsEventsAndNamesTheBadLine) {
  const std::string path = std::filesystem::temp_directory_path() / ("orolume-scenario-" + std::to_string(getpid()));
  struct Case {
    const char* text;
    const char* says;  // empty: accepted
  } cases[] = {
      {"# comment only\n\n0.3 ar 5\n2 back\n3 tap 10 20  # a tap\n4 drag 1 2 3 4 0.2\n5 gps off\n6 fix 23.5 121 10\n", ""},
      {"soon back\n", ":1: a line starts with its time"},
      {"1\n", ":1: the event is missing"},
      {"0 back\n1 jump\n", ":2: unknown event 'jump'"},
      {"1 tap 10\n", ":1: tap takes 2 numbers"},
      {"1 ar 9\n", ":1: an AR state is a whole number"},
      {"1 gps maybe\n", ":1: gps takes on or off"},
      {"1 drag 1 2 3 4 0\n", ":1: a drag lasts more than 0 s"},
      {"1 fix 23 x 0\n", ":1: not a number: 'x'"},
  };
  for (const Case& c : cases) {
    {
      std::ofstream out(path);
      out << c.text;
    }
    std::vector<ScenarioEvent> events;
    const auto error = ReadScenario(path, events);
    if (*c.says == 0) {
      EXPECT_FALSE(error) << *error;
      ASSERT_EQ(events.size(), 6u);
      EXPECT_EQ(events[0].kind, "ar");
      EXPECT_EQ(events[4].kind, "gps");
      EXPECT_FALSE(events[4].on);
      EXPECT_EQ(events[5].args, (std::vector<double>{23.5, 121, 10}));
    } else {
      ASSERT_TRUE(error) << c.text;
      EXPECT_NE(error->find(c.says), std::string::npos) << *error;
    }
  }
  std::filesystem::remove(path);
  std::vector<ScenarioEvent> none;
  EXPECT_NE(ReadScenario("/nonexistent/scenario.txt", none)->find("cannot be opened"), std::string::npos);
}

}  // namespace
}  // namespace orolume::app
