// The view controller's touch feedback: the drag hint, the precision-mode
// indicator and their sizes, on the controller's surface with the scene's
// feedback objects; touches go through the simulated screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/services/ar.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "scenes/TouchFeedbackTree.h"
#include "view/control/Controller.h"
#include "view/geo/LoadingTerrain.h"
#include "view/peaks/Peak.h"

namespace orolume {
namespace {

using namespace platform;

constexpr float kDpi = 192;  // two pixels per density unit
constexpr double kFrame = 1.0 / 60;

// Runs a Controller without a UI component, so the constructor sets the UI statics by hand. They
// outlive a test and the tests change several of them, such as flat, landscape and finish, which
// is why they are put back before each one.
class TouchFeedbackTest : public ::testing::Test {
 protected:
  TouchFeedbackTest() {
    device.screen.dpi = kDpi;
    // Must follow the dpi, from which the scale is computed: 192 / 96 = 2.
    UI::CalculatScale();
    UI::width = static_cast<float>(device.screen.width);
    UI::height = static_cast<float>(device.screen.height);
    UI::flat = false;
    UI::landscape = false;
    UI::flip = false;
    LoadingTerrain::finish = true;
    GameObject* canvas = scenes::Panel("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* surface = scenes::Panel("Surface", canvas);
    surface->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    controller = surface->AddComponent<Controller>();
    controller->arCamera = GameObject::Create("AR Camera")->transform();
    controller->peak = GameObject::Create("Map")->AddComponent<Peak>();
    scenes::BuildTouchFeedbackTree(surface, controller);
    // Fetched after the tree is built, because building it is what fills dragHintRoot and
    // slowMove.
    hintGroup = controller->dragHintRoot->GetComponent<CanvasGroup>();
    slowGroup = controller->slowMove->GetComponent<CanvasGroup>();
    engine.Frame(kFrame);
  }

  // Engine time in seconds, the unit in which the simulated touches are scheduled.
  double Now() const { return static_cast<double>(engine.nanos()) / 1e9; }

  device::Device device;
  Engine engine{device};
  Controller* controller = nullptr;
  CanvasGroup* hintGroup = nullptr;
  CanvasGroup* slowGroup = nullptr;
};

TEST_F(TouchFeedbackTest, TheHintCountsOnlyReadyUprightTrackingTime) {
  struct Case {
    const char* what;
    bool finish, flat;
    int ar;
    bool shows;
  } cases[] = {
      {"ready and tracking", true, false, kArSessionTracking, true},
      {"no AR session", true, false, kArNone, true},
      {"terrain still loading", false, false, kArSessionTracking, false},
      {"lying flat", true, true, kArSessionTracking, false},
      {"tracking lost", true, false, kArSessionInitializing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the hint back to its waiting state, since the cases share one controller. UpdateHint
    // then carries the reset over to the objects before the case's conditions are set.
    controller->dragHintStep = 0;
    controller->dragHintTime = 0;
    controller->dragHintRate = 0;
    controller->UpdateHint();
    LoadingTerrain::finish = c.finish;
    UI::flat = c.flat;
    device.ar.state = c.ar;
    // Where a condition fails, the waiting time does not count, so the step is still 0 after the
    // full 5.7 s. Otherwise 5 s are reached 0.1 s into the next advance, which leaves about 0.7 s
    // for the fade-in.
    engine.Advance(4.9);
    EXPECT_EQ(controller->dragHintStep, 0) << "not before 5 s";
    engine.Advance(0.2 + 0.6);  // past 5 s, and the fade-in
    EXPECT_EQ(controller->dragHintStep, c.shows ? 1 : 0);
    EXPECT_FLOAT_EQ(hintGroup->alpha, c.shows ? 1 : 0);
    EXPECT_FLOAT_EQ(controller->dragHint->localScale().x, c.shows ? 1 : 0);
  }
}

// Walks through the hint's steps: 0 waits, 1 shows, 2 fades out, and 3 is final, with the root
// object inactive.
TEST_F(TouchFeedbackTest, TheHintShowsForEightSecondsThenGoesForGood) {
  engine.Advance(5.1);
  ASSERT_EQ(controller->dragHintStep, 1);
  // The figure-eight stays within its sweep: A = min(540, 1500 × 0.28) / 2 = 210
  // pixels across and a quarter of that up and down.
  float widest = 0, highest = 0;
  // Seven seconds of frames, starting about 0.1 s into the showing, so the loop ends before the 8
  // s are over and the hint is still moving throughout.
  for (int i = 0; i < 60 * 7; ++i) {
    engine.Frame(kFrame);
    const Vector2 at = controller->dragHint->anchoredPosition;
    widest = std::max(widest, std::abs(at.x));
    highest = std::max(highest, std::abs(at.y));
  }
  // The upper bounds leave a little room for float rounding. The lower ones, 200 and 50, prove
  // that the samples came near the ends of the sweep, so a hint standing still would fail.
  EXPECT_LE(widest, 210.001f);
  EXPECT_GT(widest, 200) << "the sweep reaches out to its ends";
  EXPECT_LE(highest, 52.501f);
  EXPECT_GT(highest, 50);
  // The info element hangs 10 units below the figure's lowest point.
  EXPECT_NEAR(controller->dragInfo->anchoredPosition.y, -52.5f - 50 - 20, 1e-3);
  // The same factor gives the sweep above: 1500 units × 0.28 = 420 pixels, which is below 540 and
  // therefore decides the width.
  EXPECT_NEAR(controller->dragInfo->localScale().x, 0.28f, 1e-6);

  // Brings the showing to about 8.3 s, just into the fade-out; the 0.6 s after that are enough to
  // finish it.
  engine.Advance(1.2);  // past 8 s of showing
  EXPECT_EQ(controller->dragHintStep, 2);
  engine.Advance(0.6);
  EXPECT_EQ(controller->dragHintStep, 3);
  EXPECT_FALSE(controller->dragHintRoot->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(hintGroup->alpha, 0);
}

TEST_F(TouchFeedbackTest, ADragBeforeTheHintShowsRemovesItForGood) {
  engine.Advance(2);
  // A 400 pixel drag that starts 2 s in, while the hint is still waiting, and lasts 0.3 s.
  device.Drag(Now(), 0, {300, 1000}, {700, 1000}, 0.3, 10);
  engine.Advance(0.5);
  // At least 2, because the step may already have gone on to 3 by now.
  EXPECT_GE(controller->dragHintStep, 2);
  // Far beyond the 5 s wait, so a hint that could still come back would have appeared by the end.
  engine.Advance(10);
  EXPECT_EQ(controller->dragHintStep, 3);
  EXPECT_FALSE(controller->dragHintRoot->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(hintGroup->alpha, 0) << "never shown";
}

TEST_F(TouchFeedbackTest, TheHintTurnsWithTheUserInterface) {
  struct Case {
    bool landscape, flip;
    float z;
  } cases[] = {{false, false, 0}, {false, true, 180}, {true, false, 270}, {true, true, 90}};
  for (const Case& c : cases) {
    UI::landscape = c.landscape;
    UI::flip = c.flip;
    engine.Frame(kFrame);
    // Compares the angles around the circle, so a rotation reported as -90 counts as equal to 270.
    EXPECT_NEAR(Mathf::DeltaAngle(controller->dragHintRoot->localEulerAngles().z, c.z), 0, 1e-3)
        << (c.landscape ? "landscape" : "portrait") << (c.flip ? ", flipped" : "");
  }
}

TEST_F(TouchFeedbackTest, SizesFollowTheDensity) {
  // At a density of 2, for example, the hint measures 75 × 100 pixels, the ripple 60 × 60, and the
  // arrow is scaled by 0.3. The frame after each change is what applies the new sizes.
  for (const float d : {1.0f, 2.0f, 3.5f}) {
    device.screen.dpi = 96 * d;
    UI::CalculatScale();
    engine.Frame(kFrame);
    EXPECT_NEAR(controller->dragHint->sizeDelta.x, 37.5f * d, 1e-4) << d;
    EXPECT_NEAR(controller->dragHint->sizeDelta.y, 50 * d, 1e-4) << d;
    const auto* ripple = static_cast<RectTransform*>(controller->selectHint->transform());
    EXPECT_NEAR(ripple->sizeDelta.x, 30 * d, 1e-4) << d;
    EXPECT_NEAR(ripple->sizeDelta.y, 30 * d, 1e-4) << d;
    EXPECT_NEAR(controller->slowMoveArrow->localScale().x, 0.15f * d, 1e-6) << d;
  }
}

TEST_F(TouchFeedbackTest, AHintWithoutWidthStaysStillInsteadOfGoingNaN) {
  // The sweep is derived from this width, so it shrinks to nothing, and a division by it would
  // give infinity or NaN.
  controller->dragInfo->sizeDelta = {0, 0};
  engine.Advance(5.1 + 1);
  ASSERT_EQ(controller->dragHintStep, 1);
  const Vector2 at = controller->dragHint->anchoredPosition;
  // NaN equals nothing, not even itself, so these exact comparisons would also catch it.
  EXPECT_EQ(at.x, 0.0f);
  EXPECT_EQ(at.y, 0.0f);
  EXPECT_TRUE(std::isfinite(controller->hintTimeX) && std::isfinite(controller->hintTimeY));
  EXPECT_TRUE(std::isfinite(controller->dragInfo->anchoredPosition.y));
}

TEST_F(TouchFeedbackTest, ATapOnTheViewPlaysTheRippleWhereItWent) {
  GameObject::Create("Hub")->AddComponent<UI>();
  const auto* ripple = static_cast<RectTransform*>(controller->selectHint->transform());
  // One rate drives both values: the scale grows with it while the alpha falls from 0.9. At half
  // size the alpha is 0.45.
  EXPECT_FLOAT_EQ(controller->selectHint->color.a, 0.9f * (1 - controller->selectHintRate));
  EXPECT_FLOAT_EQ(ripple->localScale().x, 0) << "invisible before any tap";
  // The second tap comes when the first ripple has finished, so it also shows that the ripple
  // starts over at a new place.
  for (const Vector2 at : {Vector2{300, 700}, Vector2{820, 1500}}) {
    // The touch goes down 0.05 s from now, so the checks after 0.25 s meet the ripple partway
    // through.
    device.Tap(Now() + 0.05, 0, at);
    engine.Advance(0.25);
    EXPECT_EQ(ripple->anchoredPosition.x, at.x);
    EXPECT_EQ(ripple->anchoredPosition.y, at.y);
    // Growing while it fades.
    const float scale = ripple->localScale().x;
    EXPECT_GT(scale, 0.2f);
    EXPECT_LT(scale, 1);
    EXPECT_NEAR(controller->selectHint->color.a, (1 - scale) * 0.9f, 1e-5);
    engine.Advance(0.8);
    // The ripple ends at full size but fully transparent, so it is the alpha that hides it.
    EXPECT_FLOAT_EQ(ripple->localScale().x, 1);
    EXPECT_FLOAT_EQ(controller->selectHint->color.a, 0);
  }
}

TEST_F(TouchFeedbackTest, ALongPressShowsThePrecisionIndicatorUnderTheFinger) {
  for (const bool alwaysHide : {false, true}) {
    SCOPED_TRACE(alwaysHide ? "always hidden" : "shown");
    // With this set the indicator still fades in, as the checks at 0.75 s show for both rounds,
    // but it drops to 0 once the fade-in is complete.
    controller->alwaysHideSlowMove = alwaysHide;
    const Vector2 press{400, 900};
    device.TouchDown(0, press);
    engine.Advance(0.5);
    EXPECT_FLOAT_EQ(slowGroup->alpha, 0) << "not before 600 ms";
    EXPECT_EQ(controller->slowMove->anchoredPosition.x, press.x);
    EXPECT_EQ(controller->slowMove->anchoredPosition.y, press.y);
    engine.Advance(0.25);  // 0.15 s into the fade-in
    EXPECT_TRUE(controller->slow);
    EXPECT_GT(slowGroup->alpha, 0.3f);
    EXPECT_LT(slowGroup->alpha, 1);
    EXPECT_FLOAT_EQ(controller->slowMove->localScale().x, controller->slowMoveRate);
    engine.Advance(0.3);
    EXPECT_FLOAT_EQ(slowGroup->alpha, alwaysHide ? 0 : 1) << "the fade-in done";
    EXPECT_FLOAT_EQ(controller->slowMove->localScale().x, 1);

    // A drag moves it along with the finger.
    device.TouchMove(0, press + Vector2{60, 0});
    engine.Frame(kFrame);
    device.TouchMove(0, press + Vector2{120, 0});
    engine.Frame(kFrame);
    EXPECT_EQ(controller->slowMove->anchoredPosition.x, press.x + 120);

    // The release fades it out at its size, or drops it at once when always hidden.
    device.TouchUp(0, press + Vector2{120, 0});
    // Two frames let the release take effect and the fade begin, but are too short for it to
    // finish.
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    if (!alwaysHide) {
      EXPECT_GT(slowGroup->alpha, 0);
    } else {
      EXPECT_FLOAT_EQ(slowGroup->alpha, 0);
    }
    engine.Advance(0.4);
    EXPECT_FLOAT_EQ(slowGroup->alpha, 0);
    // The second round therefore starts with the scale left at 1 and relies on the alpha alone to
    // hide the indicator.
    EXPECT_FLOAT_EQ(controller->slowMove->localScale().x, 1) << "only the alpha changes after the release";
  }
}

}  // namespace
}  // namespace orolume
