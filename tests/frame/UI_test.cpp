/*
 * Boots the map scene and checks the static values that its hub publishes for the rest of the app:
 * density scale, screen insets, orientation, flatness and the two toasts. Each test changes the
 * simulated device or the AR camera, runs a frame and reads the statics back. Some call
 * CalculatScale or GetTime directly, as these need no hub. The last part follows the back key from
 * its first prompt to leaving the app. The statics and the open flag of Loading are shared between
 * tests, so their values must be restored where a test changes them for good.
 */
#include "frame/UI.h"

#include <gtest/gtest.h>

#include <limits>

#include "frame/StatusBar.h"
#include "frame/Toast.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/device/Device.h"
#include "platform/services/application.h"
#include "platform/services/ar.h"
#include "platform/services/screen.h"
#include "platform/ui/text.h"
#include "scenes/Scenes.h"
#include "startup/Loading.h"

namespace orolume {
namespace {

using namespace platform;

class UITest : public ::testing::Test {
 protected:
  UITest() {
    // The density gives 480 / 96 = 5. The safe area starts 96 px from the bottom and is 2100 px
    // high, which leaves 2340 − 2196 = 144 px at the top.
    device.screen = {1080, 2340, 480.0f, Rect{0, 96, 1080, 2100}};
    device.ar.state = kArNone;  // the tests place the AR camera themselves
    // Themed already, so that only the calls under test reach the bridge's record.
    StatusBar::show = true;
    scenes::RegisterAll();
  }
  // Kept apart from the constructor so that a test can set up the device first, and because the
  // ASSERT macros return from the enclosing function, which a constructor does not allow.
  void Boot() {
    engine.Boot("Map");
    hub = FindObjectOfType<UI>();
    ASSERT_NE(hub, nullptr);
  }
  // Tests turn this transform to imitate the way the phone is held.
  Transform* Camera() { return hub->arCamera->transform(); }

  device::Device device;
  Engine engine{device};
  UI* hub = nullptr;
};

TEST_F(UITest, MetricsAreReadyWhenTheSceneIsCreated) {
  EXPECT_EQ(UI::dpiScale, 0.0f) << "0 until the hub first computes";
  Boot();
  EXPECT_EQ(UI::dpiScale, 5.0f);
  EXPECT_EQ(UI::width, 1080.0f);
  EXPECT_EQ(UI::height, 2340.0f);
  EXPECT_EQ(UI::paddingTop, 2340.0f - (96 + 2100));
  EXPECT_EQ(UI::realPaddingBottom, 96.0f);
  EXPECT_EQ(UI::paddingBottom, 96.0f);
  EXPECT_EQ(UI::innerHeight, 2100.0f);
  // Half the difference between the bottom and top insets, here −24: the free area's centre lies
  // 24 px below the screen's.
  EXPECT_EQ(UI::innerOffset, (96.0f - 144.0f) * 0.5f);
}

TEST_F(UITest, DensityScale) {
  Boot();
  device.screen.dpi = 0;
  UI::CalculatScale();
  EXPECT_EQ(UI::dpiScale, 1.0f) << "an unreported density counts as 96";
  device.screen.dpi = -5;
  UI::CalculatScale();
  EXPECT_EQ(UI::dpiScale, 1.0f);
  device.screen.dpi = 480;
  UI::CalculatScale();
  EXPECT_EQ(UI::dpiScale, 5.0f);
  // A value that no density here would give, so finding it again proves that the calculation was
  // skipped.
  UI::dpiScale = 123;  // the same density again leaves the scale alone
  UI::CalculatScale();
  EXPECT_EQ(UI::dpiScale, 123.0f);
}

TEST_F(UITest, StartSetsTheRunAndTakesTheToasts) {
  Boot();
  // The frame rate, the sleep setting and the toasts are set up in the hub's start, which needs a
  // first frame; the metrics above are ready without one.
  engine.Frame();
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_EQ(Screen::sleepTimeout(), Screen::kNeverSleep);
  ASSERT_TRUE(UI::toast);
  ASSERT_TRUE(UI::centerToast);
  EXPECT_EQ(UI::toast->gameObject()->name, "Toast");
  EXPECT_EQ(UI::centerToast->gameObject()->name, "CenterToast");
  EXPECT_FALSE(UI::toast->gameObject()->activeSelf());
  EXPECT_FALSE(UI::centerToast->gameObject()->activeSelf());
}

// Each hold covers 90 degrees around its own angle and includes its lower bound: 45 already counts
// as orientation 1, and 315 is back to 0. The rows before each non-finite roll use another hold,
// so a result of 0 is a real change and not the previous value left standing.
TEST_F(UITest, OrientationFollowsTheRoll) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  Boot();
  struct Case {
    float roll;
    int orientation, rotation;
    bool landscape, flip;
  } cases[] = {
      {0, 0, 0, false, false},     {44.9f, 0, 0, false, false}, {45, 1, -90, true, false},
      {134.9f, 1, -90, true, false}, {180, 2, 180, false, true}, {225, 3, 90, true, true},
      {314.9f, 3, 90, true, true},  {315, 0, 0, false, false},  {359.9f, 0, 0, false, false},
      // A roll that is not a finite number gives the upright hold, after any other.
      {225, 3, 90, true, true},     {kNaN, 0, 0, false, false},  {225, 3, 90, true, true},
      {kInf, 0, 0, false, false},   {180, 2, 180, false, true},  {-kInf, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    Camera()->SetLocalEulerAngles({0, 0, c.roll});
    engine.Frame();
    EXPECT_EQ(UI::orientation, c.orientation) << "roll " << c.roll;
    EXPECT_EQ(UI::rotation, c.rotation) << "roll " << c.roll;
    EXPECT_EQ(UI::landscape, c.landscape) << "roll " << c.roll;
    EXPECT_EQ(UI::flip, c.flip) << "roll " << c.roll;
  }
}

// Near the vertical the roll says little about how the phone is held. The hold applies strictly
// between 60 and 120 and strictly between 240 and 300, so the bounds themselves still follow the
// roll.
TEST_F(UITest, PitchNearVerticalHoldsTheOrientation) {
  Boot();
  struct Case {
    float pitch;
    bool holds;
  } cases[] = {{60, false}, {61, true}, {90, true}, {119, true}, {120, false},
               {240, false}, {241, true}, {299, true}, {300, false}, {0, false}};
  for (const Case& c : cases) {
    // Back to upright before every row. A held orientation then reads 0, and one that follows the
    // roll of 90 reads 1.
    Camera()->SetLocalEulerAngles({0, 0, 0});
    engine.Frame();
    ASSERT_EQ(UI::orientation, 0);
    Camera()->SetLocalEulerAngles({c.pitch, 0, 90});
    engine.Frame();
    EXPECT_EQ(UI::orientation, c.holds ? 0 : 1) << "pitch " << c.pitch;
  }
}

TEST_F(UITest, OrientationChangesOnlyWhileTrackingOrWithoutState) {
  Boot();
  for (int state = kArNone; state <= kArSessionTracking; ++state) {
    // Without a state the hub follows the camera, so this frame brings every round back to
    // orientation 0.
    device.ar.state = kArNone;
    Camera()->SetLocalEulerAngles({0, 0, 0});
    engine.Frame();
    device.ar.state = state;
    // The device pose and the camera get the same half turn, so the roll is 180 whether or not the
    // session moves the camera in this frame.
    device.ar.cameraRotation = Quaternion::Euler(0, 0, 180);
    Camera()->SetLocalEulerAngles({0, 0, 180});
    // The state number doubles as the bottom inset, which gives every round a different value to
    // look for.
    device.screen.safeArea = Rect{0, static_cast<float>(state), 1080, 2000};
    engine.Frame();
    const bool follows = state == kArNone || state == kArSessionTracking;
    EXPECT_EQ(UI::orientation, follows ? 2 : 0) << "state " << state;
    EXPECT_EQ(UI::realPaddingBottom, static_cast<float>(state)) << "the insets follow the screen in every state";
  }
}

TEST_F(UITest, TheAdvertAreaRaisesTheBottomInsetInTheSameFrame) {
  Boot();
  RectTransform* ad = hub->advertisement.get();
  ad->gameObject()->SetActive(true);
  ad->sizeDelta = {0, 0};
  engine.Frame();
  EXPECT_EQ(UI::paddingBottom, 96.0f) << "an empty advert area changes nothing";
  // The larger of the two insets wins: 150 over 96. The free height becomes 2340 − 144 − 150 =
  // 2046, and its offset (150 − 144) / 2 = 3.
  ad->sizeDelta = {0, 150};
  engine.Frame();
  EXPECT_EQ(UI::paddingBottom, 150.0f);
  EXPECT_EQ(UI::innerHeight, 2340.0f - 144.0f - 150.0f);
  EXPECT_EQ(UI::innerOffset, (150.0f - 144.0f) * 0.5f);
  // The size stays at 150, so this shows that a hidden advert area is not counted.
  ad->gameObject()->SetActive(false);
  engine.Frame();
  EXPECT_EQ(UI::paddingBottom, 96.0f);
}

// The attitude turns the vector (0, 0, 180), and the phone counts as flat when the size of the
// resulting z is above 90. A tilt of 59 degrees gives 180 × cos 59 = 92.7 and is flat; 61 degrees
// gives 87.3 and is not. Face down gives −180, which is flat as well.
TEST_F(UITest, FlatWithinSixtyDegreesOfFaceUpOrDown) {
  struct Case {
    Quaternion attitude;
    bool flat;
  } cases[] = {
      {Quaternion::identity(), true},
      {Quaternion::Euler(180, 0, 0), true},
      {Quaternion::Euler(90, 0, 0), false},
      {Quaternion::Euler(59, 0, 0), true},
      {Quaternion::Euler(61, 0, 0), false},
      // turns (0, 0, 180) to a z of exactly 90: not flat
      {Quaternion{0.5f, 0, 0, 0.8660254f}, false},
  };
  for (const Case& c : cases) {
    device.gyro.attitude = c.attitude;
    UI::CalculatScale();
    EXPECT_EQ(UI::flat, c.flat) << c.attitude.x << " " << c.attitude.w;
  }
}

TEST_F(UITest, GetTimeReadsTheLocalWallClock) {
  device.wallClockStartMillis = LocalDateTime{2026, 12, 27, 8, 0, 0, 0}.ToMillis();
  engine.Frame(0.25);
  // The clock is its start value plus the time stepped so far, so a frame of 0.25 s adds 250 ms.
  EXPECT_DOUBLE_EQ(UI::GetTime(), (LocalDateTime{2026, 12, 27, 8, 0, 0, 250}.ToMillis()));
}

TEST_F(UITest, TheBackKeyPromptsOnTheCentreToastThenLeavesAndClearsBothToasts) {
  device.wallClockStartMillis = LocalDateTime{2026, 5, 1, 9, 0, 0, 0}.ToMillis();
  Boot();
  engine.Frame();
  // With this flag set the first press would leave at once, without a prompt.
  Loading::open = false;  // past the start-up screen, in the main view
  UI::Toast("照片儲存失敗", true);
  engine.Frame();

  device.PressBack();
  engine.Frame();
  Toast* prompt = UI::centerToast.get();
  Toast* normal = UI::toast.get();
  ASSERT_TRUE(prompt->gameObject()->activeSelf());
  EXPECT_EQ(prompt->text->text, "再按一次離開");
  EXPECT_TRUE(device.bridgeCalls.empty()) << "the first press only prompts";
  // Long enough for the prompt to fade in, yet within the time in which a second press counts as a
  // confirmation. The six-character message from before the press is still showing too.
  engine.Advance(0.6);
  EXPECT_GT(prompt->group->alpha, 0.0f);
  EXPECT_TRUE(normal->gameObject()->activeSelf());

  device.PressBack();
  engine.Frame();
  ASSERT_EQ(device.bridgeCalls.size(), 1u);
  EXPECT_EQ(device.bridgeCalls[0], "currentActivity.moveTaskToBack(true)");
  // Leaving must clear the fade state as well as hide the objects; otherwise a toast would start
  // its next message half visible.
  for (Toast* t : {prompt, normal}) {
    SCOPED_TRACE(t->gameObject()->name);
    EXPECT_FALSE(t->gameObject()->activeSelf());
    EXPECT_EQ(t->rate, 0.0f);
    EXPECT_EQ(t->group->alpha, 0.0f);
  }
  engine.Advance(3);
  EXPECT_FALSE(prompt->gameObject()->activeSelf()) << "no timer brings a toast back";
  EXPECT_FALSE(normal->gameObject()->activeSelf());
  // Put back for later tests, since the flag is static.
  Loading::open = true;
}

// The theme colour is given in steps of 1/255, so it is compared as a fraction with a float
// tolerance.
TEST(UIConstants, ColoursAndName) {
  EXPECT_EQ(UI::appName, "Orolume");
  EXPECT_FLOAT_EQ(UI::themeColor.r, 126.0f / 255);
  EXPECT_FLOAT_EQ(UI::themeColor.g, 188.0f / 255);
  EXPECT_FLOAT_EQ(UI::themeColor.b, 50.0f / 255);
  EXPECT_FLOAT_EQ(UI::buttonColor.r, 0.8666667f);
  EXPECT_EQ(UI::buttonColor.a, 1.0f);
}

}  // namespace
}  // namespace orolume
