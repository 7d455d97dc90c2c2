// The roll bar and the view's touch feedback in the real main scene: where
// they stand among the other controls, and a finger on them.
#include <gtest/gtest.h>

#include <string>

#include "frame/Header.h"
#include "frame/UI.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/MainScene.h"
#include "view/control/Controller.h"
#include "view/control/RollBar.h"
#include "view/geo/LoadingTerrain.h"
#include "view/peaks/PresentPeak.h"

namespace orolume {
namespace {

using namespace platform;

// Checks where the roll bar and the drag hint land in the running main scene, and how the bar
// answers a finger. Each test starts the view, finds the live controls by type, compares their
// screen rectangles, and lets engine time pass before reading state that touches or timers change.
// ScreenRectOf casts unchecked, so it may only be given UI transforms.
Rect ScreenRectOf(const Transform* t) { return static_cast<const RectTransform*>(t)->ScreenRect(); }

bool Overlap(const Rect& a, const Rect& b) {
  // Strict comparisons let controls touch: if a ends at x = 10 and b starts there, 10 < 10 fails
  // and they do not overlap.
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

class RollBarSceneTest : public testing::MainSceneTest {};

TEST_F(RollBarSceneTest, TheBarHangsUnderTheCompassStripClearOfTheOtherControls) {
  StartView();
  const auto* bar = FindObjectOfType<RollBar>();
  const auto* header = FindObjectOfType<Header>();
  ASSERT_TRUE(bar && header);
  const Rect band = bar->rect->ScreenRect();
  EXPECT_GT(band.height, 0);
  // Screen y grows upwards. Header::height includes the band: with 200 and 50, the band's top lies
  // 150 below the screen's top and its bottom 200 below.
  EXPECT_NEAR(band.yMax(), kHeight - (Header::height - band.height), 1e-3) << "right under the strip";
  EXPECT_NEAR(bar->panel->ScreenRect().center().x, kWidth / 2.0f, 1e-3);
  for (const Transform* control : {header->locking.get(), header->setting.get(), header->compass.get()}) {
    EXPECT_FALSE(Overlap(band, ScreenRectOf(control))) << control->gameObject()->name;
  }
  EXPECT_FALSE(Overlap(band, ScreenRectOf(FindObjectOfType<PresentPeak>()->transform())));

  // A drag on the knob moves it and leaves the view as it was; a quick tap
  // brings it back.
  const float yaw = Controller::yaw;
  const Vector2 knob = bar->bar->ScreenRect().center();
  device.Drag(Now(), 0, knob, knob + Vector2{-200, 0}, 0.3, 12);
  engine.Advance(0.5);
  EXPECT_LT(RollBar::siteRate, -0.4f);
  EXPECT_EQ(Controller::yaw, yaw) << "the view did not turn";
  // The centre is read again because the drag has moved the knob away from the old point.
  TapAt(bar->bar->ScreenRect().center());
  engine.Advance(0.5);
  EXPECT_FLOAT_EQ(RollBar::siteRate, 0);
}

TEST_F(RollBarSceneTest, TheDragHintShowsAboveTheBottomBarsFiveSecondsAfterTheTerrain) {
  StartView();
  ASSERT_TRUE(LoadingTerrain::finish);
  const auto* controller = FindObjectOfType<Controller>();
  ASSERT_TRUE(controller);
  // The terrain is already finished here, so 5.5 seconds surely passes the five-second delay.
  engine.Advance(5.5);
  ASSERT_EQ(controller->dragHintStep, 1);
  const Rect info = controller->dragInfo->ScreenRect();
  const Rect plate = ScreenRectOf(FindObjectOfType<PresentPeak>()->transform());
  EXPECT_GT(info.y, plate.yMax()) << "over the present-peak bar";
  EXPECT_GE(info.x, 0);
  EXPECT_LE(info.xMax(), kWidth);
  EXPECT_GT(controller->dragHint->ScreenRect().y, info.yMax()) << "the figure above its info";
}

}  // namespace
}  // namespace orolume
