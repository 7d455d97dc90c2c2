/*
 * Scripts touches, back presses, focus changes, poses and compass noise on a simulated phone and
 * checks what an app gets from them. Input is queued on the device's timeline in seconds; as the
 * engine runs frames, due events take effect, and the tests read them back through Input,
 * component callbacks or the device's own fields. Expected frame numbers assume 60 frames a second
 * from zero, so 0.5 s is frame 30. The timeline tests need no engine and run due events directly.
 */
#include "platform/device/Device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/services/input.h"

namespace orolume::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A frame in which the touch did something other than hold still.
struct Seen {
  // The value of Time::frameCount() just after the frame ran, so the first frame watched by a new
  // engine is 1.
  std::int64_t frame;
  TouchPhase phase;
  Vector2 position;
  Vector2 delta;
  // The matchers need this. It compares floats exactly, so scripted positions are picked to divide
  // evenly.
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument lookup and uses it in failure messages. The names are indexed
// by the enum's value, so they must stay in the order of TouchPhase.
void PrintTo(const Seen& s, std::ostream* os) {
  static const char* const kPhases[] = {"Began", "Moved", "Stationary", "Ended"};
  *os << "frame " << s.frame << " " << kPhases[static_cast<int>(s.phase)] << " at (" << s.position.x << ", "
      << s.position.y << ") by (" << s.delta.x << ", " << s.delta.y << ")";
}

class DeviceTest : public ::testing::Test {
 protected:
  // Runs `frames` frames and lists what the given finger did in each.
  std::vector<Seen> Watch(int fingerId, int frames) {
    // Watching runs the engine, so a script must be queued before the call, and a second call
    // would carry on from where the first stopped.
    std::vector<Seen> seen;
    for (int i = 0; i < frames; ++i) {
      engine.Frame();
      for (int t = 0; t < Input::touchCount(); ++t) {
        const Touch touch = Input::GetTouch(t);
        // Frames in which the finger rests are dropped, which keeps the expected lists down to the
        // changes.
        if (touch.fingerId != fingerId || touch.phase == TouchPhase::Stationary) continue;
        seen.push_back({Time::frameCount(), touch.phase, touch.position, touch.deltaPosition});
      }
    }
    return seen;
  }

  // Must come before the engine, which is built from a reference to it.
  device::Device device;
  Engine engine{device};
};

// ---- scripted input -----------------------------------------------------

struct DragCase {
  std::string name;
  // Both in seconds; the moves are spread evenly over the duration.
  double at, duration;
  int steps;
  Vector2 from, to;
  std::vector<Seen> expected;
};

// Without this, GoogleTest would print the parameter's raw contents in place of its name.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class DragTest : public DeviceTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, BeginsMovesAndEndsInTheFramesTheScriptReaches) {
  const DragCase& c = GetParam();
  // Finger 2 is dragged. Ninety frames reach 1.5 s, well past the latest release in the table at
  // frame 64.
  device.Drag(c.at, 2, c.from, c.to, c.duration, c.steps);
  EXPECT_THAT(Watch(2, 90), ElementsAreArray(c.expected));
  EXPECT_EQ(Input::touchCount(), 0) << "the finger is gone after its release";
}

// The first script moves every 0.2 / 4 = 0.05 s, which is three frames, by (200, 400) / 4 = (50,
// 100). The second moves 10 along x every 0.05 / 6 s, half a frame, so each frame shows 20. The
// lambda at the end names the tests, so case names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Scripts, DragTest,
    ::testing::Values(
        // Moves every third frame; the finger lifts one touch sample after
        // its last move, as on a phone, so the release moves no further.
        DragCase{"SlowerThanTheFrames", 0.5, 0.2, 4, {100, 100}, {300, 500},
                 {{30, TouchPhase::Began, {100, 100}, {0, 0}},
                  {33, TouchPhase::Moved, {150, 200}, {50, 100}},
                  {36, TouchPhase::Moved, {200, 300}, {50, 100}},
                  {39, TouchPhase::Moved, {250, 400}, {50, 100}},
                  {42, TouchPhase::Moved, {300, 500}, {50, 100}},
                  {43, TouchPhase::Ended, {300, 500}, {0, 0}}}},
        // Two moves fall in each frame: a frame reports where the finger got to.
        DragCase{"FasterThanTheFrames", 1.0, 0.05, 6, {0, 0}, {60, 0},
                 {{60, TouchPhase::Began, {0, 0}, {0, 0}},
                  {61, TouchPhase::Moved, {20, 0}, {20, 0}},
                  {62, TouchPhase::Moved, {40, 0}, {20, 0}},
                  {63, TouchPhase::Moved, {60, 0}, {20, 0}},
                  {64, TouchPhase::Ended, {60, 0}, {0, 0}}}},
        // The first move is due in the frame of the touch-down; it waits one
        // frame rather than hide the Began.
        DragCase{"FirstMoveInTheDownFrame", 0.5, 0.005, 1, {10, 10}, {20, 10},
                 {{30, TouchPhase::Began, {10, 10}, {0, 0}},
                  {31, TouchPhase::Moved, {20, 10}, {10, 0}},
                  {32, TouchPhase::Ended, {20, 10}, {0, 0}}}}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.name; });

// The default hold lasts three frames, from 60 to 63. A hold of zero still releases one frame
// after the press, at 121, so Began and Ended are both seen.
TEST_F(DeviceTest, TapPressesAndReleasesInPlace) {
  device.Tap(1.0, 4, {10, 20});
  device.Tap(2.0, 4, {30, 40}, 0);
  EXPECT_THAT(Watch(4, 150), ElementsAre(Seen{60, TouchPhase::Began, {10, 20}, {0, 0}},
                                         Seen{63, TouchPhase::Ended, {10, 20}, {0, 0}},
                                         Seen{120, TouchPhase::Began, {30, 40}, {0, 0}},
                                         Seen{121, TouchPhase::Ended, {30, 40}, {0, 0}}));
}

// Fingers put down together are all down in one frame, and lift together.
TEST_F(DeviceTest, SeveralFingersGoDownAndUpInTheSameFrames) {
  // Finger ids count up from 10, one for each position. The hold of 0.1 s is six frames, so the
  // release falls in frame 36.
  device.Touches(0.5, 10, {{100, 200}, {140, 200}, {180, 200}}, 0.1);
  struct Frame {
    std::int64_t frame;
    std::vector<int> began, ended;
    bool operator==(const Frame&) const = default;
  };
  std::vector<Frame> seen;
  for (int i = 0; i < 60; ++i) {
    engine.Frame();
    Frame f{Time::frameCount(), {}, {}};
    for (int t = 0; t < Input::touchCount(); ++t) {
      const Touch touch = Input::GetTouch(t);
      if (touch.phase == TouchPhase::Began) f.began.push_back(touch.fingerId);
      if (touch.phase == TouchPhase::Ended) f.ended.push_back(touch.fingerId);
    }
    // Only frames with a press or a release are kept, so a finger that came or went a frame apart
    // from the others would add an entry.
    if (!f.began.empty() || !f.ended.empty()) seen.push_back(f);
  }
  // Fatal on failure, because the next lines index both entries.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (Frame{30, {10, 11, 12}, {}}));
  EXPECT_EQ(seen[1], (Frame{36, {}, {10, 11, 12}}));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(DeviceTest, BackKeyIsUpInTheFrameItIsDue) {
  device.BackKey(0.5);
  std::vector<std::int64_t> frames;
  for (int i = 0; i < 60; ++i) {
    engine.Frame();
    if (Input::BackKeyUp()) frames.push_back(Time::frameCount());
  }
  // One entry also shows that the press is reported for a single frame and not held.
  EXPECT_THAT(frames, ElementsAre(30));
}

// ---- the timeline ---------------------------------------------------------

TEST(DeviceTimeline, RunsEventsByTimeAndAmongEqualTimesInTheOrderGiven) {
  struct Case {
    const char* name;
    std::vector<double> times;  // event i is due at times[i]
    // The time handed to RunDueEvents; events due at exactly this time run too.
    double until;
    std::vector<int> expected;  // the events that ran, in order
  } cases[] = {
      {"by time", {2, 1, 0.5, 1.5}, 3, {2, 1, 3, 0}},
      {"equal times in the order given", {1, 1, 0.5, 1, 1}, 1, {2, 0, 1, 3, 4}},
      {"only those due", {0.2, 5, 0.1, 1 + 1e-12}, 1, {2, 0, 3}},
      {"a time that is not a number never comes", {std::nan(""), 0.5, 1e300}, 1e300, {1, 2}},
  };
  // In the second row event 2 is earliest, and the four at time 1 follow as 0, 1, 3, 4. In the
  // third, an event 1e-12 past the limit still counts as due, while the one at 5 stays behind. In
  // the last, the NaN event neither runs nor holds up the others.
  for (const Case& c : cases) {
    device::Device device;
    std::vector<int> ran;
    for (std::size_t i = 0; i < c.times.size(); ++i) {
      // The index is captured by value because the loop variable is gone by the time the event
      // runs.
      device.At(c.times[i], [&ran, i](device::Device&) { ran.push_back(static_cast<int>(i)); });
    }
    device.RunDueEvents(c.until);
    EXPECT_EQ(ran, c.expected) << c.name;
  }
}

// A heap that broke ties by anything but the order given would scramble a
// long run of events of one frame.
TEST(DeviceTimeline, ManyEventsOfOneFrameKeepTheirOrderAcrossRuns) {
  device::Device device;
  std::vector<int> ran;
  constexpr int kEvents = 1000;
  for (int i = 0; i < kEvents; ++i) {
    // Even events are due at 1 and odd ones at 2, so the first run must take out 500 entries
    // without disturbing the order of the 500 left.
    device.At(i % 2 == 0 ? 1.0 : 2.0, [&ran, i](device::Device&) { ran.push_back(i); });
  }
  device.RunDueEvents(1.0);
  device.RunDueEvents(2.0);
  std::vector<int> expected;
  for (int i = 0; i < kEvents; i += 2) expected.push_back(i);
  for (int i = 1; i < kEvents; i += 2) expected.push_back(i);
  EXPECT_EQ(ran, expected);
}

// The first event adds three while the run is under way. The overdue one, at time 0, goes ahead of
// "second"; "now" shares time 1 with "second" but was given later, so it follows; "later" waits
// for the run up to 3.
TEST(DeviceTimeline, EventsScheduledByAnEventRunInTheSameFrameWhenDue) {
  device::Device device;
  std::vector<std::string> ran;
  device.At(1, [&ran](device::Device& d) {
    ran.push_back("first");
    d.At(3, [&ran](device::Device&) { ran.push_back("later"); });
    d.At(1, [&ran](device::Device&) { ran.push_back("now"); });
    d.At(0, [&ran](device::Device&) { ran.push_back("overdue"); });
  });
  device.At(1, [&ran](device::Device&) { ran.push_back("second"); });
  device.RunDueEvents(1);
  EXPECT_THAT(ran, ElementsAre("first", "overdue", "second", "now"));
  device.RunDueEvents(3);
  EXPECT_THAT(ran, ElementsAre("first", "overdue", "second", "now", "later"));
}

// ---- focus --------------------------------------------------------------

class FocusProbe : public Component {
 public:
  // Keeps the frame with the flag, so a call that is late, missing or repeated shows up.
  void OnApplicationFocus(bool focus) override { calls.push_back({Time::frameCount(), focus}); }
  std::vector<std::pair<std::int64_t, bool>> calls;
};

TEST_F(DeviceTest, AnAbsenceReachesComponentsAsFocusLossAndReturn) {
  FocusProbe* probe = GameObject::Create("A")->AddComponent<FocusProbe>();
  device.LoseFocusFor(1.0, 2.0);
  // Stops at 2 s, in the middle of an absence that lasts from 1 s to 3 s, or frames 60 to 180.
  engine.Advance(2.0);
  EXPECT_FALSE(device.app.hasFocus);
  const double wallBefore = WallClock::LocalMillis();
  engine.Advance(2.0);
  EXPECT_TRUE(device.app.hasFocus);
  EXPECT_NEAR(WallClock::LocalMillis() - wallBefore, 2000.0, 1.0) << "the wall clock ran through the absence";
  EXPECT_THAT(probe->calls, ElementsAre(std::pair<std::int64_t, bool>{60, false},
                                        std::pair<std::int64_t, bool>{180, true}));
}

// ---- pose and sensors -----------------------------------------------------

TEST_F(DeviceTest, ThePoseTurnsTheARCameraApartFromNorthButNotTheField) {
  // The AR session's zero direction lies 40 degrees from north, so its camera reads 123 - 40 = 83
  // while the compass keeps 123.
  device.ar.yawOffset = 40;
  device.SetPose({123, 10, 5});
  const Vector3 e = device.ar.cameraRotation.eulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3);
  EXPECT_NEAR(e.y, 83, 1e-3) << "the session measures from its own start";
  EXPECT_NEAR(e.z, 5, 1e-3);
  EXPECT_EQ(device.compass.magneticHeading, 123);
  EXPECT_NEAR(device.compass.rawVector.magnitude(), device.compass.fieldMicrotesla, 1e-3);
  // Upright and facing north, the field runs into the phone's back and down
  // along its length.
  device.SetPose({0, 0, 0});
  // The two parts, 45 sin(dip) and 45 cos(dip), make up a field of length 45, so the figures below
  // hold only while fieldMicrotesla is 45.
  const float dip = device.compass.dipDegrees * Mathf::kDeg2Rad;
  EXPECT_NEAR(device.compass.rawVector.x, 0, 1e-3);
  EXPECT_NEAR(device.compass.rawVector.y, -45 * std::sin(dip), 1e-3);
  EXPECT_NEAR(device.compass.rawVector.z, -45 * std::cos(dip), 1e-3);
  // Flat, screen up: the screen's normal points up, so the field's
  // downward part reads negative on z.
  device.SetPose({0, 90, 0});
  EXPECT_NEAR(device.compass.rawVector.z, -45 * std::sin(dip), 1e-3);
  EXPECT_NEAR((device.gyro.attitude * Vector3{0, 0, 1}).z, 1, 1e-5) << "the gyroscope sees it flat";
}

TEST_F(DeviceTest, CompassNoiseWaversEachFrameWithinItsBound) {
  device.SetPose({200, 0, 0});
  device.compass.noiseDegrees = 4;
  // Starting at the opposite ends makes the first reading replace both.
  float low = 360, high = 0;
  Vector3 previous = device.compass.rawVector;
  int changes = 0;
  for (int i = 0; i < 200; ++i) {
    engine.Frame();
    const float h = device.compass.magneticHeading;
    low = std::min(low, h);
    high = std::max(high, h);
    // Counts frames whose vector differs from the one before. Reaching 200 in 200 frames means no
    // reading was ever repeated.
    changes += !(device.compass.rawVector == previous);
    previous = device.compass.rawVector;
  }
  // Noise of 4 about a heading of 200 allows 196 to 204, a range of 8, of which more than 6 must
  // be used.
  EXPECT_GE(low, 196);
  EXPECT_LE(high, 204);
  EXPECT_GT(high - low, 6) << "spread over most of its range";
  EXPECT_EQ(changes, 200) << "a fresh reading each frame";
  device.compass.noiseDegrees = 0;
  // The heading is renewed by a frame, so one has to pass before the steady value can be read.
  engine.Frame();
  EXPECT_EQ(device.compass.magneticHeading, 200) << "steady again once the noise is off";
}

}  // namespace
}  // namespace orolume::platform

namespace orolume::platform {
namespace {

// The count lives in the test, which must set the pointer before the first frame, since Update
// follows it unchecked.
struct Counter : Component {
  int* updates = nullptr;
  void Update() override { ++*updates; }
};

// An app in the background is paused: the phone gives it no touches, keys,
// back presses or focus until the user comes back to it.
TEST(DeviceBackground, AnAppInTheBackgroundGetsNothingUntilTheUserReturns) {
  device::Device device;
  Engine engine{device};
  int updates = 0;
  GameObject* g = GameObject::Create("counter");
  g->AddComponent<Counter>()->updates = &updates;
  engine.Frame();
  // Taken after one ordinary frame, so the count is known to stand still from here rather than
  // never to have started.
  const int before = updates;
  device.MoveToBackground();
  // Everything is queued for the current time, so it is already due and only the background state
  // can hold it back.
  device.Tap(Time::timeAsDouble(), 0, {10, 10});
  device.BackKey(Time::timeAsDouble());
  device.At(Time::timeAsDouble(), [](device::Device& d) {
    d.Type("x");
    d.SetFocus(true);
  });
  for (int i = 0; i < 10; ++i) {
    engine.Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(engine.backKeyUp());
    EXPECT_TRUE(device.TakeKeyEvents().empty());
    EXPECT_FALSE(device.app.hasFocus) << "focus does not come to an app in the background";
  }
  EXPECT_EQ(updates, before) << "the app is paused";
  // The new tap is queued after the return. The single frame that follows adds exactly one update,
  // so the ten paused frames are not made up for.
  device.ReturnToApp();
  device.Tap(Time::timeAsDouble(), 0, {10, 10});
  engine.Frame();
  EXPECT_TRUE(device.app.hasFocus);
  EXPECT_EQ(Input::touchCount(), 1) << "touches reach it again";
  EXPECT_EQ(updates, before + 1);
}

}  // namespace
}  // namespace orolume::platform
