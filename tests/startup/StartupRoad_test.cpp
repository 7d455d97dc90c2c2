// The start-up road end to end, on the real "Map" scene and a scripted phone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/Device.h"
#include "platform/services/ar.h"
#include "platform/services/location.h"
#include "platform/ui/text.h"
#include "scenes/Scenes.h"
#include "startup/Loading.h"
#include "view/geo/LoadingTerrain.h"
#include "view/geo/OutOfRange.h"
#include "view/peaks/Peak.h"

namespace orolume {
namespace {

using namespace platform;
using ::testing::ElementsAre;
using Status = LocationServiceStatus;

// The tests compare whole strings with these constants, so the ones the app spaces out have to
// pass through HairSpaced as well, or an otherwise equal message would not match.
const char* const kWait = "請稍後";
const char* const kLocationOff = "請開啟手機的定位服務";
const std::string kNeedInstall = HairSpaced("需要安裝最新版的 Google AR 服務，才能繼續使用");
const std::string kInstalling = HairSpaced("正在安裝 Google AR 服務");
const std::string kRetrying = HairSpaced("正在嘗試重新取得 GPS 座標");
const char* const kLoadingData = "資料讀取中";

// Everything the road shows and does, one line per change, with its frame.
class StartupRoadTest : public ::testing::Test {
 protected:
  // Each AR state holds for 0.2 s, which is several frames, because Run samples the screen once a
  // frame and would miss a message that came and went between two samples.
  StartupRoadTest() {
    device.sceneLoadFrames = 3;
    device.ar.state = kArCheckingAvailability;
    device.At(0.2, [](device::Device& d) { d.ar.state = kArNeedsInstall; });
    device.At(0.4, [](device::Device& d) { d.ar.state = kArInstalling; });
    device.At(0.6, [](device::Device& d) { d.ar.state = kArReady; });
  }

  // Boots the scene and records by polling: after each frame it compares the state with the last
  // sample and notes the differences. `seconds` is a point on the engine's clock, not a span
  // counted from the call.
  void Run(double seconds) {
    scenes::RegisterAll();
    engine.Boot("Map");
    loading = FindObjectOfType<Loading>();
    peak = FindObjectOfType<Peak>();
    ASSERT_NE(loading, nullptr);
    std::string message;
    int step = 0;
    bool open = true;
    bool spinner = false;
    // Starts at 1 because scene 0 is the booted "Map"; the scenes added after it are the terrain
    // tiles.
    int scenes = 1;
    bool labelled = false;
    const std::int64_t until = static_cast<std::int64_t>(seconds * 1e9);
    while (engine.nanos() < until) {
      // The checks below run in a fixed order, so events of one frame are listed as message,
      // spinner, tiles, map step, close, labels. The order assertions depend on this when two
      // events share a frame.
      engine.Frame();
      const std::string f = " @" + std::to_string(Time::frameCount());
      if (loading->info->text != message) {
        message = loading->info->text;
        events.push_back("message " + message);
      }
      if (LoadingTerrain::open != spinner) {
        spinner = LoadingTerrain::open;
        events.push_back(spinner ? "spinner on" : "spinner off");
      }
      // A loop, as several tiles can arrive within one frame; each gets its own event, in scene
      // order.
      for (; scenes < SceneManager::sceneCount(); ++scenes) events.push_back("tile " + SceneManager::GetSceneAt(scenes)->name());
      // Only the value at the end of a frame is seen: a step that went from 0 to 2 within one
      // frame would be recorded as 2 alone.
      if (Loading::loadMapStep != step) {
        step = Loading::loadMapStep;
        events.push_back("map step " + std::to_string(step));
        stepFrames.push_back(Time::frameCount());
      }
      if (open && !Loading::open) {
        open = false;
        events.push_back("screen closes");
        closeFrame = Time::frameCount();
      }
      if (!labelled && !peak->visiblePeak.empty()) {
        labelled = true;
        events.push_back("labels");
      }
    }
  }

  // The events of one kind, in order.
  std::vector<std::string> Only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    }
    return out;
  }

  // Gives the first match. An event that never came yields events.size(), so it ranks behind all
  // recorded ones.
  std::size_t IndexOf(const std::string& event) const {
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (events[i] == event) return i;
    }
    return events.size();
  }

  // Has to stay above `engine`: members are built in declaration order, and the engine's
  // initialiser uses the device.
  device::Device device;
  Engine engine{device};
  Loading* loading = nullptr;
  Peak* peak = nullptr;
  std::vector<std::string> events;
  std::vector<std::int64_t> stepFrames;
  // Stays -1 if the screen never closes, a value no recorded frame count equals.
  std::int64_t closeFrame = -1;
};

TEST_F(StartupRoadTest, FromTheARCheckThroughARetriedGPSToTheFirstLabels) {
  // Location stays off until 2 s, well after AR is ready at 0.6 s, so the road has to show the
  // location message and then retry.
  device.location.enabledByUser = false;
  device.At(2.0, [](device::Device& d) { d.location.enabledByUser = true; });
  device.location.SetFix(23.47009f, 120.95732f, 0, 5, 8);
  device.location.StartSequence({{Status::Initializing, 1}, {Status::Running, 0}});
  Run(8);

  // In order, among the screen's messages (a message replaced within its frame is never seen).
  const std::vector<std::string> expected = {
      std::string("message ") + kWait + "...",
      std::string("message ") + kNeedInstall,
      std::string("message ") + kInstalling + "...",
      std::string("message ") + kWait + "...",
      std::string("message ") + kLocationOff,
      std::string("message ") + kRetrying + "...",
      std::string("message ") + kLoadingData + "...",
  };
  const auto messages = Only("message");
  // Matches `expected` as a subsequence: `found` moves on only at the next wanted message, so
  // others in between are skipped. Messages A, X, B against A, B give 1, 1, 2.
  std::size_t found = 0;
  for (const auto& m : messages) {
    if (found < expected.size() && m == expected[found]) ++found;
  }
  EXPECT_EQ(found, expected.size()) << "missing from the message sequence: " << expected[std::min(found, expected.size() - 1)];
  EXPECT_GE(device.location.startCount, 1);
  EXPECT_EQ(device.ar.sessionEnables, 1);

  EXPECT_THAT(Only("tile"), ElementsAre("tile 8", "tile 7", "tile 10", "tile 11", "tile 12", "tile 9", "tile 6",
                                        "tile 5", "tile 4"));
  EXPECT_THAT(Only("map step"), ElementsAre("map step 1", "map step 2"));
  EXPECT_LT(IndexOf("tile 8"), IndexOf("map step 2")) << "step 2 comes once the centre tile is in";
  EXPECT_EQ(closeFrame, stepFrames.back()) << "the screen closes in the end-of-frame step that made step 2";
  EXPECT_LT(IndexOf("spinner on"), IndexOf("tile 8"));
  // The spinner is sampled before the tiles, so this holds only if it goes off in a later frame
  // than the one that brought the last tile.
  EXPECT_LT(IndexOf("tile 4"), IndexOf("spinner off"));
  EXPECT_LT(IndexOf("screen closes"), IndexOf("labels"));
  EXPECT_FALSE(OutOfRange::open);
}

TEST_F(StartupRoadTest, AFixOutsideTheRegionLoadsTheFallbackPointAndOpensTheNotice) {
  device.location.SetFix(30, 121, 0, 5, 8);
  device.location.StartSequence({{Status::Initializing, 1}, {Status::Running, 0}});
  Run(6);
  EXPECT_TRUE(Only("tile").empty()) << "east of the grid every cell is a placeholder";
  EXPECT_THAT(Only("map step"), ElementsAre("map step 1", "map step 2"));
  EXPECT_GT(closeFrame, stepFrames.back()) << "the screen waits 0.5 s behind the notice";
  // 0.5 s at 60 frames a second is 30 frames, with one frame of slack for where the wait begins.
  EXPECT_NEAR(static_cast<double>(closeFrame - stepFrames.back()), 30, 1);
}

TEST_F(StartupRoadTest, ThreeGPSTimeOutsInARowKeepTheScreenUp) {
  // The sequence never reaches Running, so each start of the service ends in a time-out.
  device.location.StartSequence({{Status::Initializing, 0}});
  Run(70);
  EXPECT_GE(device.location.startCount, 3);
  EXPECT_EQ(Loading::loadMapStep, 0);
  EXPECT_TRUE(Loading::open);
  EXPECT_EQ(loading->info->text, "作業逾時，無法取得 GPS 座標");
  EXPECT_TRUE(loading->button->activeSelf()) << "the custom-position button from the first failure on";
}

}  // namespace
}  // namespace orolume
