#include "view/control/Compass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frame/Header.h"
#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/device/Device.h"
#include "platform/services/ar.h"
#include "platform/services/sensors.h"
#include "platform/ui/rect_transform.h"
#include "scenes/Scenes.h"
#include "tests/support/MainScene.h"
#include "view/control/Controller.h"
#include "view/control/Locking.h"

namespace orolume {
namespace {

using platform::Vector3;
using platform::device::Pose;

float Turn(float from, float to) { return platform::Mathf::DeltaAngle(from, to); }

// The heading formula fed by the simulated phone through the real main
// scene: the AR pose driver turns the camera, the screen hub reads the hold
// and the gyroscope, the magnetometer gives the field.
class HeadingTest : public ::testing::Test {
 protected:
  HeadingTest() {
    device.ar.state = platform::kArSessionTracking;
    device.ar.yawOffset = 40;  // the session's own yaw must not leak into the reading
    scenes::RegisterAll();
    engine.Boot("Map");
    platform::Compass::SetEnabled(true);
    arCamera = platform::FindObjectOfType<UI>()->arCamera->transform();
  }

  float Read(Pose pose) {
    // Upright first, so that the hub takes the hold from the roll before a
    // flat phone freezes it.
    device.SetPose({pose.heading, 0, pose.roll});
    engine.Frame();
    device.SetPose(pose);
    engine.Frame();
    return Compass::Heading(platform::Compass::rawVector(), arCamera->localEulerAngles().z, UI::flat, UI::landscape,
                            UI::flip);
  }

  platform::device::Device device;
  platform::Engine engine{device};
  platform::Transform* arCamera = nullptr;
};

TEST_F(HeadingTest, EveryHoldAndTheFlatPhoneGiveBackTheHeading) {
  struct Hold {
    const char* name;
    float pitch, roll;
    bool flat, landscape, flip;
  };
  const Hold holds[] = {
      {"portrait", 0, 0, false, false, false},          {"landscape", 0, 90, false, true, false},
      {"upside down", 0, 180, false, false, true},      {"landscape flipped", 0, 270, false, true, true},
      // Lying flat, the camera's roll and yaw are one turn about the
      // vertical: the heading is where the phone's top points.
      {"flat", 90, 0, true, false, false},
      {"flat, turned", 90, 37, true, false, false},     {"flat, landscape", 90, 90, true, true, false},
      {"flat, upside down", 90, 200, true, false, true},
  };
  for (const Hold& hold : holds) {
    for (float heading : {0.0f, 37.0f, 123.0f, 180.0f, 271.5f, 359.0f}) {
      const float h = Read({heading, hold.pitch, hold.roll});
      const std::string where = std::string(hold.name) + " at " + std::to_string(heading);
      ASSERT_EQ(UI::flat, hold.flat) << where;
      ASSERT_EQ(UI::landscape, hold.landscape) << where;
      ASSERT_EQ(UI::flip, hold.flip) << where;
      EXPECT_GE(h, 0) << where;
      EXPECT_LT(h, 360) << where;
      const float top = hold.flat ? heading - hold.roll : heading;
      EXPECT_NEAR(Turn(h, top), 0, 0.01f) << where;
    }
  }
}

TEST_F(HeadingTest, ASmallTiltReadsNearTheHeading) {
  // The formula does not undo a tilt, and the field dips 35 degrees: five
  // degrees off any hold reads within a few degrees, well inside the lock's
  // 10-degree step. A wrong axis or sign would read a quarter or half turn off.
  for (float roll : {0.0f, 90.0f, 180.0f, 270.0f}) {
    for (const auto& tilt : {std::pair{5.0f, 0.0f}, {-5.0f, 0.0f}, {0.0f, 5.0f}, {0.0f, -5.0f}}) {
      for (float heading : {10.0f, 100.0f, 200.0f, 300.0f}) {
        const float h = Read({heading, tilt.first, roll + tilt.second});
        EXPECT_LT(std::fabs(Turn(h, heading)), 4.0f)
            << "roll " << roll << " tilted " << tilt.first << "/" << tilt.second << " at " << heading;
      }
    }
  }
}

// A compass button on its own, fed by the simulated magnetometer.
class CompassTest : public ::testing::Test {
 protected:
  CompassTest() {
    platform::Compass::SetEnabled(true);
    arCamera = platform::GameObject::Create("AR Camera");
    compass = platform::GameObject::Create("Compass")->AddComponent<Compass>();
    compass->arCamera = arCamera->transform();
    Controller::yaw = 0;
    Controller::speed = 0;
    engine.Frame();
  }

  // The phone turned to `heading`; the AR camera's yaw lies `apart` short of
  // it, which is the offset that alignment should find (with no manual yaw).
  void Face(float heading, float apart = 0) {
    device.SetPose({heading, 0, 0});
    arCamera->transform()->SetLocalEulerAngles({0, heading - apart, 0});
  }

  platform::device::Device device;
  platform::Engine engine{device};
  platform::GameObject* arCamera = nullptr;
  Compass* compass = nullptr;
};

TEST_F(CompassTest, TheFirstMeasurementAppliesAtOnceAndStartsTheTimer) {
  Face(100, 30);
  EXPECT_EQ(compass->baseTime, -1);
  engine.Advance(2);
  EXPECT_EQ(compass->rotationOffset, 0) << "the lock alone does not start the timer";
  compass->UpdateNorth(false, false);
  EXPECT_NEAR(compass->rotationOffset, 30, 1e-3);
  EXPECT_FALSE(compass->firstTime);
  EXPECT_EQ(compass->baseTime, 0);
  // The manual yaw counts in: offset + yaw + camera yaw = heading.
  Controller::yaw = 15;
  Face(150, 30);
  engine.Advance(1.1);  // the re-check, then its tween
  engine.Advance(1);
  EXPECT_NEAR(compass->rotationOffset, 15, 0.05);
}

// A magnetometer that was never switched on reads no field at all: that is
// no heading, so the offset stays until a field is read, and the first real
// reading still applies at once.
TEST_F(CompassTest, AZeroFieldIsNoMeasurement) {
  arCamera->transform()->SetLocalEulerAngles({0, 40, 0});
  ASSERT_EQ(device.compass.rawVector, platform::Vector3::zero());
  compass->UpdateNorth(false, false);
  EXPECT_EQ(compass->rotationOffset, 0);
  EXPECT_TRUE(compass->firstTime);
  Face(100, 30);
  compass->UpdateNorth(false, false);
  EXPECT_NEAR(compass->rotationOffset, 30, 1e-3);
}

TEST_F(CompassTest, DriftUnderTheStepNeverTurnsTheView) {
  Face(0);
  compass->UpdateNorth(false, false);
  float heading = 0;
  for (int i = 0; i < 20; ++i) {
    heading += 9;
    Face(heading, heading);  // the session did not follow: an offset builds up
    compass->UpdateNorth(false, false);
    engine.Advance(0.02);
  }
  EXPECT_EQ(compass->rotationOffset, 0) << "180 degrees of drift in 9-degree steps";
  EXPECT_NEAR(compass->lastRotation, 180, 1e-3);
  Face(heading + 10, heading + 10);
  compass->UpdateNorth(false, false);
  engine.Advance(1);
  EXPECT_NEAR(compass->rotationOffset, -170, 0.05) << "one step of 10 turns it to the whole offset";
}

TEST_F(CompassTest, ATurnIsNeverLongerThanHalfATurn) {
  struct Case {
    float offset, target, end;
  };
  for (const Case c : {Case{170, -175, 185}, Case{-170, 175, -185}, Case{10, 30, 30}}) {
    compass->firstTime = false;
    compass->rotationOffset = c.offset;
    Face(c.target < 0 ? c.target + 360 : c.target, c.target);
    compass->UpdateNorth(true, false);
    engine.Advance(0.5);
    const float midway = compass->rotationOffset;
    EXPECT_GT(std::fabs(midway - c.offset), 0) << c.offset << " -> " << c.target;
    EXPECT_LT(std::fabs(midway - c.offset), std::fabs(c.end - c.offset) + 1e-3) << "never beyond the end";
    engine.Advance(0.5);
    EXPECT_NEAR(compass->rotationOffset, c.end, 1e-3) << c.offset << " -> " << c.target;
  }
}

TEST_F(CompassTest, TheLockRechecksEverySecondOnlyWhileOn) {
  Face(0);
  compass->UpdateNorth(false, false);
  Face(60, 60);
  engine.Advance(0.9);
  EXPECT_EQ(compass->rotationOffset, 0) << "not yet a second";
  engine.Advance(0.2 + Compass::kTurnSeconds);
  EXPECT_NEAR(compass->rotationOffset, 60, 1e-3);
  compass->SetActive(false);
  Face(120, 120);
  engine.Advance(3);
  EXPECT_NEAR(compass->rotationOffset, 60, 1e-3) << "no re-check with the lock off";
}

TEST_F(CompassTest, SwitchingTheLockFadesTheHighlightAndStopsATurnWhereItIs) {
  auto* hint = platform::GameObject::Create("Hint")->AddComponent<platform::Image>();
  hint->color = platform::Color(0.5f, 0.7f, 0.2f, 0.8f);
  compass->selectHint = hint;
  compass->Start();
  Face(0);
  compass->UpdateNorth(false, false);
  Face(90, 90);
  compass->UpdateNorth(true, false);
  engine.Advance(0.2);
  const float turning = compass->rotationOffset;
  ASSERT_GT(turning, 0);
  ASSERT_LT(turning, 90);
  compass->SetActive(false);
  engine.Advance(0.25);
  EXPECT_EQ(compass->rotationOffset, turning) << "the turn stops where it was";
  EXPECT_GT(hint->color.a, 0);
  engine.Advance(0.3);
  EXPECT_EQ(compass->selectRate, 0);
  EXPECT_EQ(hint->color.a, 0);
  EXPECT_EQ(hint->transform()->localScale().x, 0);
  EXPECT_EQ(hint->color.g, 0.7f) << "only the alpha follows the rate";

  Controller::speed = 300;
  compass->SetActive(true);
  EXPECT_EQ(Controller::speed, 0) << "switching on stops a fling";
  engine.Advance(0.35);
  EXPECT_EQ(compass->selectRate, 1);
  EXPECT_EQ(hint->color.a, 1);
  engine.Advance(1);
  EXPECT_NEAR(compass->rotationOffset, 90, 1e-3) << "and aligns again";
}

TEST_F(CompassTest, ALongAbsenceRealignsHalfASecondAfterTheReturn) {
  struct Case {
    const char* name;
    double awayMillis;
    bool frozen;
    bool realigns;
  };
  for (const Case c : {Case{"29 s away", 29000, false, false}, Case{"30 s away", 30000, false, true},
                       Case{"30 s away, frozen", 30000, true, false}}) {
    compass->firstTime = true;
    Face(0);
    compass->UpdateNorth(false, false);
    compass->SetActive(false);  // realigned even with the lock off
    Locking::paused = c.frozen;
    compass->OnApplicationFocus(false);
    Face(70, 70);  // turned while away
    device.wallClockOffsetMillis += c.awayMillis;
    Controller::speed = 200;
    compass->OnApplicationFocus(true);
    EXPECT_EQ(Controller::speed, 0) << c.name << ": the return stops a fling";
    engine.Advance(0.45);
    EXPECT_EQ(compass->rotationOffset, 0) << c.name << ": nothing before 0.5 s";
    engine.Advance(0.1);
    EXPECT_NEAR(compass->rotationOffset, c.realigns ? 70 : 0, 1e-3) << c.name << ": at once, no tween";
    Locking::paused = false;
  }
}

// A return to the app stops a running turn of the offset where it stands,
// after any absence and even while the view is frozen; only a long one
// realigns, later.
TEST_F(CompassTest, AReturnStopsARunningTurnWhereItStands) {
  struct Case {
    const char* name;
    double awayMillis;
    bool frozen;
  };
  for (const Case c : {Case{"1 s away", 1000, false}, Case{"1 s away, frozen", 1000, true}}) {
    compass->firstTime = true;
    Face(0);
    compass->UpdateNorth(false, false);
    Face(90, 90);
    compass->UpdateNorth(true, false);
    engine.Advance(0.2);
    const float turning = compass->rotationOffset;
    ASSERT_GT(turning, 0) << c.name;
    ASSERT_LT(turning, 90) << c.name;
    Locking::paused = c.frozen;
    compass->OnApplicationFocus(false);
    device.wallClockOffsetMillis += c.awayMillis;
    compass->OnApplicationFocus(true);
    engine.Advance(0.5);
    EXPECT_EQ(compass->rotationOffset, turning) << c.name << ": the turn stops where it was";
    Locking::paused = false;
  }
}

// The lock in the real main view: the first tile aligns north, a drag lets
// go of the lock, a tap on the header's button takes it again.
class CompassSceneTest : public testing::MainSceneTest {};

TEST_F(CompassSceneTest, TheFirstTileAlignsNorthAndTheButtonAndADragSwitchTheLock) {
  device.ar.yawOffset = 25;
  device.SetPose({123, 0, 0});
  StartView();
  auto* compass = platform::FindObjectOfType<Compass>();
  ASSERT_NE(compass, nullptr);
  EXPECT_FALSE(compass->firstTime);
  EXPECT_NEAR(compass->rotationOffset, 25, 0.01) << "the session's start direction, found";
  EXPECT_TRUE(compass->active);

  device.Drag(Now(), 0, {700, 1200}, {400, 1200}, 0.3, 18);
  engine.Advance(0.6);
  EXPECT_FALSE(compass->active) << "turning by hand lets go of north";
  EXPECT_NE(Controller::yaw, 0);

  const auto* button = dynamic_cast<const platform::RectTransform*>(compass->transform());
  ASSERT_NE(button, nullptr);
  TapAt(button->ScreenRect().center());
  EXPECT_TRUE(compass->active);
  engine.Advance(1);
  EXPECT_NEAR(Turn(compass->rotationOffset + Controller::yaw, 25), 0, 0.05)
      << "re-aligned: the manual turn is taken back into the offset";
  TapAt(button->ScreenRect().center());
  EXPECT_FALSE(compass->active);
}

}  // namespace
}  // namespace orolume
