/*
 * Runs the location service and the compass against a simulated device whose status script,
 * position fix and magnetic field the test sets. A test writes the device's state, starts the
 * service, steps the engine by frames or seconds, and reads the result through the services'
 * static calls. Status and fixes change with game time, so nothing waits on a real clock. The
 * device also records the requests it gets, such as the number of starts and the accuracy asked
 * for, and tests read those from it directly.
 */
#include "platform/services/location.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/device/Device.h"
#include "platform/services/sensors.h"

namespace orolume::platform {
namespace {

using Status = LocationServiceStatus;

class LocationTest : public ::testing::Test {
 protected:
  // Wall-clock seconds of a game time.
  double WallSeconds(double gameSeconds) const {
    // Dividing by 1000.0 keeps fractions of a second, which the timestamp checks need for their
    // tolerance of a millisecond.
    return (device.wallClockStartMillis + device.wallClockOffsetMillis) / 1000.0 + gameSeconds;
  }

  device::Device device;
  Engine engine{device};
};

// ---- status sequences ---------------------------------------------------

struct SequenceCase {
  // Becomes part of the test's name, so it has to be unique and made of letters and digits.
  std::string name;
  // Each step is a status and its length in seconds. The last one holds for good, whatever its
  // length.
  std::vector<device::LocationStep> steps;
  // Status seen after this many 60 fps frames since the Start.
  std::vector<std::pair<int, Status>> expected;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one LocationTest already has.
class LocationSequenceTest : public LocationTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(LocationSequenceTest, StatusFollowsTheScriptFromTheStart) {
  device.location.StartSequence(GetParam().steps);
  // Started a second in, so the steps must run from the Start, not from boot.
  engine.Frames(60);
  LocationService::Start(5, 10);
  int frames = 0;
  for (const auto& [at, status] : GetParam().expected) {
    // Counts are totals since the Start, so only the remainder is run: for 174, 179 and 180 that
    // is 174, 5 and 1 frames.
    engine.Frames(at - frames);
    frames = at;
    EXPECT_EQ(LocationService::status(), status) << "after " << at << " frames";
  }
}

// At 60 fps a 3 second step covers frames 0 to 179, and frame 180 already belongs to the next one;
// a boundary thus goes to the later step. Lengths add up: steps of 1 and 2 seconds change the
// status at frames 60 and 180. A step of zero length is passed over unless it is the last.
INSTANTIATE_TEST_SUITE_P(
    Scripts, LocationSequenceTest,
    ::testing::Values(
        SequenceCase{"InitializingForThreeSecondsThenRunning",
                     {{Status::Initializing, 3.0}, {Status::Running, 0}},
                     {{0, Status::Initializing}, {174, Status::Initializing}, {179, Status::Initializing},
                      {180, Status::Running}, {3600, Status::Running}}},
        SequenceCase{"AZeroSecondStepPassesAtOnce", {{Status::Initializing, 0}, {Status::Running, 0}},
                     {{0, Status::Running}, {36000, Status::Running}}},
        SequenceCase{"LastStepLastsForGood", {{Status::Initializing, 3.0}},
                     {{180, Status::Initializing}, {3600, Status::Initializing}}},
        SequenceCase{"InitializingThenFailed", {{Status::Initializing, 2.0}, {Status::Failed, 0}},
                     {{119, Status::Initializing}, {120, Status::Failed}, {3600, Status::Failed}}},
        SequenceCase{"RunningAtOnce", {{Status::Running, 0}}, {{0, Status::Running}, {1, Status::Running}}},
        SequenceCase{"SeveralTimedSteps",
                     {{Status::Initializing, 1.0}, {Status::Running, 2.0}, {Status::Failed, 0}},
                     {{59, Status::Initializing}, {60, Status::Running}, {179, Status::Running},
                      {180, Status::Failed}}}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

TEST_F(LocationTest, StoppedUntilStartedAndAfterAStop) {
  EXPECT_EQ(LocationService::status(), Status::Stopped);
  engine.Advance(5);
  EXPECT_EQ(LocationService::status(), Status::Stopped) << "time alone starts nothing";

  device.location.StartSequence({{Status::Running, 0}});
  LocationService::Start(5, 10);
  EXPECT_EQ(LocationService::status(), Status::Running);
  LocationService::Stop();
  EXPECT_EQ(LocationService::status(), Status::Stopped);
  EXPECT_TRUE(device.location.stopped);
  // Starting again has to clear the device's stopped flag, not just change the status.
  LocationService::Start(5, 10);
  EXPECT_FALSE(device.location.stopped);
}

TEST_F(LocationTest, RestartAfterAFailureReplaysTheSequence) {
  device.location.StartSequence({{Status::Initializing, 2.0}, {Status::Failed, 0}});
  LocationService::Start(5, 10);
  engine.Advance(2.5);
  ASSERT_EQ(LocationService::status(), Status::Failed);

  LocationService::Start(5, 10);
  EXPECT_EQ(LocationService::status(), Status::Initializing);
  // This is 1.9 s into the second run but 4.4 s after the first Start, so a clock left running
  // from the first would already show Failed. The next 0.2 s passes the 2 second mark.
  engine.Advance(1.9);
  EXPECT_EQ(LocationService::status(), Status::Initializing) << "the replay runs from the second Start";
  engine.Advance(0.2);
  EXPECT_EQ(LocationService::status(), Status::Failed);
  EXPECT_EQ(device.location.startCount, 2);
}

TEST_F(LocationTest, StartWhileStartingOrRunningKeepsTheRunGoing) {
  device.location.StartSequence({{Status::Initializing, 1.0}, {Status::Running, 0}});
  LocationService::Start(5, 10);
  engine.Advance(0.5);
  LocationService::Start(20, 50);
  // Together with the first half second this completes the 1 second step; a restart at 0.5 would
  // still be initializing here.
  engine.Advance(0.5);
  EXPECT_EQ(LocationService::status(), Status::Running) << "the second Start did not restart the clock";
  LocationService::Start(1, 2);
  EXPECT_EQ(LocationService::status(), Status::Running);
  // A Start that leaves the run alone still reaches the device: it is counted, and its accuracy
  // and distance replace the earlier ones.
  EXPECT_EQ(device.location.startCount, 3);
  EXPECT_FLOAT_EQ(device.location.desiredAccuracy, 1);
  EXPECT_FLOAT_EQ(device.location.updateDistance, 2);
}

TEST_F(LocationTest, TheNextStartPlaysANewlyScriptedSequence) {
  device.location.StartSequence({{Status::Running, 0}});
  LocationService::Start(5, 10);
  // Replacing the script does not disturb the current run. The Stop below is needed for the new
  // one to play, since a Start while running keeps the run going.
  device.location.StartSequence({{Status::Failed, 0}});
  EXPECT_EQ(LocationService::status(), Status::Running);
  LocationService::Stop();
  LocationService::Start(5, 10);
  EXPECT_EQ(LocationService::status(), Status::Failed);
}

// ---- user setting -------------------------------------------------------

TEST_F(LocationTest, TurnedOffByTheUserEveryStartFailsUntilTurnedOn) {
  device.location.enabledByUser = false;
  device.location.StartSequence({{Status::Initializing, 1.0}, {Status::Running, 0}});
  device.location.SetFix(24.5f, 121.2f, 800, 5, 8);
  EXPECT_FALSE(LocationService::isEnabledByUser());
  LocationService::Start(5, 10);
  EXPECT_EQ(LocationService::status(), Status::Failed);
  // Well past the scripted second of initializing, so a script playing on behind the failure would
  // show as Running by now.
  engine.Advance(3);
  EXPECT_EQ(LocationService::status(), Status::Failed);
  // The device does have a fix, but a failed service does not hand it out.
  EXPECT_EQ(LocationService::lastData().latitude, 0.0f);
  EXPECT_EQ(device.location.startCount, 1) << "the attempt is still recorded";

  device.location.enabledByUser = true;
  EXPECT_TRUE(LocationService::isEnabledByUser());
  // No Stop is needed first: a Start from Failed begins a new run.
  LocationService::Start(5, 10);
  EXPECT_EQ(LocationService::status(), Status::Initializing);
}

// ---- fixes --------------------------------------------------------------

TEST_F(LocationTest, LastDataHoldsTheFixOnlyWhileRunning) {
  device.location.StartSequence({{Status::Initializing, 1.0}, {Status::Running, 0}});
  device.location.SetFix(24.5f, 121.2f, 800, 5, 8);
  // Compares every field exactly, the timestamp included, so that no part of the fix leaks out
  // while the service is not running.
  auto isZero = [](const LocationInfo& i) {
    return i.latitude == 0 && i.longitude == 0 && i.altitude == 0 && i.horizontalAccuracy == 0 &&
           i.verticalAccuracy == 0 && i.timestamp == 0;
  };
  EXPECT_TRUE(isZero(LocationService::lastData())) << "before the Start";
  LocationService::Start(5, 10);
  engine.Advance(0.5);
  EXPECT_TRUE(isZero(LocationService::lastData())) << "while initializing";

  engine.Advance(0.5);
  ASSERT_EQ(LocationService::status(), Status::Running);
  const LocationInfo fix = LocationService::lastData();
  EXPECT_FLOAT_EQ(fix.latitude, 24.5f);
  EXPECT_FLOAT_EQ(fix.longitude, 121.2f);
  EXPECT_FLOAT_EQ(fix.altitude, 800);
  EXPECT_FLOAT_EQ(fix.horizontalAccuracy, 5);
  EXPECT_FLOAT_EQ(fix.verticalAccuracy, 8);
  // The fix was set at game time 0, before the service ran, yet it carries the time at which
  // Running began.
  EXPECT_NEAR(fix.timestamp, WallSeconds(1.0), 1e-3) << "taken when the service began running";

  LocationService::Stop();
  EXPECT_TRUE(isZero(LocationService::lastData())) << "after a Stop";
}

TEST_F(LocationTest, AScenarioEventMovesTheFix) {
  device.location.StartSequence({{Status::Running, 0}});
  device.location.SetFix(24.5f, 121.2f, 800, 5, 8);
  // Events are scheduled by game time. Registering it before the Start, still at time 0, makes
  // both clocks agree.
  device.At(5.0, [](device::Device& d) { d.location.SetFix(24.6f, 121.3f, 1200, 3, 4); });
  LocationService::Start(5, 10);
  engine.Advance(4.9);
  EXPECT_FLOAT_EQ(LocationService::lastData().latitude, 24.5f);
  // Read at 4.9 s but stamped 0: the timestamp belongs to the fix and does not follow the moment
  // of reading.
  EXPECT_NEAR(LocationService::lastData().timestamp, WallSeconds(0), 1e-3);

  // Steps to 5.1 s, just past the event; the new fix is still stamped 5.0, when it was set.
  engine.Advance(0.2);
  const LocationInfo fix = LocationService::lastData();
  EXPECT_FLOAT_EQ(fix.latitude, 24.6f);
  EXPECT_FLOAT_EQ(fix.longitude, 121.3f);
  EXPECT_FLOAT_EQ(fix.altitude, 1200);
  EXPECT_FLOAT_EQ(fix.horizontalAccuracy, 3);
  EXPECT_FLOAT_EQ(fix.verticalAccuracy, 4);
  EXPECT_NEAR(fix.timestamp, WallSeconds(5.0), 1e-3);
}

// ---- compass ------------------------------------------------------------

TEST_F(LocationTest, CompassReadsTheFieldOnlyOnceEnabled) {
  // The device has a field from the outset, so the zeros read below come from the compass being
  // off, not from missing data.
  device.compass.rawVector = {12.5f, -30, -18};
  device.compass.magneticHeading = 271.5f;
  EXPECT_FALSE(Compass::enabled());
  EXPECT_EQ(Compass::rawVector(), Vector3::zero());
  EXPECT_EQ(Compass::magneticHeading(), 0.0f);

  Compass::SetEnabled(true);
  EXPECT_TRUE(device.compass.enabled);
  EXPECT_TRUE(Compass::enabled());
  EXPECT_EQ(Compass::rawVector(), (Vector3{12.5f, -30, -18}));
  EXPECT_FLOAT_EQ(Compass::magneticHeading(), 271.5f);

  device.At(1.0, [](device::Device& d) { d.compass.rawVector = {0, 40, 0}; });
  // Lands exactly on the event's time, by which the event has to have run.
  engine.Advance(1.0);
  EXPECT_EQ(Compass::rawVector(), (Vector3{0, 40, 0}));

  Compass::SetEnabled(false);
  EXPECT_FALSE(device.compass.enabled);
  // The last field given was {0, 40, 0}, so this zero shows that turning the compass off hides a
  // reading it had already delivered.
  EXPECT_EQ(Compass::rawVector(), Vector3::zero());
}

}  // namespace
}  // namespace orolume::platform
