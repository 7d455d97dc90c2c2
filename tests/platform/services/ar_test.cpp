/*
 * Runs an AR session through its states on a simulated phone and checks when each state is reached
 * and when the camera follows the phone. Switching the session on starts scripted delays that lead
 * from ready through initialising to tracking; switching it off returns it to ready. Time moves
 * only as the tests advance the engine, so the checks sit just before and just after each expected
 * change.
 */
#include "platform/services/ar.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/engine.h"
#include "platform/device/Device.h"

namespace orolume::platform {
namespace {

// A session that the app switches off and on, and the camera it drives, on
// a phone whose AR service is ready.
class ARSessionTest : public ::testing::Test {
 protected:
  // The device is set ready before the session component exists, and the session is switched off
  // again at once, so each test decides the moment from which the delays run.
  ARSessionTest() {
    device.ar.state = kArReady;
    session = GameObject::Create("AR Session")->AddComponent<ARSessionComponent>();
    session->SetEnabled(false);
    camera = GameObject::Create("AR Camera")->transform();
    camera->gameObject()->AddComponent<ARPoseDriver>();
  }

  double Now() const { return static_cast<double>(engine.nanos()) / 1e9; }
  // Runs until `seconds` after the start.
  void RunTo(double seconds) { engine.Advance(seconds - Now()); }
  float Yaw() const { return camera->localEulerAngles().y; }
  // Turns the phone, not the camera: Yaw() changes only once the pose driver has passed the
  // rotation on.
  void Aim(float yaw) { device.ar.cameraRotation = Quaternion::Euler(0, yaw, 0); }

  device::Device device;
  Engine engine{device};
  ARSessionComponent* session = nullptr;
  Transform* camera = nullptr;
};

TEST_F(ARSessionTest, OffItStopsAndHoldsThePoseOnItTracksAgainAfterTheScriptedDelays) {
  session->SetEnabled(true);
  // With the default script the session initialises about 0.5 s after the switch on and tracks
  // after about 1 s, hence checks at 0.4, 0.6 and 1.1.
  RunTo(0.4);
  EXPECT_EQ(device.ar.state, kArReady);
  RunTo(0.6);
  EXPECT_EQ(device.ar.state, kArSessionInitializing);
  Aim(30);
  RunTo(1.1);
  ASSERT_EQ(device.ar.state, kArSessionTracking);
  EXPECT_NEAR(Yaw(), 30, 1e-3);

  session->SetEnabled(false);
  EXPECT_EQ(device.ar.state, kArReady) << "a stopped session tracks no more";
  EXPECT_TRUE(device.ar.sessionPaused);
  Aim(90);
  RunTo(3);
  EXPECT_NEAR(Yaw(), 30, 1e-3) << "the pose stands while the session is off";
  EXPECT_EQ(device.ar.state, kArReady);

  session->SetEnabled(true);
  EXPECT_FALSE(device.ar.sessionPaused);
  // The session went on again at 3 s, so 3.9 lies 0.9 s into the new run, just short of tracking,
  // and 4.1 lies 1.1 s into it.
  RunTo(3.9);
  EXPECT_EQ(device.ar.state, kArSessionInitializing);
  EXPECT_NEAR(Yaw(), 30, 1e-3);
  RunTo(4.1);
  EXPECT_EQ(device.ar.state, kArSessionTracking);
  EXPECT_NEAR(Yaw(), 90, 1e-3) << "tracking again, the pose follows the phone";
}

TEST_F(ARSessionTest, AStepOfAnEarlierRunNeverOvertakesTheCurrentOne) {
  struct Case {
    const char* name;
    double offAt;   // switched off
    double onAt;    // and on again; <0: left off
    int stateAt3s;  // what it reaches by 3 s
    double trackingAt;  // when it tracks; <0: never
  };
  const Case cases[] = {
      {"off before initialising", 0.3, -1, kArReady, -1},
      {"off while initialising", 0.7, -1, kArReady, -1},
      {"off and on before initialising", 0.3, 0.4, kArSessionTracking, 1.4},
      {"off and on while initialising", 0.7, 0.8, kArSessionTracking, 1.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device::Device d;
    // A phone of its own for each case, so that time starts at zero and no step of the case before
    // is pending.
    d.ar.state = kArReady;
    Engine e{d};
    auto* s = GameObject::Create("AR Session")->AddComponent<ARSessionComponent>();
    s->SetEnabled(true);
    const auto now = [&e] { return static_cast<double>(e.nanos()) / 1e9; };
    double tracked = -1;
    while (now() < 3) {
      // The last condition stops the session from being switched off again once the time to switch
      // it on has come; without it the two lines would toggle it on each frame.
      if (now() >= c.offAt && s->enabled() && (c.onAt < 0 || now() < c.onAt)) s->SetEnabled(false);
      if (c.onAt >= 0 && now() >= c.onAt && !s->enabled()) s->SetEnabled(true);
      e.Frame();
      // Keeps the first time tracking is seen. A step left over from the first run would show here
      // as about 1.0 instead of, say, 1.4 for a session switched on again at 0.4.
      if (tracked < 0 && d.ar.state == kArSessionTracking) tracked = now();
    }
    EXPECT_EQ(d.ar.state, c.stateAt3s);
    if (c.trackingAt < 0) {
      EXPECT_LT(tracked, 0);
    } else {
      // The margin is a little over one 60 fps frame, since a change is seen only at the end of a
      // frame.
      EXPECT_NEAR(tracked, c.trackingAt, 0.02) << "timed from the last switch on";
    }
  }
}

TEST_F(ARSessionTest, ASessionScriptedNeverToTrackStaysInitialising) {
  device.ar.trackingSeconds = std::numeric_limits<double>::infinity();
  session->SetEnabled(true);
  RunTo(60);
  EXPECT_EQ(device.ar.state, kArSessionInitializing);
}

TEST_F(ARSessionTest, ALossHoldsTheSessionAtInitialisingWithItsReasonUntilTrackingComesBack) {
  session->SetEnabled(true);
  RunTo(1.1);
  ASSERT_EQ(device.ar.state, kArSessionTracking);
  EXPECT_EQ(ARSession::notTrackingReason(), 0);

  // From 2 s on, tracking is lost for reason 5; the call with reason 0 further down brings it back
  // at 4 s.
  device.LoseTracking(2, 5);
  RunTo(2.05);
  EXPECT_EQ(device.ar.state, kArSessionInitializing);
  EXPECT_EQ(ARSession::notTrackingReason(), 5);

  ARSession::Reset();
  RunTo(3);
  EXPECT_EQ(device.ar.resets, 1);
  EXPECT_EQ(device.ar.state, kArSessionInitializing) << "a reset does not end the cause";
  EXPECT_EQ(ARSession::notTrackingReason(), 5);

  device.LoseTracking(4, 0);
  RunTo(4.05);
  EXPECT_EQ(device.ar.state, kArSessionTracking);
  EXPECT_EQ(ARSession::notTrackingReason(), 0);
}

TEST_F(ARSessionTest, AResetStartsATrackingSessionOverAndLeavesAStoppedOneStopped) {
  session->SetEnabled(true);
  RunTo(1.1);
  ARSession::Reset();
  EXPECT_EQ(device.ar.state, kArSessionInitializing);
  EXPECT_EQ(ARSession::notTrackingReason(), 1) << "initialising";
  // The reset came at 1.1, and tracking returns between 1.5 and 1.7: about 0.5 s, not the full
  // second of a fresh start, because the session goes straight to initialising.
  RunTo(1.5);
  EXPECT_EQ(device.ar.state, kArSessionInitializing);
  RunTo(1.7);
  EXPECT_EQ(device.ar.state, kArSessionTracking);

  session->SetEnabled(false);
  ARSession::Reset();
  RunTo(3);
  EXPECT_EQ(device.ar.state, kArReady);
  EXPECT_EQ(device.ar.resets, 2) << "asked all the same";
}

}  // namespace
}  // namespace orolume::platform
