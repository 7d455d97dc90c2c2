/*
 * Checks the present-peak bar on its own: what it shows for an entry, its colours and frame, its
 * thickness and its place on the screen. Entries are handed straight to SetInfo, so no terrain,
 * camera or search pass takes part. Settings, selection, footer height and orientation are static,
 * so tests that change them put them back at the end.
 */
#include "view/peaks/PresentPeak.h"

#include <gtest/gtest.h>

#include "frame/Footer.h"
#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/ui/icon.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace orolume {
namespace {

using namespace platform;

const Color kBar{0.1f, 0.1f, 0.1f, 0.6f};
const Color kHundred{1, 0.6f, 0.2f, 1};
const Color kSmall{0.6f, 0.9f, 0.4f, 1};

class PresentPeakTest : public ::testing::Test {
 protected:
  // The screen density is set before UI::CalculatScale runs. The closing frame starts the bar up
  // while it has a width of 600 but no height.
  PresentPeakTest() {
    device.screen.dpi = 192;
    UI::CalculatScale();
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* object = GameObject::CreateUI("PresentPeak", canvas);
    object->AddComponent<Image>()->color = kBar;
    object->AddComponent<HorizontalLayoutGroup>();
    bar = object->AddComponent<PresentPeak>();
    bar->title = GameObject::CreateUI("Title", object)->AddComponent<Text>();
    bar->altitude = GameObject::CreateUI("Altitude", object)->AddComponent<Text>();
    bar->location = GameObject::CreateUI("Location", object);
    bar->location->AddComponent<Icon>()->name = IconName::Location;
    GameObject* frame = GameObject::CreateUI("Border", object);
    bar->border = frame->AddComponent<Image>();
    bar->hundredColor = kHundred;
    bar->smallHundredColor = kSmall;
    static_cast<RectTransform*>(object->transform())->sizeDelta = {600, 0};  // not laid out yet
    engine.Frame();
  }

  Peak::PeakData Entry(float ele, int hundred = 0, int smallHundred = 0) {
    Peak::PeakData e;
    e.name = "望松嶺";
    e.ele = ele;
    e.hundred = hundred;
    e.smallHundred = smallHundred;
    return e;
  }

  device::Device device;
  Engine engine{device};
  PresentPeak* bar = nullptr;
};

TEST_F(PresentPeakTest, StartsShowingNothing) {
  EXPECT_EQ(PresentPeak::id, -1);
  EXPECT_FALSE(bar->image->enabled());
  EXPECT_EQ(bar->title->color.a, 0.0f);
  EXPECT_FALSE(bar->location->activeSelf());
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The limit applies to the unrounded
// height, so 0.5 is shown as 0m while 0.4 leaves the text empty and the object hidden.
TEST_F(PresentPeakTest, AltitudeRoundsHalfToEvenAndNeedsHalfAMetre) {
  struct Case {
    float ele;
    const char* text;
    bool shown;
  } cases[] = {{0.4f, "", false}, {0.5f, "0m", true}, {2.5f, "2m", true}, {3.5f, "4m", true}, {3952, "3952m", true}};
  int id = 10;
  for (const Case& c : cases) {
    const Peak::PeakData e = Entry(c.ele);
    // Each case needs a fresh id, because SetInfo ignores the id it already shows.
    bar->SetInfo(id++, &e);
    EXPECT_EQ(bar->altitude->text, c.text) << c.ele;
    EXPECT_EQ(bar->altitude->gameObject()->activeSelf(), c.shown) << c.ele;
  }
  Setting::altitude = false;
  bar->SetAltitude();
  EXPECT_FALSE(bar->altitude->gameObject()->activeSelf()) << "hidden though filled";
  EXPECT_EQ(bar->altitude->text, "3952m");
  Setting::altitude = true;
}

TEST_F(PresentPeakTest, TheSameIdChangesNothing) {
  const Peak::PeakData e = Entry(100);
  bar->SetInfo(5, &e);
  // Acts as a marker: if SetInfo filled the bar again, the entry's name would replace it.
  bar->title->text = "changed";
  bar->SetInfo(5, &e);
  EXPECT_EQ(bar->title->text, "changed");
}

// For a peak on both lists, such as 3 and 7, the small list's colour wins. With the setting off,
// both places are ignored and the bar is white.
TEST_F(PresentPeakTest, ListColoursLikeALabel) {
  struct Case {
    int hundred, small;
    bool colouring;
    Color expected;
  } cases[] = {
      {3, 0, true, kHundred}, {0, 7, true, kSmall}, {3, 7, true, kSmall},
      {0, 0, true, Color::white()}, {3, 7, false, Color::white()},
  };
  int id = 20;
  for (const Case& c : cases) {
    Setting::hundred = c.colouring;
    const Peak::PeakData e = Entry(100, c.hundred, c.small);
    bar->SetInfo(id++, &e);
    EXPECT_EQ(bar->title->color, c.expected) << c.hundred << " " << c.small << " " << c.colouring;
    EXPECT_EQ(bar->altitude->color, c.expected);
    EXPECT_EQ(bar->location->GetComponent<Icon>()->color, c.expected) << "the location icon too";
  }
  Setting::hundred = true;
}

TEST_F(PresentPeakTest, SelectingThePresentPeakFramesTheBar) {
  const Peak::PeakData e = Entry(100);
  bar->SetInfo(5, &e);
  Peak::selectId = 5;
  bar->CheckSelect(false);
  EXPECT_TRUE(bar->border->gameObject()->activeSelf());
  EXPECT_EQ(bar->image->color, (Color{0, 0, 0, 1}));
  // SetInfo checks the selection itself: id 5 stays selected, so showing id 6 drops the frame and
  // restores the starting colour without another CheckSelect.
  bar->SetInfo(6, &e);
  EXPECT_FALSE(bar->border->gameObject()->activeSelf()) << "a new present peak that is not selected";
  EXPECT_EQ(bar->image->color, kBar);
  Peak::selectId = -1;
}

// The margins of 3 and 7 must not count on their own while the bar has no height. With a dpiScale
// of s, a height of 100 gives a thickness of 14.4 s, then 17.4 s in landscape and 21.4 s in
// portrait.
TEST_F(PresentPeakTest, HeightsStayZeroUntilTheBarHasAHeight) {
  auto* rect = static_cast<RectTransform*>(bar->transform());
  engine.Frame();
  EXPECT_EQ(PresentPeak::portraitHeight, 0.0f);
  EXPECT_EQ(PresentPeak::landscapeHeight, 0.0f);
  rect->sizeDelta = {600, 100};
  bar->Resize();
  const float thickness = 100 * 0.144f * UI::dpiScale;
  EXPECT_FLOAT_EQ(PresentPeak::landscapeHeight, thickness + 3 * UI::dpiScale);
  EXPECT_FLOAT_EQ(PresentPeak::portraitHeight, thickness + 7 * UI::dpiScale);
}

}  // namespace
}  // namespace orolume

namespace orolume {
namespace {

// Positions count from the screen's middle. In portrait the bar's lower edge is 7 × dpiScale above
// the footer. In landscape its outer edge is 3 × dpiScale from the left side, or from the right
// when flipped, and the footer does not count. A portrait photo puts the centre one
// landscapeHeight from the bottom, or from the top when flipped.
TEST_F(PresentPeakTest, ItsSiteFollowsTheOrientationAndPhotoMode) {
  auto* rect = static_cast<RectTransform*>(bar->transform());
  rect->sizeDelta = {600, 100};
  bar->Resize();
  Footer::height = 50;
  const float w = UI::width, h = UI::height;
  const float thickness = bar->thickness;
  const float lh = PresentPeak::landscapeHeight, ph = PresentPeak::portraitHeight;
  struct Case {
    bool landscape, flip, photo;
    Vector2 site;
  } cases[] = {
      {false, false, false, {0, 50 - h / 2 + ph - thickness / 2}},
      {false, true, false, {0, 50 - h / 2 + ph - thickness / 2}},  // at the screen's bottom either way
      {false, false, true, {0, -(h / 2 - lh)}},
      {false, true, true, {0, h / 2 - lh}},
      {true, false, false, {-(w / 2 - (lh - thickness / 2)), 0}},
      {true, true, true, {w / 2 - (lh - thickness / 2), 0}},
  };
  for (const Case& c : cases) {
    UI::landscape = c.landscape;
    UI::flip = c.flip;
    bar->takingPicture = c.photo;
    bar->UpdateSite();
    EXPECT_NEAR(rect->anchoredPosition.x, c.site.x, 1e-3) << c.landscape << c.flip << c.photo;
    EXPECT_NEAR(rect->anchoredPosition.y, c.site.y, 1e-3) << c.landscape << c.flip << c.photo;
  }
  UI::landscape = UI::flip = false;
  Footer::height = 0;
}

// The selection itself outlasts the photo: selectId keeps its value, so the frame can return.
TEST_F(PresentPeakTest, APhotoDropsTheFrameAndBringsItBack) {
  const Peak::PeakData e = Entry(100);
  bar->SetInfo(5, &e);
  Peak::selectId = 5;
  bar->CheckSelect(false);
  bar->TakePicture(true);
  EXPECT_FALSE(bar->border->gameObject()->activeSelf());
  bar->TakePicture(false);
  EXPECT_TRUE(bar->border->gameObject()->activeSelf());
  Peak::selectId = -1;
}

}  // namespace
}  // namespace orolume
