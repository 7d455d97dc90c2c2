/*
 * Drives an immediate-mode button with simulated touches and checks in which frames it reports a
 * tap. The fixture hands touches to the device and steps the engine; during a frame the probe's
 * OnGUI asks the button and notes the frame number. The tests then compare those notes with the
 * frame in which a finger lifted. A touch has to be set before the frame that should see it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/device/Device.h"
#include "platform/ui/gui.h"

namespace orolume::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes the frames in which its button reported a tap.
class TapProbe : public Component {
 public:
  Rect area;
  std::vector<std::int64_t> frames;
  void OnGUI() override {
    if (GUI::Button(area)) frames.push_back(Time::frameCount());
  }
};

class UIGuiTest : public ::testing::Test {
 protected:
  UIGuiTest() {
    device.screen.width = 800;
    device.screen.height = 600;
    probe = GameObject::Create("Probe")->AddComponent<TapProbe>();
    probe->area = {100, 100, 200, 100};
    engine.Frame();
  }
  // Presses at the first point, moves through the rest a frame each, and
  // lifts at the last.
  void Stroke(int finger, const std::vector<Vector2>& path) {
    // A one-point path still takes two frames, one for the press and one for the lift, because the
    // loop starts at index 1.
    device.TouchDown(finger, path.front());
    engine.Frame();
    for (std::size_t i = 1; i < path.size(); ++i) {
      device.TouchMove(finger, path[i]);
      engine.Frame();
    }
    device.TouchUp(finger, path.back());
    engine.Frame();
  }

  device::Device device;
  // Built from the device, so it must stay declared after it: members are constructed in order and
  // destroyed in reverse.
  Engine engine{device};
  TapProbe* probe = nullptr;
};

TEST_F(UIGuiTest, AButtonReportsTapsThatBeganAndEndedInside) {
  struct Case {
    std::string name;
    std::vector<Vector2> path;
    bool reported;
  };
  // The button spans x 100 to 300 and y 100 to 200 with the far edges excluded, so a tap at x =
  // 300 misses while a lift at (290, 190) counts.
  const std::vector<Case> cases = {
      {"tap inside", {{150, 150}}, true},
      {"press inside, lift outside", {{150, 150}, {350, 150}}, false},
      {"press outside, lift inside", {{50, 150}, {150, 150}}, false},
      {"wander out and back", {{150, 150}, {600, 500}, {290, 190}}, true},
      {"on the far edges", {{300, 150}}, false},
  };
  for (const Case& c : cases) {
    probe->frames.clear();
    Stroke(1, c.path);
    // The counter still holds the lift frame's number after Frame returns, so the probe must have
    // noted exactly this value, once.
    const std::int64_t lifted = Time::frameCount();
    if (c.reported) {
      EXPECT_THAT(probe->frames, ElementsAre(lifted)) << c.name;
    } else {
      EXPECT_THAT(probe->frames, IsEmpty()) << c.name;
    }
  }
}

TEST_F(UIGuiTest, AFullScreenButtonSeesEveryCompletedTap) {
  probe->area = {0, 0, 800, 600};
  Stroke(1, {{10, 10}});
  Stroke(1, {{700, 500}, {20, 30}});
  device.TouchDown(1, {100, 100});
  device.TouchDown(2, {400, 100});
  engine.Frame();
  device.TouchUp(2, {400, 100});
  engine.Frame();
  device.TouchUp(1, {100, 100});
  engine.Frame();
  // One tap from each stroke, then one from each of the two overlapping fingers.
  EXPECT_EQ(probe->frames.size(), 4u);
  EXPECT_EQ(probe->frames[3] - probe->frames[2], 1) << "each finger's lift is its own tap";
}

}  // namespace
}  // namespace orolume::platform
