#include "view/control/HeightBar.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/Footer.h"
#include "frame/Header.h"
#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/HeightBarTree.h"
#include "scenes/InfoPanelTree.h"
#include "view/control/InfoPanel.h"
#include "view/geo/GPS.h"
#include "view/geo/Map.h"
#include "view/peaks/PresentPeak.h"

namespace orolume {
namespace {

using namespace platform;

constexpr float kDpi = 192;         // two pixels per density unit
constexpr float kRigHeight = 800;   // metres: the rig root's world height, and the view height
constexpr float kFloor = 1.5f;      // the camera-offset node's height above the rig root
constexpr double kFrame = 1.0 / 60;

class HeightBarTest : public ::testing::Test {
 protected:
  HeightBarTest() {
    device.screen.dpi = kDpi;
    UI::CalculatScale();
    Header::sidePadding = 60;
    origin = GameObject::Create("AR Session Origin");
    origin->transform()->SetPosition({0, kRigHeight, 0});
    cameraOffset = GameObject::Create("Camera Offset", origin);
    cameraOffset->transform()->SetLocalPosition({0, kFloor, 0});

    map = GameObject::Create("Map")->AddComponent<Map>();
    map->location.y = kRigHeight;
    gps = GameObject::Create("GPS")->AddComponent<GPS>();
    gps->map = map;
    gps->infoPanel = scenes::BuildInfoPanelTree(GameObject::CreateUI("Footer"));

    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    auto* rt = static_cast<RectTransform*>(canvas->transform());
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    bar = scenes::BuildHeightBarTree(canvas, cameraOffset, gps);
  }

  // Where a finger presses the bar, once the bar has been laid out.
  Vector2 BarCentre() const { return bar->rect->ScreenRect().center(); }

  // Down on the bar, past the drag threshold (which the knob does not take),
  // then `pixels` up the screen.
  void PressAndDrag(float pixels) {
    const Vector2 at = BarCentre();
    device.TouchDown(1, at);
    engine.Frame(kFrame);
    device.TouchMove(1, at + Vector2{0, 20});
    engine.Frame(kFrame);
    device.TouchMove(1, at + Vector2{0, 20 + pixels});
    engine.Frame(kFrame);
  }
  void Release() {
    device.TouchUp(1, BarCentre());
    engine.Frame(kFrame);
  }

  float CameraHeight() const { return cameraOffset->transform()->localPosition().y; }

  device::Device device;
  Engine engine{device};
  GameObject* origin = nullptr;
  GameObject* cameraOffset = nullptr;
  Map* map = nullptr;
  GPS* gps = nullptr;
  HeightBar* bar = nullptr;
};

TEST_F(HeightBarTest, TheOffsetChangesWithTheSquareOfTheKnobAndWithTheOffsetReached) {
  engine.Frame(kFrame);
  constexpr double kStep = 0.1;
  struct Case {
    float site, from;
    bool flip;
    float perSecond;  // metres per second
    int direction;
  } cases[] = {
      {100, 0, false, 30, 1},       // 100² × 0.3 × 0.01
      {-100, 0, false, -30, -1},
      {50, 40, false, 7.5f, 1},     // below 50 m the knob alone sets the rate
      {100, 2500, false, 1500, 1},  // 100² × 0.3 × 2500 / 5000
      {200, -500, false, 1200, -1}, // a lowered offset settles the direction, whatever the knob
      // Flipped, down the screen is the user's up.
      {-100, 0, true, 30, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("site " + std::to_string(c.site) + " from " + std::to_string(c.from) + (c.flip ? " flipped" : ""));
    UI::flip = c.flip;
    HeightBar::direction = 0;
    HeightBar::altitude = c.from;
    bar->site = c.site;
    engine.Frame(kStep);
    EXPECT_NEAR(HeightBar::altitude - c.from, c.perSecond * kStep, 1e-3);
    EXPECT_EQ(HeightBar::direction, c.direction);
    EXPECT_NEAR(CameraHeight(), kFloor + HeightBar::altitude, 1e-3);
  }
  UI::flip = false;

  // At 5000 m the knob 100 pixels out would move 3000 m per second; the clamp holds it.
  HeightBar::direction = 0;
  HeightBar::altitude = 5000;
  bar->site = 100;
  engine.Frame(kStep);
  EXPECT_EQ(HeightBar::altitude, 5000);
}

TEST_F(HeightBarTest, ClampBoundsFollowTheDirectionAndTheRigHeight) {
  struct Case {
    int direction;
    float rig, from, to;
  } cases[] = {
      {1, 800, -5, 0},     {1, 800, 6000, 5000},  {1, 800, 300, 300},
      {0, 800, -900, -800}, {0, 800, 6000, 5000}, {0, 800, -300, -300},
      {-1, 800, 10, 0},    {-1, 800, -900, -800},
      // The rig moved to lower ground: the bound follows it.
      {-1, 500, -700, -500},
      // Below the datum the lowest offset stands the rig's root on the datum.
      {0, -100, -50, 100},
      // There the lowering bound lies above the upper one: the upper bound wins, lowering never lifts.
      {-1, -100, -50, 0},  {-1, -100, 50, 0},
  };
  for (const Case& c : cases) {
    origin->transform()->SetPosition({0, c.rig, 0});
    engine.Frame(kFrame);  // the bar finds the rig at its start
    HeightBar::direction = c.direction;
    HeightBar::altitude = c.from;
    HeightBar::ClampAltitude();
    EXPECT_EQ(HeightBar::altitude, c.to) << "direction " << c.direction << ", rig " << c.rig << ", from " << c.from;
  }
}

TEST_F(HeightBarTest, ThePopupShowsTheOffsetInWholeMetres) {
  engine.Frame(kFrame);
  struct Case {
    float from;
    const char* text;
    float arrow;
    const char* status;  // the status strip's altitude
  } cases[] = {
      {12.2f, "+13m", 0, "  800+13m"},      {0.4f, "+1m", 0, "  800+1m"},
      {4999.2f, "+5000m", 0, "  800+5000m"}, {-2.5f, "-3m", 180, "  800-3m"},
      {-799.5f, "-800m", 180, "  800-800m"},
      // Never below minus the ground under the viewer.
      {-5000, "-800m", 180, "  800-800m"},
  };
  for (const Case& c : cases) {
    HeightBar::direction = 0;
    HeightBar::altitude = c.from;
    bar->site = 0.001f;  // off centre, too little to move the offset by a metre
    engine.Frame(kFrame);
    EXPECT_EQ(bar->infoText->text, c.text) << c.from;
    EXPECT_EQ(bar->infoArrow->localEulerAngles().z, c.arrow) << c.from;
    EXPECT_EQ(gps->infoPanel->altitudeInfo->text, c.status) << c.from;
  }
}

TEST_F(HeightBarTest, PressAndDragRaiseTheViewAndAReleaseKeepsTheOffset) {
  engine.Frame(kFrame);
  EXPECT_EQ(bar->barImage->color.a, 0) << "the knob is invisible at rest";
  const float restTrack = bar->background->sizeDelta.y;

  PressAndDrag(100);
  EXPECT_EQ(bar->site, 100) << "the movement up to the first drag event is not applied";
  EXPECT_EQ(HeightBar::direction, 1);
  engine.Advance(1);
  // 30 m per second at 100 pixels, while under 50 m.
  EXPECT_NEAR(HeightBar::altitude, 30 * (1 + kFrame), 0.6);
  EXPECT_NEAR(CameraHeight(), kFloor + HeightBar::altitude, 1e-3);
  EXPECT_EQ(bar->infoText->text, "+" + std::to_string(Mathf::CeilToInt(HeightBar::altitude)) + "m");
  EXPECT_EQ(gps->infoPanel->altitudeInfo->text, "  800+" + std::to_string(Mathf::CeilToInt(HeightBar::altitude)) + "m");
  EXPECT_EQ(bar->infoGroup->alpha, 1);
  EXPECT_EQ(bar->background->sizeDelta.y, bar->height) << "the track lengthens while pressed";
  EXPECT_NEAR(bar->barImage->color.a, 100.0f / 255, 1e-4);

  Release();
  const float held = HeightBar::altitude;
  engine.Advance(1);
  EXPECT_EQ(HeightBar::altitude, held) << "the offset stays after the release";
  EXPECT_EQ(bar->site, 0) << "the knob springs back";
  EXPECT_EQ(bar->bar->anchoredPosition.y, 0);
  EXPECT_EQ(bar->infoGroup->alpha, 0);
  // The track follows the knob's last spring-back steps no further once it stops shortening.
  EXPECT_GE(bar->background->sizeDelta.y, restTrack);
  EXPECT_LT(bar->background->sizeDelta.y, restTrack + 10);
  EXPECT_EQ(bar->barImage->color.a, 0);

  // A press and release without a drag changes nothing.
  device.TouchDown(1, BarCentre());
  engine.Frame(kFrame);
  Release();
  engine.Advance(1);
  EXPECT_EQ(HeightBar::altitude, held);
}

TEST_F(HeightBarTest, TheKnobStaysOnTheBar) {
  engine.Frame(kFrame);
  PressAndDrag(1000);
  // (520 − 80) × 0.5 bar units at 0.7 pixels each.
  EXPECT_NEAR(bar->site, 154, 1e-3);
  EXPECT_NEAR(bar->bar->anchoredPosition.y, 220, 1e-3);
}

TEST_F(HeightBarTest, ZeroIsAStopUntilTheNextPress) {
  engine.Frame(kFrame);
  HeightBar::altitude = 300;
  PressAndDrag(-200);
  engine.Advance(3);
  EXPECT_EQ(HeightBar::altitude, 0) << "a press that began above 0 stops there";
  EXPECT_EQ(bar->infoText->text, "+0m");
  Release();
  engine.Advance(1);

  PressAndDrag(-200);
  engine.Advance(4);
  EXPECT_EQ(HeightBar::altitude, -kRigHeight) << "a new press goes below 0, down to the datum";
  EXPECT_NEAR(CameraHeight(), kFloor - kRigHeight, 1e-3);
  EXPECT_EQ(bar->infoText->text, "-800m");
  EXPECT_EQ(bar->infoArrow->localEulerAngles().z, 180);
  Release();
}

TEST_F(HeightBarTest, WithoutTheRigRootTheBarSaysSoOnceAndDoesNothing) {
  origin->name = "Elsewhere";
  engine.Frame(kFrame);
  const float track = bar->background->sizeDelta.y;
  PressAndDrag(100);
  engine.Advance(1);
  Release();
  engine.Advance(1);
  EXPECT_EQ(HeightBar::altitude, 0);
  EXPECT_EQ(CameraHeight(), kFloor);
  EXPECT_EQ(bar->background->sizeDelta.y, track);
  // The terrain side's clamp leaves the offset alone too.
  HeightBar::altitude = -5000;
  HeightBar::ClampAltitude();
  EXPECT_EQ(HeightBar::altitude, -5000);
  const auto errors = device.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"AR Session Origin\""), std::string::npos) << errors[0];
}

// The bar is 14 density units thick in every hold. Upright it stands on the
// axis of the header's outermost button column, at the screen's middle
// height; in landscape it lies across the screen's middle, its upper edge 2
// units below the footer's height plus the present-peak bar's.
TEST_F(HeightBarTest, TheBarsOwnLayoutUprightAndInLandscape) {
  Footer::height = 150;
  PresentPeak::portraitHeight = 80;
  const float d = UI::dpiScale;
  const float thickness = 14 * d;
  struct Case {
    const char* name;
    int orientation;
    bool landscape, flip;
    float turn;  // degrees about the screen normal, read back in [0, 360)
    Vector2 centre;
    float touchRight;  // bar units beyond the right anchor
  } cases[] = {
      {"portrait", 0, false, false, 0, {UI::width - 60, UI::height / 2}, 60},
      {"portrait upside down", 2, false, true, 0, {UI::width - 60, UI::height / 2}, 60},
      {"landscape", 1, true, false, 270, {UI::width / 2, 150 + 80 - thickness / 2 - 2 * d}, 20},
      {"landscape flipped", 3, true, true, 270, {UI::width / 2, 150 + 80 - thickness / 2 - 2 * d}, 20},
  };
  for (const Case& c : cases) {
    UI::orientation = c.orientation;
    UI::landscape = c.landscape;
    UI::flip = c.flip;
    engine.Frame(kFrame);
    const float s = bar->rect->localScale().x;
    EXPECT_FLOAT_EQ(s, thickness / bar->width) << c.name;
    EXPECT_EQ(bar->rect->localEulerAngles().z, c.turn) << c.name;
    const Rect r = bar->rect->ScreenRect();
    EXPECT_NEAR(r.center().x, c.centre.x, 0.01f) << c.name;
    EXPECT_NEAR(r.center().y, c.centre.y, 0.01f) << c.name;
    EXPECT_NEAR(c.landscape ? r.height : r.width, thickness, 0.01f) << c.name << ": its thickness";
    EXPECT_NEAR(c.landscape ? r.width : r.height, bar->height * s, 0.01f) << c.name << ": its length";
    EXPECT_EQ(bar->touchArea->offsetMin(), (Vector2{-60, 0})) << c.name;
    EXPECT_EQ(bar->touchArea->offsetMax(), (Vector2{c.touchRight, 0})) << c.name;
  }
  UI::orientation = 0;
  UI::landscape = false;
  UI::flip = false;
  Footer::height = 0;
  PresentPeak::portraitHeight = 0;
}

}  // namespace
}  // namespace orolume
