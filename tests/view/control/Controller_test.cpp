/*
 * Drives one Controller on a simulated device and checks how touches become pitch, yaw, fling
 * speed and taps, and how these combine with the AR camera's attitude and north. Some tests call
 * the pointer handlers directly with hand-made events and step the clock with engine.Frame, which
 * gives exact hold times and distances. Others send touches through the device, so the events must
 * find the full-screen surface themselves. Yaw, fling speed, the horizon value and the outline
 * settings are static state shared between tests, so fixtures and tests put them back.
 */
#include "view/control/Controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/ui/ui.h"
#include "view/control/Compass.h"
#include "view/control/HorizontalSlider.h"
#include "view/peaks/Peak.h"

namespace orolume {
namespace {

using namespace platform;

// Hand-made events carry pixels while Move takes density units, so at this density a 20-pixel
// delta counts as 10 units.
constexpr float kDpi = 192;  // two pixels per density unit

class ControllerTest : public ::testing::Test {
 protected:
  // The density must be set before CalculatScale. Canvas and surface are both stretched to their
  // parents with no size of their own, so a touch anywhere on the screen lands on the controller.
  // Pitch starts fresh with each new controller, but yaw and speed are static and would carry over
  // from the previous test.
  ControllerTest() {
    device.screen.dpi = kDpi;
    UI::CalculatScale();
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    auto* rt = static_cast<RectTransform*>(canvas->transform());
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    GameObject* surface = GameObject::CreateUI("Surface", canvas);
    auto* srt = static_cast<RectTransform*>(surface->transform());
    srt->anchorMin = {0, 0};
    srt->anchorMax = {1, 1};
    srt->sizeDelta = {0, 0};
    // Fully transparent, yet the surface still receives the simulated touches of the tests further
    // down.
    surface->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    controller = surface->AddComponent<Controller>();
    arCamera = GameObject::Create("AR Camera");
    controller->arCamera = arCamera->transform();
    peak = GameObject::Create("Map")->AddComponent<Peak>();
    controller->peak = peak;
    Controller::yaw = 0;
    Controller::speed = 0;
  }

  // Position and delta are independent here: nothing derives one from the other, so each test must
  // supply both in pixels.
  PointerEventData Event(int id, Vector2 position, Vector2 delta = {0, 0}) {
    PointerEventData e;
    e.pointerId = id;
    e.position = position;
    e.delta = delta;
    return e;
  }

  // Declared before the engine, which is built on it; members are destroyed in reverse order, so
  // the device also outlives the engine.
  device::Device device;
  Engine engine{device};
  Controller* controller = nullptr;
  GameObject* arCamera = nullptr;
  Peak* peak = nullptr;
};

// The angle `actual` equals `expected` up to whole turns.
::testing::AssertionResult SameAngle(float actual, float expected) {
  // DeltaAngle takes the short way round, so 400 matches 40 and -20 matches 340; the tolerance is
  // a thousandth of a degree.
  const float d = Mathf::DeltaAngle(actual, expected);
  if (std::abs(d) < 1e-3f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not " << expected << " (off by " << d << ")";
}

void ExpectAngles(Vector3 actual, Vector3 expected, const char* node) {
  EXPECT_TRUE(SameAngle(actual.x, expected.x)) << node << " x";
  EXPECT_TRUE(SameAngle(actual.y, expected.y)) << node << " y";
  EXPECT_TRUE(SameAngle(actual.z, expected.z)) << node << " z";
}

TEST_F(ControllerTest, ThePoseComposesTheTrackedAttitudeTheManualTurnAndNorth) {
  // The rig under a node turned by the terrain side, so that world and local
  // angles of the session origin differ.
  GameObject* rig = GameObject::Create("Rig");
  // With the rig at 25, an origin whose world yaw is 55 has a local yaw of 30, so a mix-up of the
  // two spaces shows as a 25-degree error.
  rig->transform()->SetLocalEulerAngles({0, 25, 0});
  GameObject* origin = GameObject::Create("AR Session Origin", rig);
  GameObject* rollCancel = GameObject::Create("AR Pitch", origin);
  GameObject* view = GameObject::Create("View Camera", rollCancel);
  GameObject* strip = GameObject::Create("Compass Parent", origin);
  Compass* compass = GameObject::Create("Compass")->AddComponent<Compass>();
  compass->pointer = GameObject::Create("Pointer", compass->gameObject())->transform();
  controller->arSessionOrigin = origin->transform();
  controller->arPitch = rollCancel->transform();
  controller->viewCamera = view->transform();
  controller->compassParent = strip->transform();
  controller->compass = compass;

  // In the first case the roll node gets -20, undoing the camera's roll. The view camera gets the
  // manual pitch 5 and the roll less the horizon, 20 - 3 = 17. The origin's world yaw is yaw plus
  // north, 40 + 15 = 55, and the compass parent takes its negative, with x the sum of tracked and
  // manual pitch, 10 + 5 = 15.
  struct Case {
    Vector3 a;  // the AR camera's local angles
    float pitch, yaw, north, horizon;
    Vector3 arPitch, viewCamera, originWorld, needle, compassParent;
  } cases[] = {
      {{10, 30, 20}, 5, 40, 15, 3,
       {0, 0, -20}, {5, 0, 17}, {0, 55, 0}, {0, 0, 40 + 30 + 15 - 20}, {15, -55, 0}},
      // Looking up (350 is −10), a negative manual pitch and yaw, north past a half turn.
      {{350, 300, 90}, -20, -100, 200, -5,
       {0, 0, -90}, {-20, 0, 95}, {0, 100, 0}, {0, 0, -100 + 300 + 200 - 90}, {330, -100, 0}},
      // The origin's yaw is read back wrapped: 300 + 100 is 40.
      {{0, 0, 0}, 45, 300, 100, 0, {0, 0, 0}, {45, 0, 0}, {0, 40, 0}, {0, 0, 400}, {45, -40, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("a (" + std::to_string(c.a.x) + ", " + std::to_string(c.a.y) + ", " + std::to_string(c.a.z) + ")");
    arCamera->transform()->SetLocalEulerAngles(c.a);
    controller->pitch = c.pitch;
    Controller::yaw = c.yaw;
    compass->rotationOffset = c.north;
    HorizontalSlider::value = c.horizon;
    controller->ARUpdate();
    ExpectAngles(rollCancel->transform()->localEulerAngles(), c.arPitch, "roll-cancelling node");
    ExpectAngles(view->transform()->localEulerAngles(), c.viewCamera, "view camera");
    ExpectAngles(origin->transform()->eulerAngles(), c.originWorld, "session origin (world)");
    ExpectAngles(compass->pointer->localEulerAngles(), c.needle, "needle");
    ExpectAngles(strip->transform()->localEulerAngles(), c.compassParent, "compass parent");
  }
  // Static, so it must return to level before the frame below and before later tests.
  HorizontalSlider::value = 0;

  // Registered for the moment before every rendered frame.
  arCamera->transform()->SetLocalEulerAngles({0, 0, 30});
  engine.Frame();
  ExpectAngles(rollCancel->transform()->localEulerAngles(), {0, 0, -30}, "after a frame");
}

// The screen drag is first rotated by the camera's roll, then scaled by 0.2 degrees per unit. At
// roll 90 a drag of 10 units up the screen counts as 10 to the user's left, hence yaw +2 and no
// pitch.
TEST_F(ControllerTest, MoveTurnsTheDragIntoTheUsersFrame) {
  struct Case {
    float roll;
    float dx, dy;
    float pitch, yaw;
  } cases[] = {
      // No roll: up tilts the view down (pitch +), right turns it left (yaw −).
      {0, 0, 10, 2, 0},
      {0, 10, 0, 0, -2},
      {0, 0, -10, -2, 0},
      {0, 0, 0, 0, 0},
      // Rolled by 90°, the screen's right is the user's up.
      {90, 10, 0, 2, 0},
      {90, 0, 10, 0, 2},
  };
  for (const Case& c : cases) {
    controller->pitch = 0;
    Controller::yaw = 0;
    arCamera->transform()->SetLocalEulerAngles({0, 0, c.roll});
    controller->Move(c.dx, c.dy);
    EXPECT_NEAR(controller->pitch, c.pitch, 1e-4) << "roll " << c.roll << " (" << c.dx << ", " << c.dy << ")";
    EXPECT_NEAR(Controller::yaw, c.yaw, 1e-4) << "roll " << c.roll << " (" << c.dx << ", " << c.dy << ")";
  }
}

// Both pitch moves overshoot by far: 1000 units would be 200 degrees and -5000 would be -1000. The
// yaw move gives -370, which wraps to -10 and not to 350.
TEST_F(ControllerTest, PitchStopsAtFortyFiveAndYawWrapsKeepingItsSign) {
  controller->Move(0, 1000);
  EXPECT_EQ(controller->pitch, 45.0f);
  controller->Move(0, -5000);
  EXPECT_EQ(controller->pitch, -45.0f);
  controller->Move(1850, 0);  // 370° to the left
  EXPECT_NEAR(Controller::yaw, -10, 1e-3);
}

// The release speed is the distance since the first drag event divided by the time since the last
// one. 20 units in 0.3 s give 66.7, and the fling starts at 0.7 of that, about 46.7. The
// deceleration also depends on the release: 500 for the slower fling, 1500 for the fast one.
TEST_F(ControllerTest, FlingSpeedAndDeceleration) {
  struct Case {
    float units;        // drag distance since the checkpoint
    double afterMillis;  // from the last drag event to the release
    float speed, acceleration;
  } cases[] = {
      {20, 300, 0.7f * 20 / 0.3f, 500},  // v ≈ 66.7
      {20, 10, 1400, 1500},              // v = 2000
      {10, 250, 0, 0},                   // v = 40 < 50: no fling
  };
  for (const Case& c : cases) {
    Controller::speed = 0;
    PointerEventData e = Event(0, {100, 100});
    controller->OnPointerDown(e);
    PointerEventData first = Event(0, {100, 100}, {1, 0});
    controller->OnDrag(first);
    // These 50 ms lie between the two drag events and must not count: with them the first case
    // would come to 20 / 0.35, about 57, instead of 66.7.
    engine.Frame(0.05);
    const float px = c.units * UI::dpiScale;
    PointerEventData second = Event(0, {100 + px, 100}, {px, 0});
    controller->OnDrag(second);
    // The first event's own delta of one pixel is left out; it only sets the checkpoint.
    EXPECT_FLOAT_EQ(controller->distance, c.units);
    engine.Frame(c.afterMillis / 1000);
    PointerEventData up = Event(0, {100 + px, 100});
    controller->OnPointerUp(up);
    EXPECT_NEAR(Controller::speed, c.speed, 0.05) << c.units << " over " << c.afterMillis;
    EXPECT_NEAR(controller->acceleration, c.acceleration, 0.05) << c.units << " over " << c.afterMillis;
    EXPECT_FALSE(controller->dragging);
  }
}

// The 50 pixels are 25 units, and over 10 ms they would make 2500 units per second, far above the
// fling limit of 50. They do not count because the only drag event sets the checkpoint.
TEST_F(ControllerTest, ASingleDragEventNeverFlings) {
  PointerEventData e = Event(0, {100, 100});
  controller->OnPointerDown(e);
  PointerEventData drag = Event(0, {150, 100}, {50, 0});
  controller->OnDrag(drag);
  EXPECT_EQ(Controller::yaw, 0.0f) << "the first drag event does not move the view";
  engine.Frame(0.01);
  controller->OnPointerUp(e);
  EXPECT_EQ(Controller::speed, 0.0f);
}

// One frame of 0.1 s takes off 1500 × 0.1 = 150. The rest is used up in about 0.57 s, so one more
// second is enough. The last step may carry the speed slightly below zero, and the yaw must then
// stay exactly still.
TEST_F(ControllerTest, AFlingSlowsDownAndStops) {
  Controller::speed = 1000;
  controller->acceleration = 1500;
  controller->dragEndX = 1;
  controller->dragEndY = 0;
  engine.Frame(0.1);
  EXPECT_NEAR(Controller::speed, 850, 1e-2);
  EXPECT_LT(Controller::yaw, 0);
  engine.Advance(1);
  EXPECT_LE(Controller::speed, 0);
  const float yaw = Controller::yaw;
  engine.Frames(5);
  EXPECT_EQ(Controller::yaw, yaw);
}

TEST_F(ControllerTest, AHoldBeforeDraggingSwitchesToPrecisionMode) {
  PointerEventData down = Event(0, {100, 100});
  controller->OnPointerDown(down);
  // The hold is noticed by the passing frame alone, with no drag event, so the mode is already set
  // when the finger starts to move.
  engine.Frame(0.61);
  EXPECT_TRUE(controller->slow);
  PointerEventData first = Event(0, {100, 100}, {1, 1});
  controller->OnDrag(first);
  PointerEventData drag = Event(0, {120, 120}, {20, 20});
  controller->OnDrag(drag);
  // 10 units each way: one tenth across, one fifth up, at 0.2° per unit.
  EXPECT_NEAR(Controller::yaw, -10 * 0.1f * 0.2f, 1e-3);
  // Without precision mode the same 10 units would turn the view 2 degrees each way; here they
  // give 0.2 across and 0.4 up.
  EXPECT_NEAR(controller->pitch, 10 * 0.2f * 0.2f, 1e-3);
  engine.Frame(0.01);
  controller->OnPointerUp(drag);
  EXPECT_EQ(Controller::speed, 0.0f) << "precision mode never flings";
}

// The mode is settled by when the drag starts: 0.9 s pass in all before the second event, but the
// drag began after 0.2 s, so the full 0.2 degrees per unit apply.
TEST_F(ControllerTest, ADragStartedInTimeKeepsFullSpeed) {
  PointerEventData down = Event(0, {100, 100});
  controller->OnPointerDown(down);
  engine.Frame(0.2);
  PointerEventData first = Event(0, {100, 100}, {1, 0});
  controller->OnDrag(first);
  engine.Frame(0.7);
  EXPECT_FALSE(controller->slow);
  PointerEventData drag = Event(0, {120, 100}, {20, 0});
  controller->OnDrag(drag);
  EXPECT_NEAR(Controller::yaw, -10 * 0.2f, 1e-3);
}

// The limit itself is excluded: 0.49 s is a tap and 0.5 s is not. The click flag is set by hand in
// every case, so the hold time alone decides.
TEST_F(ControllerTest, OnlyAShortTouchWithoutDragIsATap) {
  struct Case {
    double holdSeconds;
    bool tap;
  } cases[] = {{0.1, true}, {0.49, true}, {0.5, false}, {0.8, false}};
  for (const Case& c : cases) {
    // A position no touch here uses, so a point left by the previous case cannot pass for a tap.
    peak->selectPoint = {-1, -1};
    PointerEventData down = Event(0, {300, 400});
    controller->OnPointerDown(down);
    engine.Frame(c.holdSeconds);
    UI::click = true;  // the full-screen button confirmed it
    controller->OnPointerUp(down);
    EXPECT_EQ(peak->selectPoint == (Vector2{300, 400}), c.tap) << c.holdSeconds;
    UI::click = false;
  }
}

TEST_F(ControllerTest, ASecondFingerTakesOverTheTouch) {
  PointerEventData one = Event(1, {100, 100});
  controller->OnPointerDown(one);
  PointerEventData two = Event(2, {500, 500});
  controller->OnPointerDown(two);
  // The newest finger owns the touch, and drag events with another id are dropped.
  EXPECT_EQ(controller->touchId, 2);
  PointerEventData firstFinger = Event(1, {150, 100}, {50, 0});
  controller->OnDrag(firstFinger);
  controller->OnDrag(firstFinger);
  EXPECT_FALSE(controller->dragging) << "the first finger's drags are ignored";
  controller->OnPointerUp(one);
  EXPECT_EQ(controller->touchId, -1) << "either finger's release ends the touch";
  // The second finger is still down, but with no touch owned its drags are dropped too.
  PointerEventData secondFinger = Event(2, {550, 500}, {50, 0});
  controller->OnDrag(secondFinger);
  EXPECT_FALSE(controller->dragging);
}

TEST_F(ControllerTest, ARealTapThroughTheScreenReachesTheTapCluster) {
  engine.Frame();
  // The hub is needed here because nothing sets the click flag by hand, and without that flag a
  // release selects no peak.
  GameObject::Create("Hub")->AddComponent<UI>();
  device.Tap(engine.nanos() / 1e9 + 0.1, 0, {300, 700});
  engine.Advance(0.5);
  EXPECT_EQ(peak->selectPoint, (Vector2{300, 700}));
}

TEST_F(ControllerTest, ARealDragTurnsTheView) {
  engine.Frame();
  // Times are absolute engine seconds, so the gesture is placed 0.1 s ahead of the current clock;
  // it lasts 0.2 s and ends well within the half second that follows.
  device.Drag(engine.nanos() / 1e9 + 0.1, 0, {500, 1000}, {300, 1000}, 0.2, 12);
  engine.Advance(0.5);
  EXPECT_GT(Controller::yaw, 0) << "dragging left turns the view right";
  EXPECT_NEAR(controller->pitch, 0.0f, 1e-3);
}

// With the hold setting on, the outlines show only while the user touches
// the view: a finger held still asks for them after 300 ms, the release lets
// them go, and every later touch asks again. The fade itself is the
// settings' own; here the direction of the last request tells what was asked.
class ControllerHoldTest : public ControllerTest {
 protected:
  // The outlines start as shown with an empty tween. The first request therefore cannot be seen in
  // showLine, which is already true, but the tween coming to life reveals it.
  ControllerHoldTest() {
    Setting::holdDisplay = true;
    Setting::showLine = true;
    Setting::lineRateTween = Tween();
  }
  // Runs before the base fixture's engine and device are destroyed, so the tween is killed while
  // they still exist. The settings are static and would otherwise switch the hold mode on for
  // later tests.
  ~ControllerHoldTest() override {
    Setting::lineRateTween.Kill();
    Setting::lineRateTween = Tween();
    Setting::holdDisplay = false;
    Setting::showLine = true;
  }
};

TEST_F(ControllerHoldTest, AFingerHeldStillAsksForTheOutlinesAfter300MsOnEveryTouch) {
  constexpr Vector2 kAt{300, 700};
  engine.Frame();
  device.TouchDown(0, kAt);
  // Delivers the touch; its 10 ms count towards the hold, so the checks fall at about 260 and 360
  // ms, on either side of the limit.
  engine.Frame(0.01);
  engine.Advance(0.25);
  EXPECT_FALSE(Setting::lineRateTween) << "no request within 300 ms";
  engine.Advance(0.1);
  EXPECT_TRUE(Setting::lineRateTween) << "held past 300 ms";
  EXPECT_TRUE(Setting::showLine);

  // From the second touch on, the release has set showLine to false, so its return to true is
  // itself the sign of a new request.
  for (int touch = 2; touch <= 3; ++touch) {
    device.TouchUp(0, kAt);
    engine.Advance(0.5);
    EXPECT_FALSE(Setting::showLine) << "the release before touch " << touch << " lets them go";
    device.TouchDown(0, kAt);
    engine.Frame(0.01);
    engine.Advance(0.25);
    EXPECT_FALSE(Setting::showLine) << "touch " << touch << ": not within 300 ms";
    engine.Advance(0.1);
    EXPECT_TRUE(Setting::showLine) << "touch " << touch << ": held past 300 ms, they are asked for again";
  }
  device.TouchUp(0, kAt);
  engine.Frame();
}

}  // namespace
}  // namespace orolume
