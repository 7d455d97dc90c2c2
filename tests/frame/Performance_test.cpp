// The frame-rate watch: windows of 10 s of game time outside the terrain
// spinner, the mean of the per-frame rates, the coarser step it picks, and
// when it stops.
#include "frame/Performance.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "frame/Setting.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/device/Device.h"
#include "platform/services/settings.h"
#include "scenes/Builder.h"
#include "tests/support/MainScene.h"
#include "tests/support/TempFolder.h"
#include "view/geo/LoadingTerrain.h"

namespace orolume {
namespace {

using namespace platform;
namespace fs = std::filesystem;

// The watch and the setting it moves, on their own.
class PerformanceTest : public ::testing::Test {
 protected:
  PerformanceTest() {
    device.app.dataFolder = folder;
  }
  ~PerformanceTest() override { PlayerPrefs::Close(); }

  void Boot(int storedPerformance = -1) {
    if (storedPerformance >= 0) {
      ASSERT_TRUE(PlayerPrefs::Open(folder));
      PlayerPrefs::SetInt("performance", storedPerformance);
      PlayerPrefs::Close();
    }
    SceneManager::Register("WatchTest", [this](Scene&) {
      setting = scenes::Node("Setting")->AddComponent<Setting>();
      watch = scenes::Node("Performance")->AddComponent<Performance>();
      watch->setting = setting;
      setting->performance = watch;
    });
    engine.Boot("WatchTest");
  }

  // Frames of `seconds` until the watch has closed a window.
  void RunWindow(double seconds) {
    do {
      engine.Frame(seconds);
    } while (watch->count != 0);
  }

  testing::TempFolder temp{"watch"};
  const std::string folder = temp.path();
  device::Device device;
  Engine engine{device};
  Setting* setting = nullptr;
  Performance* watch = nullptr;
};

struct Window {
  double fps;  // frames per second through the window
  int step;    // the quality step after it
};

// One window after another: a step is taken only when coarser than the one in
// force, and a mean under 10 stops the watch for the run.
TEST_F(PerformanceTest, EachWindowMovesToTheCoarserStepOfItsMean) {
  Boot();
  ASSERT_EQ(setting->sliderQuality, 1);
  const Window windows[] = {
      {25, 1},    // exactly 25: fast enough
      {20, 2},    // exactly 20: below 25
      {18, 3},
      {30, 3},    // never finer
      {10, 4},    // exactly 10: below 15
      {12, 4},
      {22, 4},
      {9.5, 5},
  };
  for (const Window& w : windows) {
    ASSERT_TRUE(watch->gameObject()->activeSelf()) << w.fps;
    RunWindow(1 / w.fps);
    EXPECT_EQ(setting->sliderQuality, w.step) << w.fps;
    EXPECT_EQ(Setting::quality, 3 * w.step + 2) << w.fps;
    EXPECT_EQ(PlayerPrefs::GetInt("quality", 1), w.step) << w.fps;
  }
  EXPECT_FALSE(watch->gameObject()->activeSelf()) << "stopped for the run";
  EXPECT_FALSE(watch->disabled);
  EXPECT_FALSE(PlayerPrefs::HasKey("performance")) << "not for later runs";
}

// A steady rate on a band's edge belongs to the finer side, though the
// frame clock's whole nanoseconds and the single-precision sum read it a
// hair under.
TEST_F(PerformanceTest, ARateOnABandsEdgeKeepsTheFinerStep) {
  Boot();
  const Window windows[] = {{25, 1}, {20, 2}, {15, 3}, {10, 4}, {9.99, 5}};
  for (const Window& w : windows) {
    RunWindow(1 / w.fps);
    EXPECT_EQ(setting->sliderQuality, w.step) << w.fps;
  }
}

TEST_F(PerformanceTest, AWindowClosesOnlyPastTenSeconds) {
  Boot();
  // 0.5 s frames: 20 make 10 s exactly, which does not close the window.
  engine.Frame(0.5);
  for (int i = 1; i < 20; ++i) engine.Frame(0.5);
  EXPECT_EQ(watch->count, 20);
  EXPECT_EQ(setting->sliderQuality, 1);
  engine.Frame(0.5);
  EXPECT_EQ(watch->count, 0);
  EXPECT_EQ(setting->sliderQuality, 5);
}

TEST_F(PerformanceTest, FramesUnderTheSpinnerAreNotCounted) {
  Boot();
  LoadingTerrain::open = true;
  for (int i = 0; i < 200; ++i) engine.Frame(0.2);
  EXPECT_EQ(watch->count, 0);
  EXPECT_EQ(watch->time, 0);
  EXPECT_EQ(setting->sliderQuality, 1);
  LoadingTerrain::open = false;
  RunWindow(0.2);
  EXPECT_EQ(setting->sliderQuality, 5);
}

// The clock gives a frame of no length one nanosecond: a rate of a billion
// frames a second that would hide a whole window of slow frames.
TEST_F(PerformanceTest, AFrameOfNoLengthIsSkipped) {
  Boot();
  for (int i = 0; i < 20; ++i) engine.Frame(0.2);
  engine.Frame(0);
  EXPECT_EQ(watch->count, 20);
  RunWindow(0.2);
  EXPECT_EQ(setting->sliderQuality, 5);
}

TEST_F(PerformanceTest, OnlyAStoredZeroKeepsItOffAtTheStart) {
  const struct Case {
    int stored;  // −1: absent
    bool on;
  } cases[] = {{-1, true}, {0, false}, {1, true}, {2, true}};
  for (const Case& c : cases) {
    PlayerPrefs::Close();
    fs::remove_all(folder);
    fs::create_directories(folder);
    Boot(c.stored);
    engine.Frame();
    EXPECT_EQ(watch->gameObject()->activeSelf(), c.on) << c.stored;
    EXPECT_EQ(watch->disabled, !c.on) << c.stored;
    EXPECT_EQ(PlayerPrefs::GetInt("performance", -1), c.stored) << "stores nothing";
  }
}

TEST_F(PerformanceTest, SwitchedOffItStaysOff) {
  Boot();
  watch->Disabled(false);
  EXPECT_FALSE(PlayerPrefs::HasKey("performance"));
  // Once off, saving later changes nothing.
  watch->Disabled(true);
  EXPECT_FALSE(PlayerPrefs::HasKey("performance"));
  for (int i = 0; i < 100; ++i) engine.Frame(0.2);
  EXPECT_EQ(setting->sliderQuality, 1);
}

// The real main scene on a slow phone: the spinner's time is left out and
// the first window after it takes the step.
struct SlowPhone {
  double fps;
  int step;
  bool stops;
};

void PrintTo(const SlowPhone& p, std::ostream* os) { *os << p.fps << " fps"; }

class PerformanceMainSceneTest : public testing::MainSceneTest, public ::testing::WithParamInterface<SlowPhone> {
 protected:
  PerformanceMainSceneTest() {
    device.app.dataFolder = folder + "/data";
    device.frameSeconds = 1 / GetParam().fps;
  }
};

TEST_P(PerformanceMainSceneTest, TheFirstWindowAfterTheSpinnerTakesItsStepOnce) {
  StartView();
  // Slow frames load the tiles, a few frames each, over more game time.
  for (int i = 0; i < 600 && LoadingTerrain::open; ++i) engine.Frame();
  ASSERT_FALSE(LoadingTerrain::open);
  Setting* setting = FindObjectOfType<Setting>(true);
  Performance* watch = FindObjectOfType<Performance>(true);
  ASSERT_EQ(setting->sliderQuality, 1) << "the spinner's frames did not count";
  engine.Advance(11);
  EXPECT_EQ(setting->sliderQuality, GetParam().step);
  EXPECT_EQ(Setting::quality, 3 * GetParam().step + 2);
  EXPECT_EQ(watch->gameObject()->activeSelf(), !GetParam().stops);
}

INSTANTIATE_TEST_SUITE_P(Rates, PerformanceMainSceneTest,
                         ::testing::Values(SlowPhone{25, 1, false}, SlowPhone{20, 2, false},
                                           SlowPhone{16, 3, false}, SlowPhone{8, 5, true}),
                         [](const ::testing::TestParamInfo<SlowPhone>& info) {
                           return std::to_string(static_cast<int>(info.param.fps)) + "fps";
                         });

}  // namespace
}  // namespace orolume
