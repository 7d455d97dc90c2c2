#include "view/control/RollBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "scenes/RollBarTree.h"

namespace orolume {
namespace {

using namespace platform;

constexpr float kDpi = 192;  // two pixels per density unit
constexpr double kFrame = 1.0 / 60;
// At two pixels a unit: the knob 200 × 0.24 = 48 pixels, the insets 62, the
// panel 250 units = 500 pixels, so the knob travels (500 − 48 − 124) / 2.
constexpr float kKnob = 48;
constexpr float kHalfLength = 164;

class RollBarTest : public ::testing::Test {
 protected:
  RollBarTest() {
    RollBar::siteRate = 0;
    device.screen.dpi = kDpi;
    UI::CalculatScale();
    GameObject* canvas = scenes::Panel("Canvas");
    canvas->AddComponent<Canvas>();
    bar = scenes::BuildRollBarTree(canvas);
    engine.Frame(kFrame);
  }

  double Now() const { return static_cast<double>(engine.nanos()) / 1e9; }
  Vector2 Knob() const { return bar->bar->ScreenRect().center(); }
  // Down at `from`, past the drag threshold (the anchor), then on by each step.
  void Press(Vector2 from) {
    finger = from;
    device.TouchDown(0, finger);
    engine.Frame(kFrame);
  }
  void MoveBy(Vector2 by) {
    finger = finger + by;
    device.TouchMove(0, finger);
    engine.Frame(kFrame);
  }
  void Release() {
    device.TouchUp(0, finger);
    engine.Frame(kFrame);
  }

  device::Device device;
  Engine engine{device};
  RollBar* bar = nullptr;
  Vector2 finger;
};

TEST_F(RollBarTest, TheLayoutFollowsTheDensityAndTheScreen) {
  EXPECT_FLOAT_EQ(bar->size, kKnob);
  EXPECT_EQ(bar->padding, 62);
  EXPECT_FLOAT_EQ(bar->rect->sizeDelta.y, kKnob + 24) << "the knob and 12 units";
  struct Case {
    int width;
    float panel;
  } cases[] = {
      {1080, 500},  // wider than 300 units: 250 units
      {601, 500},
      {600, 600},   // 300 units or narrower: the whole width
      {400, 400},
  };
  for (const Case& c : cases) {
    device.screen.width = c.width;
    engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(bar->panel->sizeDelta.x, c.panel) << c.width;
    EXPECT_FLOAT_EQ(bar->halfLength, (c.panel - kKnob - 124) / 2) << c.width;
  }
  // A density change rescales the knob and keeps its place on the track.
  device.screen.width = 1080;
  RollBar::siteRate = 0.5f;
  device.screen.dpi = 96 * 3;
  UI::CalculatScale();
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(bar->size, 72);
  EXPECT_EQ(bar->padding, 94);
  EXPECT_FLOAT_EQ(bar->halfLength, (750 - 72 - 188) / 2.0f);
  EXPECT_FLOAT_EQ(bar->bar->anchoredPosition.x, bar->halfLength * 0.5f);
  EXPECT_FLOAT_EQ(bar->leftArrow->localScale().x, 0.36f);
}

TEST_F(RollBarTest, TheKnobFollowsTheFingerAndStopsAtTheEnds) {
  const Vector2 knob = Knob();
  EXPECT_FLOAT_EQ(knob.x, 540) << "centred on the screen";
  Press(knob);
  EXPECT_TRUE(Setting::showLine) << "the outlines are asked for";
  MoveBy({20, 0});  // past the threshold: the anchor, nothing moves
  EXPECT_EQ(RollBar::siteRate, 0.0f);
  MoveBy({82, 0});
  EXPECT_FLOAT_EQ(RollBar::siteRate, 0.5f);
  EXPECT_FLOAT_EQ(bar->bar->anchoredPosition.x, 82);
  // Both track segments reach in under the knob.
  const float halfThickness = 24 * 0.24f / 2;
  EXPECT_FLOAT_EQ(bar->leftBar->sizeDelta.x, kHalfLength + 82 + halfThickness);
  EXPECT_FLOAT_EQ(bar->rightBar->sizeDelta.x, kHalfLength - 82 + halfThickness);

  // Past the right end: 1, and the drag goes on from where the knob was last
  // laid out (82), so a further push of 40 brings it back inside.
  MoveBy({200, 0});
  EXPECT_FLOAT_EQ(RollBar::siteRate, 1);
  EXPECT_FLOAT_EQ(bar->bar->anchoredPosition.x, kHalfLength);
  MoveBy({40, 0});
  EXPECT_FLOAT_EQ(RollBar::siteRate, (82 + 40) / kHalfLength);
  MoveBy({-700, 0});
  EXPECT_FLOAT_EQ(RollBar::siteRate, -1);
  Release();
  engine.Advance(1);
  EXPECT_FLOAT_EQ(RollBar::siteRate, -1) << "a drag stays where it ended";
}

TEST_F(RollBarTest, AQuickTapOnTheKnobSpringsItBackToTheCentre) {
  struct Case {
    const char* what;
    float offKnob;     // pixels beside the knob's centre
    double holdSeconds;
    bool springsBack;
  } cases[] = {
      {"a tap on the knob", 0, 0.1, true},
      {"a tap at the knob's edge", kKnob / 2, 0.1, true},
      {"a tap beside the knob", kKnob / 2 + 2, 0.1, false},
      {"a press held 0.6 s", 0, 0.6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RollBar::siteRate = 0.5f;
    engine.Frame(kFrame);
    device.Tap(Now(), 0, Knob() + Vector2{c.offKnob, 0}, c.holdSeconds);
    engine.Advance(c.holdSeconds + 0.2);
    if (c.springsBack) {
      EXPECT_GT(RollBar::siteRate, 0);
      EXPECT_LT(RollBar::siteRate, 0.5f) << "on its way back";
    }
    engine.Advance(0.5);
    EXPECT_FLOAT_EQ(RollBar::siteRate, c.springsBack ? 0 : 0.5f);
  }
}

TEST_F(RollBarTest, TheHintFadesInWhileTouched) {
  EXPECT_FLOAT_EQ(bar->hint->color.a, 0) << "the scene's colour until the first press";
  Press(Knob());
  engine.Advance(0.1);
  EXPECT_GT(bar->hint->color.a, 0.5f);
  engine.Advance(0.2);
  EXPECT_FLOAT_EQ(bar->hint->color.a, 1);
  Release();
  engine.Advance(0.1);
  EXPECT_GT(bar->hint->color.a, 0);
  EXPECT_LT(bar->hint->color.a, 1);
  engine.Advance(0.3);
  EXPECT_FLOAT_EQ(bar->hint->color.a, 0);
}

TEST_F(RollBarTest, ATrackWithoutTravelKeepsTheKnobAtTheCentre) {
  // 172 pixels hold the knob and its insets and nothing more; 150 fewer still.
  for (const int width : {172, 150}) {
    SCOPED_TRACE(std::to_string(width) + " px");
    RollBar::siteRate = 0;
    device.screen.width = width;
    engine.Frame(kFrame);
    EXPECT_EQ(bar->halfLength, 0.0f);
    Press(Knob());
    MoveBy({0, 20});
    MoveBy({0, 30});  // straight up: no change of x at all
    MoveBy({15, 0});
    EXPECT_EQ(RollBar::siteRate, 0.0f);
    EXPECT_EQ(bar->bar->anchoredPosition.x, 0.0f);
    EXPECT_GE(bar->leftBar->sizeDelta.x, 0);
    EXPECT_GE(bar->rightBar->sizeDelta.x, 0);
    Release();
  }
}

}  // namespace
}  // namespace orolume
