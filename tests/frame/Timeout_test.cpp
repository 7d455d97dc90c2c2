/*
 * Steps an engine frame by frame and checks in which frame, and at which point of it, a delayed
 * action fires. Timeout::Set returns a Coroutine handle, and StaticCoroutine::Stop takes that
 * handle to cancel the action. Both work through a host object in the current scene, which is
 * built on first need and goes away with that scene, taking its pending actions along. Time moves
 * only when a test calls Frame, Frames or Advance.
 */
#include "frame/Timeout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/StaticCoroutine.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/Device.h"

namespace orolume {
namespace {

using namespace platform;
using ::testing::ElementsAre;

class TimeoutTest : public ::testing::Test {
 protected:
  TimeoutTest() {
    SceneManager::Register("First", [](Scene&) { GameObject::Create("Permission"); });
    SceneManager::Register("Map", [](Scene&) { GameObject::Create("Hub"); });
    engine.Boot("First");
  }
  // Must stay declared before engine: the engine is built from a reference to it, and members are
  // destroyed in reverse order.
  device::Device device;
  Engine engine{device};
  std::vector<std::string> log;
};

// Asks for work during an Update, so that the frame's later phases can be seen.
class Caller : public Component {
 public:
  std::function<void()> onUpdate;
  void Update() override {
    // The slot is emptied before the call, so the work runs in one Update only, and a callback may
    // set onUpdate again without losing it.
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
};

TEST_F(TimeoutTest, ZeroOrNegativeDelayRunsAtTheEndOfThatFrameAfterRendering) {
  for (float delay : {0.0f, -1.0f}) {
    log.clear();
    Caller* caller = GameObject::Create("Caller")->AddComponent<Caller>();
    engine.renderHook = [&] { log.push_back("render"); };
    caller->onUpdate = [&] {
      Timeout::Set([&] { log.push_back("action " + std::to_string(Time::frameCount())); }, delay);
      log.push_back("after Set");
    };
    engine.Frame();
    const std::string frame = std::to_string(Time::frameCount());
    EXPECT_THAT(log, ElementsAre("after Set", "render", "action " + frame)) << "delay " << delay;
    // Destruction waits for the end of a frame, so one more frame is run to remove this caller
    // before the next delay is tried.
    Destroy(caller->gameObject());
    engine.Frame();
  }
}

TEST_F(TimeoutTest, ZeroDelayAskedAtTheEndOfAFrameRunsAtTheNextFrameEnd) {
  std::vector<std::int64_t> frames;
  Timeout::Set([&] {
    frames.push_back(Time::frameCount());
    Timeout::Set([&] { frames.push_back(Time::frameCount()); }, 0);
  }, 0);
  // The inner action is asked for during frame 1's end and must wait for frame 2; the third frame
  // would show a repeat.
  engine.Frames(3);
  EXPECT_THAT(frames, ElementsAre(1, 2));
}

TEST_F(TimeoutTest, DelayRunsOnceInTheFirstFrameThatReachesIt) {
  std::vector<std::int64_t> frames;
  Timeout::Set([&] { frames.push_back(Time::frameCount()); }, 1.3f);
  // 77 frames of 1/60 s make 1.283 s, just short of the delay; the 78th reaches 1.3 s.
  engine.Frames(77);
  EXPECT_TRUE(frames.empty());
  engine.Frames(100);
  EXPECT_THAT(frames, ElementsAre(78));
}

TEST_F(TimeoutTest, StoppingBeforeTheActionCancelsItAndLaterStopsAreHarmless) {
  int runs = 0;
  Coroutine cancelled = Timeout::Set([&] { ++runs; }, 0.5f);
  StaticCoroutine::Stop(cancelled);
  // Adding 10 instead of 1 tells the two actions apart: a total of 11 would mean that the
  // cancelled one ran too.
  Coroutine fired = Timeout::Set([&] { runs += 10; }, 0.1f);
  engine.Advance(1);
  EXPECT_EQ(runs, 10);
  StaticCoroutine::Stop(fired);
  StaticCoroutine::Stop(fired);
  StaticCoroutine::Stop(cancelled);
  StaticCoroutine::Stop(Coroutine());
  EXPECT_FALSE(fired.IsRunning());
}

TEST_F(TimeoutTest, SameActionTwiceGivesTwoIndependentHandles) {
  int runs = 0;
  auto action = [&] { ++runs; };
  Coroutine a = Timeout::Set(action, 0.2f);
  Coroutine b = Timeout::Set(action, 0.2f);
  // A handle stands for one call of Set, not for the action, so stopping one would leave the other
  // pending.
  EXPECT_FALSE(a == b);
  engine.Advance(0.5);
  EXPECT_EQ(runs, 2);
}

TEST_F(TimeoutTest, OneHiddenHostPerScene) {
  EXPECT_EQ(GameObject::Find("StaticCoroutine"), nullptr);
  StaticCoroutine::Stop(Coroutine());
  GameObject* host = GameObject::Find("StaticCoroutine");
  ASSERT_NE(host, nullptr) << "stopping in a scene without a host builds one";
  Timeout::Set([] {}, 1);
  EXPECT_EQ(FindObjectsOfType<StaticCoroutine>().size(), 1u);
  EXPECT_EQ(host->scene()->name(), "First");
}

TEST_F(TimeoutTest, ASceneChangeDropsPendingActionsAndTheNextSceneGetsItsOwnHost) {
  bool firstRan = false;
  Coroutine pending = Timeout::Set([&] { firstRan = true; }, 0.5f);
  SceneManager::LoadScene("Map");
  engine.Frame();
  EXPECT_FALSE(pending.IsRunning());
  EXPECT_FALSE(StaticCoroutine::m_instance) << "the host went with its scene";
  StaticCoroutine::Stop(pending);  // a handle of a host that no longer exists

  bool secondRan = false;
  Timeout::Set([&] { secondRan = true; }, 0);
  // One second is well past the 0.5 s of the dropped action, so it would have fired by now had it
  // survived the change.
  engine.Advance(1);
  EXPECT_FALSE(firstRan);
  EXPECT_TRUE(secondRan);
  EXPECT_EQ(StaticCoroutine::m_instance->gameObject()->scene()->name(), "Map");
}

}  // namespace
}  // namespace orolume
