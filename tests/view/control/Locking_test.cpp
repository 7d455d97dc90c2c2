/*
 * Follows a freeze and a resume of the AR view through two static flags: both are set while
 * freezing, paused alone while frozen, waitting alone while resuming, and neither when live. The
 * first fixture uses a bare Locking object and sets the session state by hand to check which
 * clicks count. The second taps the real button in the main scene and checks what a freeze holds
 * (attitude, location, captured picture, material values) and when a resume lets go of it. The
 * flags outlive a test, so both fixtures clear them before they build anything.
 */
#include "view/control/Locking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "frame/Header.h"
#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/render/render.h"
#include "platform/services/ar.h"
#include "platform/services/location.h"
#include "platform/ui/rect_transform.h"
#include "scenes/LockingTree.h"
#include "tests/support/MainScene.h"
#include "view/control/Compass.h"
#include "view/control/Controller.h"
#include "view/control/LockingHint.h"
#include "view/control/OutlinesPostprocessed.h"
#include "view/geo/GPS.h"

namespace orolume {
namespace {

using namespace platform;

// ---- the steps on their own ------------------------------------------------------

// A bare frozen view with nothing to switch, on a phone whose session state
// the tests set.
class LockingStepsTest : public ::testing::Test {
 protected:
  LockingStepsTest() {
    Locking::paused = Locking::waitting = false;
    device.screen = {720, 960, 0, Rect{0, 0, 720, 960}};
    // The session starts short of tracking, so the first click can be tested before any tracking
    // has been seen.
    device.ar.state = kArSessionInitializing;
    locking = GameObject::CreateUI("LockingHints")->AddComponent<Locking>();
  }

  device::Device device;
  Engine engine{device};
  Locking* locking = nullptr;
};

TEST_F(LockingStepsTest, ClicksBeforeTheFirstTrackingAndWhileAFreezeOrResumeIsUnderWayDoNothing) {
  engine.Frame();
  locking->Switch();
  EXPECT_FALSE(Locking::IsPaused()) << "the session has not tracked yet";

  device.ar.state = kArSessionTracking;
  // A frame passes after the state changes, so that Locking can notice the tracking before the
  // click.
  engine.Frame();
  locking->Switch();
  // Switch sets both flags at once, and the frame that follows clears waitting. In between, a
  // second click must not turn the freeze into a resume.
  ASSERT_TRUE(Locking::paused && Locking::waitting) << "freezing until the end of the frame";
  locking->Switch();
  EXPECT_TRUE(Locking::paused) << "a click while freezing does nothing";
  engine.Frame();
  ASSERT_TRUE(Locking::paused);
  ASSERT_FALSE(Locking::waitting) << "frozen";

  // A resume waits for tracking, so the state must not still read as tracking from before the
  // freeze.
  device.ar.state = kArReady;  // switched off, as a stopped session is
  locking->Switch();
  ASSERT_TRUE(!Locking::paused && Locking::waitting) << "resuming";
  engine.Frame();
  locking->Switch();
  EXPECT_TRUE(!Locking::paused && Locking::waitting) << "a click while resuming does nothing";
}

TEST_F(LockingStepsTest, TheHintSquareIsTwoHundredUnitsOrTheScreensSmallerSide) {
  struct Case {
    float dpiScale;
    float side;
  };
  // Scale 2 gives 200 * 2 = 400. Scale 4 would give 800, more than the 720 of the 720 by 960
  // screen, so the side stops at 720.
  for (const Case c : {Case{2, 400}, Case{4, 720}}) {
    SCOPED_TRACE(c.dpiScale);
    UI::dpiScale = c.dpiScale;
    engine.Frame();
    const auto* rect = static_cast<RectTransform*>(locking->transform());
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, c.side);
    EXPECT_FLOAT_EQ(rect->sizeDelta.y, c.side);
  }
}

// ---- through the main scene ------------------------------------------------------

// The main view with the frozen view built into it as the main scene wires
// it; the freeze button is tapped at its centre.
class LockingSceneTest : public testing::MainSceneTest {
 protected:
  static constexpr float kHeading = 30;

  void SetUp() override {
    Locking::paused = Locking::waitting = false;
    // The pose and the advert consent are set before StartView, so the view comes up with them
    // already in force.
    device.SetPose({kHeading, 0, 90});  // held in landscape
    // No banner advert raises the interface under the drags: its user refused consent.
    device.ads.userConsents = false;
    StartView();
    header = FindObjectOfType<Header>();
    outlines = FindObjectOfType<OutlinesPostprocessed>();
    session = FindObjectOfType<ARSessionComponent>();
    compass = FindObjectOfType<Compass>();
    controller = FindObjectOfType<Controller>();
    // This is the transform whose rotation a freeze has to hold; the tests compare it before,
    // during and after.
    arCamera = FindObjectOfType<UI>()->arCamera->transform();
    ASSERT_TRUE(header && outlines && session && compass && controller);
    canvas = GameObject::Find("Canvas")->GetComponent<CanvasGroup>();
    locking = FindObjectOfType<Locking>();
    ASSERT_TRUE(canvas && locking) << "the main scene carries the frozen view";
    ASSERT_TRUE(locking->onReady);
    // A borrowed pointer: the outlines component owns the material, so this is valid only while
    // the component keeps it.
    material = outlines->postprocessMaterial.get();
  }

  // A finger on the freeze button, and a tenth of a second.
  void TapButton() {
    // Goes through the screen and the header's button instead of calling Switch. The tenth of a
    // second is enough to finish a freeze but shorter than the 0.3 s that a resume waits before it
    // switches the session on.
    device.Tap(Now(), 0, header->locking->ScreenRect().center());
    engine.Advance(0.1);
  }
  bool ButtonShown() const { return locking->locking->activeSelf(); }
  // Requires the play icon on and the pause icon off, so showing both at once fails.
  bool PlayShown() const { return locking->play->activeSelf() && !locking->pause->activeSelf(); }
  int Hints() {
    int n = 0;
    for (const auto& child : locking->gameObject()->children()) {
      // A destroyed hint can stay in the list of children until its removal is carried out, so
      // pending ones are not counted.
      if (child->activeSelf() && child->GetComponent<LockingHint>() && !child->destroyPending()) ++n;
    }
    return n;
  }
  float AngleOff(Quaternion a, Quaternion b) const { return Quaternion::Angle(a, b); }

  Header* header = nullptr;
  OutlinesPostprocessed* outlines = nullptr;
  ARSessionComponent* session = nullptr;
  Compass* compass = nullptr;
  Controller* controller = nullptr;
  Transform* arCamera = nullptr;
  CanvasGroup* canvas = nullptr;
  Locking* locking = nullptr;
  Material* material = nullptr;
};

TEST_F(LockingSceneTest, AFreezeHoldsTheSceneAndAResumeEndsAtTracking) {
  // Read before the tap, as the values that the freeze must keep.
  const Quaternion frozenAttitude = arCamera->localRotation();
  const float latitude = GPS::Latitude();
  ASSERT_TRUE(compass->active);

  // Freeze.
  TapButton();
  ASSERT_TRUE(Locking::paused);
  EXPECT_FALSE(Locking::waitting);
  EXPECT_FALSE(session->enabled());
  EXPECT_TRUE(outlines->enabled());
  EXPECT_FLOAT_EQ(canvas->alpha, 1);
  EXPECT_FALSE(compass->active) << "the north lock lets go";
  EXPECT_TRUE(ButtonShown() && PlayShown());
  // The roll at the moment of freezing, the 90 from the pose in SetUp. Drags on the frozen view
  // are turned by this angle.
  EXPECT_FLOAT_EQ(Locking::arCameraPausedAngle, 90);
  ASSERT_TRUE(locking->texture);
  EXPECT_EQ(material->GetTexture("_FocusTexture"), locking->texture);
  EXPECT_EQ(locking->texture->width(), kWidth);
  EXPECT_EQ(locking->texture->height(), kHeight);
  // _Focus is 1 while the captured picture stands in for the camera and returns to 0 once the view
  // is live.
  EXPECT_FLOAT_EQ(material->GetFloat("_Focus"), 1);
  EXPECT_EQ(Hints(), 1) << "the pause hint";
  engine.Advance(0.5);
  EXPECT_EQ(Hints(), 0) << "gone after half a second";

  // The phone turns away and moves; a drag turns the view by the roll held.
  device.SetPose({kHeading + 120, 15, 0});
  // The service moves on to 23.6 while the view is frozen, so a held GPS value can be told from
  // the service's current one.
  device.location.SetFix(23.6f, 121.1f, 0, 5, 8);
  const float yaw = Controller::yaw;
  const float pitch = controller->pitch;
  // The phone now has a roll of 0, but the freeze holds 90. With the phone's own roll this
  // sideways drag would change the yaw; with the held one it changes the pitch.
  device.Drag(Now(), 0, {300, 900}, {700, 900}, 0.3, 6);
  engine.Advance(1.5);
  EXPECT_LT(AngleOff(arCamera->localRotation(), frozenAttitude), 0.01f) << "the attitude is held";
  EXPECT_NEAR(Controller::yaw, yaw, 1e-3) << "a sideways drag at a held landscape roll tilts, not turns";
  EXPECT_GT(std::fabs(controller->pitch - pitch), 1);
  // An upward drag at that roll turns the view sideways.
  device.Drag(Now(), 0, {540, 900}, {540, 1500}, 0.3, 6);
  engine.Advance(0.5);
  EXPECT_GT(std::fabs(Controller::yaw - yaw), 10);
  EXPECT_FLOAT_EQ(GPS::Latitude(), latitude) << "the location reports its last value";
  EXPECT_NEAR(LocationService::lastData().latitude, 23.6f, 1e-4);

  // The screen shows the capture behind the outlines and the labels.
  Renderer::Render();
  const Texture2D& screen = Renderer::ReadScreen();
  std::size_t same = 0;
  for (std::size_t i = 0; i < screen.pixels().size(); ++i) {
    same += screen.pixels()[i] == locking->texture->pixels()[i];
  }
  // Outlines and labels cover part of the picture, so the test asks for just over half of the
  // pixels to equal the capture exactly. The multiplication comes before the division to keep the
  // integer result from becoming 0.
  EXPECT_GT(same, screen.pixels().size() * 55 / 100) << "the frozen frame is the background";

  // Resume.
  TapButton();
  // paused falls at once, yet IsPaused stays true through waitting, so code that asks it keeps
  // treating the view as frozen.
  EXPECT_FALSE(Locking::paused);
  EXPECT_TRUE(Locking::IsPaused());
  EXPECT_FALSE(ButtonShown());
  EXPECT_EQ(Hints(), 1) << "the play hint";
  EXPECT_FALSE(session->enabled()) << "switched on only 0.3 s later";
  // With the 0.1 s inside TapButton this is 0.4 s after the tap: past the delay, so the session is
  // on, but not yet tracking.
  engine.Advance(0.3);
  EXPECT_TRUE(session->enabled());
  EXPECT_NE(device.ar.state, kArSessionTracking);
  EXPECT_LT(AngleOff(arCamera->localRotation(), frozenAttitude), 0.01f) << "held until tracking";
  EXPECT_FLOAT_EQ(material->GetFloat("_Focus"), 1);
  engine.Advance(1.2);
  ASSERT_EQ(device.ar.state, kArSessionTracking);
  EXPECT_FALSE(Locking::IsPaused());
  EXPECT_TRUE(ButtonShown());
  EXPECT_FALSE(PlayShown());
  // Tracking ends the hold as a whole: the picture is dropped, the material lets go of it, and
  // attitude and location follow the device again.
  EXPECT_FALSE(locking->texture);
  EXPECT_FALSE(material->GetTexture("_FocusTexture"));
  EXPECT_FLOAT_EQ(material->GetFloat("_Focus"), 0);
  EXPECT_LT(AngleOff(arCamera->localRotation(), device.ar.cameraRotation), 0.01f) << "live again";
  EXPECT_NEAR(GPS::Latitude(), 23.6f, 1e-4);
}

TEST_F(LockingSceneTest, AResumeThatNeverTracksGivesTheFrozenViewBackToTryAgain) {
  TapButton();
  ASSERT_TRUE(Locking::paused);
  const Quaternion frozenAttitude = arCamera->localRotation();
  // Kept to show that giving up returns the same picture. The phone is turned by 90 degrees below,
  // so a new capture or a live attitude would differ.
  const auto capture = locking->texture;
  // An infinite time to tracking leaves the session initializing for good, so only the time limit
  // can end the resume.
  device.ar.trackingSeconds = std::numeric_limits<double>::infinity();
  device.SetPose({kHeading + 90, 0, 90});

  TapButton();
  // The tap has used 0.1 s, so this stops 0.2 s before the resume gives up; the next 0.3 s pass
  // the limit by 0.1 s.
  engine.Advance(Locking::kSessionOnDelaySeconds + Locking::kResumeGiveUpSeconds - 0.3);
  ASSERT_EQ(device.ar.state, kArSessionInitializing);
  EXPECT_TRUE(Locking::waitting) << "still waiting for tracking";
  EXPECT_FALSE(ButtonShown());
  EXPECT_FLOAT_EQ(material->GetFloat("_Focus"), 1);
  EXPECT_LT(AngleOff(arCamera->localRotation(), frozenAttitude), 0.01f);

  engine.Advance(0.3);
  EXPECT_TRUE(Locking::paused) << "frozen again";
  EXPECT_FALSE(Locking::waitting);
  EXPECT_TRUE(ButtonShown() && PlayShown());
  // Giving up switches the session off again, which restores the full frozen state and lets the
  // next tap count as a new resume.
  EXPECT_FALSE(session->enabled());
  EXPECT_EQ(locking->texture, capture);
  EXPECT_EQ(material->GetTexture("_FocusTexture"), capture);
  EXPECT_LT(AngleOff(arCamera->localRotation(), frozenAttitude), 0.01f);

  // The session would track now: another tap resumes.
  device.ar.trackingSeconds = 0.5;
  TapButton();
  // The session needs the 0.3 s delay and 0.5 s to track, so 1.6 s since the tap is ample.
  engine.Advance(1.5);
  ASSERT_EQ(device.ar.state, kArSessionTracking);
  EXPECT_FALSE(Locking::IsPaused());
  EXPECT_TRUE(ButtonShown());
  EXPECT_FALSE(PlayShown());
  EXPECT_FLOAT_EQ(material->GetFloat("_Focus"), 0);
}

}  // namespace
}  // namespace orolume
