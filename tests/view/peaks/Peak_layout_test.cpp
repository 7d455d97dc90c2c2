#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame/Footer.h"
#include "frame/Header.h"
#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/render/camera.h"
#include "platform/services/application.h"
#include "platform/ui/ui.h"
#include "scenes/PeakPointTree.h"
#include "view/control/CompassBar.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PeakPoint.h"
#include "view/peaks/PresentPeak.h"

namespace orolume {
namespace {

using namespace platform;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr int kWidth = 1080;
constexpr int kHeight = 2340;
constexpr float kDepth = 1000;  // metres in front of the camera

// A view camera looking north from the origin, the label canvas and its
// template; peaks are placed where they project to chosen screen points.
class PeakLayoutTest : public ::testing::Test {
 protected:
  PeakLayoutTest() {
    device.screen = {kWidth, kHeight, 288, Rect{0, 0, kWidth, kHeight}};  // one density unit is 3 px
    UI::CalculatScale();
    UI::width = kWidth;
    UI::height = kHeight;
    GameObject* canvas = scenesCanvas();
    labels = GameObject::CreateUI("Labels", canvas);
    auto* rt = static_cast<RectTransform*>(labels->transform());
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    GameObject* templ = scenes::BuildPeakPointTree(canvas);
    templ->SetActive(false);
    camera = GameObject::Create("View Camera")->AddComponent<Camera>();
    peak = GameObject::Create("Map")->AddComponent<Peak>();
    peak->viewCamera = camera;
    peak->peakPoint = templ;
    peak->canvas = labels;
    peak->data.clear();
    Application::AddBeforeRender(peak, [this] { peak->UpdateUI(); });
  }

  // Two frames: a new label is sized by the UI layout after its first placing.
  void Layout() { engine.Frames(2); }

  GameObject* scenesCanvas() {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    return canvas;
  }

  // The world point that the camera shows at screen (x, y).
  Vector3 WorldAt(float x, float y) const {
    const float t = std::tan(camera->fieldOfView * 0.5f * Mathf::kDeg2Rad);
    const float aspect = static_cast<float>(kWidth) / kHeight;
    const Vector3 view{(2 * x / kWidth - 1) * kDepth * t * aspect, (2 * y / kHeight - 1) * kDepth * t, -kDepth};
    return camera->cameraToWorldMatrix().MultiplyPoint3x4(view);
  }

  // A labelled peak whose point shows at screen (x, y); returns its id.
  int AddLabel(float x, float y, const std::string& name = "雲嶺山") {
    const int id = static_cast<int>(peak->data.size());
    Peak::PeakData entry;
    entry.name = name;
    entry.ele = 3000;
    entry.location = WorldAt(x, y);
    peak->data.push_back(entry);
    Peak::PeakSite site;
    site.position = entry.location;
    peak->availablePeak.emplace(id, site);
    peak->minDistancePeak = -1;
    peak->ShowOrHidePeak(id, true);
    std::sort(peak->visiblePeak.begin(), peak->visiblePeak.end());
    return id;
  }

  PeakPoint* Label(int id) { return peak->availablePeak.at(id).point.get(); }
  float Width(int id) { return peak->availablePeak.at(id).width; }

  device::Device device;
  Engine engine{device};
  Peak* peak = nullptr;
  Camera* camera = nullptr;
  GameObject* labels = nullptr;
};

TEST_F(PeakLayoutTest, OverlapIsStrictAtTheGapPlusHalfWidths) {
  const int first = AddLabel(300, 1500);
  Layout();
  const float w = Width(first);
  ASSERT_GT(w, 0);
  const float g = UI::dpiScale;
  struct Case {
    float apart;
    bool bottom;
  } cases[] = {{g + w + 0.005f, false}, {g + w - 0.01f, true}, {g + w + 50, false}};
  for (const Case& c : cases) {
    const int second = AddLabel(300 + c.apart, 1500);
    Layout();
    EXPECT_EQ(Label(second)->isBottom && Label(second)->visible, c.bottom) << "apart " << c.apart;
    EXPECT_FALSE(Label(first)->isBottom);
    peak->ShowOrHidePeak(second, false);
    engine.Frame();
  }
}

TEST_F(PeakLayoutTest, ALabelCrowdedOutOfBothRowsShowsItsDotOnly) {
  const int a = AddLabel(500, 1500);
  const int b = AddLabel(501, 1500);
  const int c = AddLabel(502, 1500);
  Layout();
  EXPECT_TRUE(Label(a)->visible);
  EXPECT_FALSE(Label(a)->isBottom);
  EXPECT_TRUE(Label(b)->isBottom);
  EXPECT_FALSE(Label(c)->visible);
  EXPECT_TRUE(Label(c)->gameObject()->activeSelf()) << "its dot stays";
}

TEST_F(PeakLayoutTest, ScreenEdgesAndTheMarginAlongTheRows) {
  const float margin = (60 * 13 + 60) * 0.144f * UI::dpiScale;
  struct Case {
    float x, y;
    bool laidOut;
  } cases[] = {
      {540, 1000, true},     {540, 1, true},          {540, -1, false},       {540, kHeight + 1.0f, false},
      {-margin + 5, 1000, true}, {-margin - 5, 1000, false}, {kWidth + margin - 5, 1000, true},
      {kWidth + margin + 5, 1000, false},
  };
  for (const Case& c : cases) {
    const int id = AddLabel(c.x, c.y);
    Layout();
    EXPECT_EQ(Label(id)->gameObject()->activeSelf(), c.laidOut) << c.x << ", " << c.y;
    peak->ShowOrHidePeak(id, false);
    engine.Frame();
  }
  const int behind = AddLabel(540, 1000);
  peak->availablePeak.at(behind).position = Vector3{0, 0, -1000};
  Layout();
  EXPECT_FALSE(Label(behind)->gameObject()->activeSelf()) << "behind the camera";
}

TEST_F(PeakLayoutTest, EmptyRowsSitAQuarterIntoTheFreeLength) {
  Layout();
  EXPECT_FLOAT_EQ(peak->topDistValue, 0.25f * kHeight);
  EXPECT_FLOAT_EQ(peak->bottomDistValue, 0.25f * kHeight);
  EXPECT_FLOAT_EQ(Peak::maxLabelHeight, 0.4f * kHeight);
}

TEST_F(PeakLayoutTest, TheFirstLayoutSetsTheDepthsAtOnceAndLaterOnesAnimate) {
  AddLabel(540, 1200);
  Layout();
  const float first = peak->topDistValue;
  EXPECT_FLOAT_EQ(first, 0.25f * kHeight) << "no animation on the first frame";
  // A taller header moves the row's target; the depth follows over a second.
  Header::height = 200;
  const float target = 200 + 0.25f * (kHeight - 200);
  engine.Frame();
  EXPECT_EQ(peak->lastTopDist, target);
  engine.Advance(0.5);
  EXPECT_GT(peak->topDistValue, first);
  EXPECT_LT(peak->topDistValue, target);
  engine.Advance(0.6);
  EXPECT_FLOAT_EQ(peak->topDistValue, target);
  Header::height = 0;
}

TEST_F(PeakLayoutTest, ATapGathersTheTenNearestOrderedAsTheUserSeesThem) {
  const float reach = 15 * UI::dpiScale;
  std::vector<int> ids;
  // Twelve points around (540, 1000), at growing distances, in shuffled x order.
  const float dx[] = {3, -6, 9, -12, 15, -18, 21, -24, 27, -30, 33, -36};
  for (float d : dx) ids.push_back(AddLabel(540 + d, 1000));
  ASSERT_LE(36, reach * 2);
  peak->Select({540, 1000});
  Layout();
  EXPECT_EQ(peak->selectPoint, (Vector2{-1, -1}));
  // The ten nearest are the first ten; left to right by x.
  std::vector<std::pair<float, int>> expected;
  for (int i = 0; i < 10; ++i) expected.push_back({dx[i], ids[i]});
  std::sort(expected.begin(), expected.end());
  std::vector<int> order;
  for (auto& e : expected) order.push_back(e.second);
  EXPECT_THAT(peak->selectPeak, ElementsAreArray(order));

  Layout();
  for (int id : peak->selectPeak) EXPECT_TRUE(Label(id)->selected) << id;
  EXPECT_FALSE(Label(ids[10])->selected);
}

TEST_F(PeakLayoutTest, UpsideDownTheClusterRunsRightToLeftOnTheScreen) {
  UI::orientation = 2;
  UI::flip = true;
  const int left = AddLabel(530, 1000);
  const int right = AddLabel(550, 1000);
  peak->Select({540, 1000});
  Layout();
  EXPECT_THAT(peak->selectPeak, ElementsAre(right, left));
  UI::flip = false;
  UI::orientation = 0;
}

TEST_F(PeakLayoutTest, TapReachIsFifteenDensityUnitsFromThePoint) {
  const float reach = 15 * UI::dpiScale;
  const int at = AddLabel(540 + reach, 1000);
  const int past = AddLabel(540, 1000 + reach + 1);
  peak->Select({540, 1000});
  Layout();
  EXPECT_THAT(peak->selectPeak, ElementsAre(at));
  (void)past;
}

TEST_F(PeakLayoutTest, TwoClusterMembersStandSideBySideAroundTheirMiddle) {
  const int a = AddLabel(500, 1000, "雲嶺");
  const int b = AddLabel(520, 1000, "雲嶺山峰");
  peak->Select({510, 1000});
  Layout();
  ASSERT_THAT(peak->selectPeak, ElementsAre(a, b));
  Layout();
  const float g = UI::dpiScale;
  const float wa = Width(a), wb = Width(b);
  const float span = g + (wa + wb) / 2;
  // Slots centred on 510, one gap and two half widths apart.
  EXPECT_NEAR(Label(a)->lastOffset, (510 - span / 2) - 500, 1e-3);
  EXPECT_NEAR(Label(b)->lastOffset, (510 + span / 2) - 520, 1e-3);

  // A third label inside the cluster's widened span cannot take the top row.
  const int c = AddLabel(510, 1600);
  Layout();
  EXPECT_TRUE(Label(c)->isBottom);
}

// A name long enough to wrap onto more lines, which makes its plate thicker.
const std::string kLongName = std::string("玉山") + [] {
  std::string s;
  for (int i = 0; i < 19; ++i) s += "北峰";
  return s;
}();

TEST_F(PeakLayoutTest, UnequalMembersWidenEachEndOfTheSpanByTheirOwnHalfWidth) {
  const int wide = AddLabel(500, 1000, kLongName);
  const int narrow = AddLabel(520, 1000, "雲嶺");
  const int low = AddLabel(100, 1600);   // moved next to either end of the span below
  const int high = AddLabel(900, 1600);
  peak->Select({510, 1000});
  Layout();
  ASSERT_THAT(peak->selectPeak, ElementsAre(wide, narrow));
  Layout();
  const float g = UI::dpiScale;
  const float wa = Width(wide), wb = Width(narrow), w = Width(low);
  ASSERT_GT(wa - wb, 8) << "the plates differ";
  const float span = g + (wa + wb) / 2;
  EXPECT_NEAR(Label(wide)->lastOffset, (510 - span / 2) - 500, 1e-3);
  EXPECT_NEAR(Label(narrow)->lastOffset, (510 + span / 2) - 520, 1e-3);

  // The wide member's slot is the left end: the span reaches its half width
  // further there, and the narrow one's at the right end.
  const float lo = 510 - span / 2 - wa / 2 - w / 2 - g;
  const float loOther = 510 - span / 2 - wb / 2 - w / 2 - g;
  const float hi = 510 + span / 2 + wb / 2 + w / 2 + g;
  const float hiOther = 510 + span / 2 + wa / 2 + w / 2 + g;
  peak->availablePeak.at(low).position = WorldAt((lo + loOther) / 2, 1600);
  peak->availablePeak.at(high).position = WorldAt((hi + hiOther) / 2, 1600);
  Layout();
  EXPECT_TRUE(Label(low)->isBottom) << "inside the span at the wide end";
  EXPECT_TRUE(Label(high)->visible);
  EXPECT_FALSE(Label(high)->isBottom) << "past the span at the narrow end";
}

TEST_F(PeakLayoutTest, InLandscapeTheClusterRunsDownTheScreenAsTheUserSeesItLeftToRight) {
  UI::orientation = 1;
  UI::landscape = true;
  UI::rotation = -90;
  // Held this way the user's right is down the screen: the upper point is the left one.
  const int right = AddLabel(540, 1000, "雲嶺");
  const int left = AddLabel(540, 1020, kLongName);
  const int probe = AddLabel(200, 200);
  peak->Select({540, 1010});
  Layout();
  ASSERT_THAT(peak->selectPeak, ElementsAre(left, right));
  Layout();
  const float g = UI::dpiScale;
  const float wl = Width(left), wr = Width(right), w = Width(probe);
  ASSERT_GT(wl - wr, 8);
  // Row coordinates are y − screen height, and the slots run against them.
  const float middle = 1010 - kHeight;
  const float span = g + (wl + wr) / 2;
  const float leftSlot = middle + span / 2, rightSlot = middle - span / 2;
  EXPECT_NEAR(Label(left)->lastOffset, (1020 - kHeight) - leftSlot, 1e-3) << "positive toward the user's right";
  EXPECT_NEAR(Label(right)->lastOffset, (1000 - kHeight) - rightSlot, 1e-3);

  // The span's upper end belongs to the wide left member.
  const float hi = middle + span / 2 + wl / 2 + w / 2 + g;
  const float hiOther = middle + span / 2 + wr / 2 + w / 2 + g;
  peak->availablePeak.at(probe).position = WorldAt(300, (hi + hiOther) / 2 + kHeight);
  Layout();
  EXPECT_TRUE(Label(probe)->isBottom) << "inside the span at the wide end";

  UI::orientation = 0;
  UI::landscape = false;
  UI::rotation = 0;
}

TEST_F(PeakLayoutTest, TheBackKeysEmptyTapLowersTheCluster) {
  const int a = AddLabel(540, 1000);
  peak->Select({540, 1000});
  Layout();
  Layout();
  ASSERT_TRUE(Label(a)->selected);
  peak->selectPoint = {0, -1};
  Layout();
  EXPECT_TRUE(peak->selectPeak.empty());
  EXPECT_FALSE(Label(a)->selected);
}

// The four ways the UI can be held; the fixture puts the hold and the bars'
// heights back when a test ends.
struct Hold {
  const char* name;
  int orientation;
  bool landscape, flip;
};
constexpr Hold kHolds[] = {
    {"portrait", 0, false, false},
    {"landscape", 1, true, false},
    {"portrait upside down", 2, false, true},
    {"landscape flipped", 3, true, true},
};

class PeakLayoutHoldTest : public PeakLayoutTest {
 protected:
  ~PeakLayoutHoldTest() override {
    HoldAs({"portrait", 0, false, false});
    Header::height = 0;
    Footer::height = 0;
    PresentPeak::portraitHeight = 0;
    PresentPeak::landscapeHeight = 0;
    CompassBar::landscapeHeight = 0;
  }

  static void HoldAs(const Hold& hold) {
    UI::orientation = hold.orientation;
    UI::landscape = hold.landscape;
    UI::flip = hold.flip;
  }
};

// Each row hangs from the user's own edge, inset by the bar that stands
// there: upside down the footer and the present-peak bar are at the top.
TEST_F(PeakLayoutHoldTest, TheRowsInsetsAreTheBarsAtTheUsersTopAndBottom) {
  Header::height = 200;
  Footer::height = 100;
  PresentPeak::portraitHeight = 50;
  CompassBar::landscapeHeight = 70;
  PresentPeak::landscapeHeight = 40;
  struct Case {
    Hold hold;
    float length, top, bottom;
  } cases[] = {
      {kHolds[0], kHeight, 200, 150},
      {kHolds[1], kWidth, 70, 40},
      {kHolds[2], kHeight, 150, 200},
      {kHolds[3], kWidth, 70, 40},
  };
  for (const Case& c : cases) {
    HoldAs(c.hold);
    engine.Advance(1.2);  // past a row's depth animation
    const float free = c.length - c.top - c.bottom;
    EXPECT_FLOAT_EQ(peak->lastTopDist, c.top + 0.25f * free) << c.hold.name;
    EXPECT_FLOAT_EQ(peak->lastBottomDist, c.bottom + 0.25f * free) << c.hold.name;
    EXPECT_FLOAT_EQ(peak->topDistValue, peak->lastTopDist) << c.hold.name;
    EXPECT_FLOAT_EQ(Peak::maxLabelHeight, 0.4f * free) << c.hold.name;
  }
}

// A label's reach is measured from the user's top edge for the top row and
// from the user's bottom edge for the bottom row, whichever way it is held.
TEST_F(PeakLayoutHoldTest, ALabelsReachIsMeasuredFromTheUsersOwnEdge) {
  const float x = 300, y = 1500;  // the second label overlaps the first and takes the bottom row
  struct Case {
    Hold hold;
    float fromTop, fromBottom;
  } cases[] = {
      {kHolds[0], kHeight - y, y},
      {kHolds[1], kWidth - x, x},
      {kHolds[2], y, kHeight - y},
      {kHolds[3], x, kWidth - x},
  };
  const int top = AddLabel(x, y);
  const int bottom = AddLabel(x, y);
  for (const Case& c : cases) {
    HoldAs(c.hold);
    Layout();
    ASSERT_FALSE(Label(top)->isBottom) << c.hold.name;
    ASSERT_TRUE(Label(bottom)->isBottom) << c.hold.name;
    EXPECT_FLOAT_EQ(Label(top)->tall, c.fromTop) << c.hold.name;
    EXPECT_FLOAT_EQ(Label(bottom)->tall, c.fromBottom) << c.hold.name;
  }
}

// When the bars leave too little of the screen, a row's plates would reach
// into the bar at the other edge: they are hidden though their points lie
// deeper than the row.
TEST_F(PeakLayoutHoldTest, APlateThatWouldReachIntoTheOtherBarIsHidden) {
  const int top = AddLabel(300, 100);      // far from the top edge
  const int bottom = AddLabel(300, 2240);  // far from the bottom edge, and over the first
  struct Case {
    float header, footer;
    bool shown;
  } cases[] = {{600, 600, true}, {1200, 1140, false}};
  for (const Case& c : cases) {
    Header::height = c.header;
    Footer::height = c.footer;
    engine.Advance(1.2);
    for (int id : {top, bottom}) {
      const PeakPoint* label = Label(id);
      ASSERT_EQ(label->isBottom, id == bottom);
      EXPECT_GT(label->tall, label->finalCut) << "deeper than the row's target";
      EXPECT_GT(label->tall, label->currentCut) << "and than its depth";
      EXPECT_EQ(label->visible, c.shown) << "bars of " << c.header << " and " << c.footer << ", label " << id;
      EXPECT_EQ(label->label->gameObject()->activeInHierarchy(), c.shown) << "its plate";
    }
  }
}

}  // namespace
}  // namespace orolume
