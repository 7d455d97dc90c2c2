/*
 * Runs a Peak component frame by frame over a small made-up terrain and checks which peaks get
 * labels, which one becomes the present peak, and how selection and the back key behave. The
 * fixture builds ground, camera, label template and bar; a test then adds entries, activates a
 * group with SetPeakRange and runs frames until searchIndex is 0 again. An id is a position in the
 * data list, so the order of the AddPeak calls matters. The selected id and the present peak's id
 * are static, not tied to one fixture object.
 */
#include "view/peaks/Peak.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/ui/ui.h"
#include "platform/world/physics.h"
#include "platform/world/terrain.h"
#include "scenes/DetailTree.h"
#include "scenes/PeakPointTree.h"
#include "startup/Loading.h"
#include "view/peaks/Detail.h"
#include "view/peaks/PeakPoint.h"
#include "view/peaks/PresentPeak.h"

namespace orolume {
namespace {

using namespace platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A flat plain 6.4 km across at height 0, with a ridge 500 m high running
// north-south between x = 1,500 and 1,700.
constexpr int kResolution = 65;
constexpr float kSpacing = 100;
constexpr float kSize = kSpacing * (kResolution - 1);
constexpr float kRidgeWest = 1500, kRidgeEast = 1700, kRidgeHeight = 500;

// Column 47 is at 47 × 100 − 3,200 = 1,500, so columns 47 to 49 form the flat top, with a slope
// 100 m wide on either side.
std::shared_ptr<const TerrainData> RidgeGrid() {
  std::vector<float> heights(kResolution * kResolution, 0.0f);
  for (int row = 0; row < kResolution; ++row) {
    for (int col = 0; col < kResolution; ++col) {
      const float x = col * kSpacing - kSize / 2;
      if (x >= kRidgeWest && x <= kRidgeEast) heights[row * kResolution + col] = kRidgeHeight;
    }
  }
  return TerrainData::Create(kResolution, kSize, std::move(heights));
}

class PeakTest : public ::testing::Test {
 protected:
  PeakTest() {
    GameObject* tile = GameObject::Create("1");
    tile->layer = 8;
    // With the corner at minus half the size, grid x and z equal scene x and z, and the camera
    // stands over the middle.
    tile->transform()->SetPosition({-kSize / 2, 0, -kSize / 2});
    tile->AddComponent<Terrain>()->terrainData = RidgeGrid();
    tile->AddComponent<TerrainCollider>();

    canvas = GameObject::Create("Canvas");
    GameObject* templ = scenes::BuildPeakPointTree(nullptr);

    GameObject* world = GameObject::Create("Map");
    peak = world->AddComponent<Peak>();
    camera = GameObject::Create("Camera");
    camera->transform()->SetPosition({0, 10, 0});
    peak->viewCamera = camera->AddComponent<Camera>();
    peak->peakPoint = templ;
    peak->canvas = canvas;
    peak->presentPeak = GameObject::Create("PresentPeak")->AddComponent<PresentPeak>();
    peak->data.clear();
  }

  // Adds a catalogue entry of `group` at scene point (x, y, z); returns its id.
  int AddPeak(float x, float y, float z, int group = 1) {
    Peak::PeakData entry;
    entry.name = "峰" + std::to_string(peak->data.size());
    entry.ele = y;
    entry.group = group;
    entry.location = {x, y, z};
    peak->data.push_back(entry);
    return static_cast<int>(peak->data.size()) - 1;
  }

  // Runs frames until the search is idle again.
  void FinishPass() {
    // A pass that fits into one frame returns after that frame. FAIL leaves only this helper; the
    // calling test goes on.
    for (int i = 0; i < 1000; ++i) {
      engine.Frame();
      if (peak->searchIndex == 0) return;
    }
    FAIL() << "the pass never ended";
  }

  int Labels() const { return static_cast<int>(canvas->children().size()); }
  // at() throws for an id that is not in availablePeak, so activate the peak's group first.
  bool HasLabel(int id) const { return static_cast<bool>(peak->availablePeak.at(id).point); }
  bool Framed(int id) const { return peak->availablePeak.at(id).point->border->gameObject()->activeSelf(); }

  // The engine is initialised with the device, so the device has to be declared before it.
  device::Device device;
  Engine engine{device};
  Peak* peak = nullptr;
  GameObject* camera = nullptr;
  GameObject* canvas = nullptr;
};

// The line from the camera to the peak behind is at 10 + 90 × 0.6 = 64 m when it reaches x =
// 1,500, far under the ridge. The line to the high one is at 10 + 2,990 × 0.6 = 1,804 m there.
TEST_F(PeakTest, PeaksInClearSightGetLabelsAndThoseBehindTheRidgeDoNot) {
  const int before = AddPeak(1000, 50, 0);
  const int behind = AddPeak(2500, 100, 0);
  const int above = AddPeak(2500, 3000, 0);
  peak->SetPeakRange(1);
  FinishPass();
  EXPECT_TRUE(HasLabel(before));
  EXPECT_FALSE(HasLabel(behind));
  EXPECT_TRUE(HasLabel(above));
  EXPECT_THAT(peak->visiblePeak, ElementsAre(before, above));
  engine.Frame();
  EXPECT_EQ(Labels(), 2) << "destroyed labels are gone at the frame's end";
}

// The move is measured from where the last pass started, not from the previous frame.
TEST_F(PeakTest, APassStartsAfterAMoveOfOneMetreNotLess) {
  AddPeak(1000, 50, 0);
  peak->SetPeakRange(1);
  FinishPass();
  const Vector3 start = peak->lastViewCameraPosition;

  camera->transform()->SetPosition(start + Vector3{0.99f, 0, 0});
  engine.Frame();
  EXPECT_EQ(peak->lastViewCameraPosition, start) << "0.99 m starts no pass";

  camera->transform()->SetPosition(start + Vector3{1, 0, 0});
  engine.Frame();
  EXPECT_EQ(peak->lastViewCameraPosition, start + Vector3(1, 0, 0));
}

// The camera stands still, so the changed distance alone has to start the pass; the peak 1,000 m
// away then drops out.
TEST_F(PeakTest, ANewViewDistanceStartsAPass) {
  AddPeak(1000, 50, 0);
  peak->SetPeakRange(1);
  FinishPass();
  peak->maxViewDistance = 500;
  engine.Frame();
  EXPECT_EQ(peak->lastMaxViewDistance, 500.0f);
  EXPECT_THAT(peak->visiblePeak, IsEmpty());
}

// Distance is taken on the ground plane: 600² + 800² = 1,000², just in range. With the 40 m of
// height included, the first peak would be out as well.
TEST_F(PeakTest, APeakExactlyAtTheViewDistanceIsCast) {
  peak->maxViewDistance = 1000;
  camera->transform()->SetPosition({0, 10, 0});
  const int atEdge = AddPeak(600, 50, 800);     // d² = D²
  const int beyond = AddPeak(600, 50, 800.1f);  // d² > D²
  peak->SetPeakRange(1);
  FinishPass();
  EXPECT_TRUE(HasLabel(atEdge));
  EXPECT_FALSE(HasLabel(beyond));
}

// A frame casts at most 50 sight lines, so 120 peaks take three frames: 50, 50 and 20.
TEST_F(PeakTest, TheCastBudgetSpreadsAPassOverFrames) {
  for (int i = 0; i < 120; ++i) AddPeak(-2000 + i * 10.0f, 50, 1000);
  peak->SetPeakRange(1);
  std::vector<std::size_t> labels;
  for (int i = 0; i < 3; ++i) {
    engine.Frame();
    labels.push_back(peak->visiblePeak.size());
  }
  EXPECT_THAT(labels, ElementsAre(50u, 100u, 120u));
  EXPECT_EQ(peak->searchIndex, 0) << "the pass ended in the frame that examined the last id";
}

// The 210 ids exceed the budget of 50, yet one frame does: the distance test comes first, and only
// a cast uses up the budget.
TEST_F(PeakTest, PeaksBeyondRangeCostNoCast) {
  peak->maxViewDistance = 1000;
  for (int i = 0; i < 200; ++i) AddPeak(2000, 50, static_cast<float>(i));  // all out of range
  for (int i = 0; i < 10; ++i) AddPeak(100 + i * 10.0f, 50, 0);
  peak->SetPeakRange(1);
  engine.Frame();
  EXPECT_EQ(peak->searchIndex, 0) << "one frame was enough: only the ten in range were cast";
  EXPECT_EQ(peak->visiblePeak.size(), 10u);
}

// The radius is 60 m, but 150 m for id 54 and 260 m for id 1634, with 150 m of height either way,
// limits included. The case with dy −150 lies at y = −140, under the plain, so no clear line of
// sight is needed.
TEST_F(PeakTest, PresentPeakRadiiAndTies) {
  struct Case {
    int id;
    float distance;
    float dy;
    bool present;
  } cases[] = {
      {7, 60, 0, true},    {7, 60.5f, 0, false}, {7, 30, 150, true},  {7, 30, -150, true}, {7, 30, 151, false},
      {54, 150, 0, true},  {54, 151, 0, false},  {1634, 260, 0, true}, {1634, 261, 0, false},
  };
  for (const Case& c : cases) {
    peak->data.assign(1700, Peak::PeakData{});
    peak->availablePeak.clear();
    peak->lastLoadPeakIndex = -1;
    // -2 is neither a case's id nor the -1 for none, so the check holds only if the pass wrote a
    // result.
    PresentPeak::id = -2;
    peak->data[c.id].group = 1;
    peak->data[c.id].location = {c.distance, 10 + c.dy, 0};
    peak->SetPeakRange(1);
    FinishPass();
    EXPECT_EQ(PresentPeak::id, c.present ? c.id : -1) << "id " << c.id << " at " << c.distance << ", dy " << c.dy;
  }
}

// Both are 40 m away. The lower id is examined first, and a later one must be strictly nearer to
// take over.
TEST_F(PeakTest, OnATieTheLowerIdIsThePresentPeak) {
  const int first = AddPeak(40, 10, 0);
  const int second = AddPeak(-40, 10, 0);
  peak->SetPeakRange(1);
  FinishPass();
  EXPECT_EQ(PresentPeak::id, first);
  EXPECT_FALSE(HasLabel(first)) << "the present peak gets no label";
  EXPECT_TRUE(HasLabel(second));
}

// The first peak, at 50 m, is the candidate until the third, at 30 m, replaces it. Its label comes
// back after the second peak got one, yet visiblePeak still lists it first.
TEST_F(PeakTest, AFormerCandidateGetsItsLabelBackWhenACloserOneFollows) {
  const int far = AddPeak(50, 10, 0);
  const int other = AddPeak(0, 10, 55);  // within 60 m, but not nearer than the first
  const int nearer = AddPeak(0, 10, -30);
  peak->SetPeakRange(1);
  engine.Frame();
  EXPECT_EQ(PresentPeak::id, nearer);
  EXPECT_TRUE(HasLabel(far)) << "withheld while it was the candidate, given back after";
  EXPECT_FALSE(HasLabel(nearer));
  EXPECT_THAT(peak->visiblePeak, ElementsAre(far, other));
}

TEST_F(PeakTest, ABlockedCandidateStaysWithoutALabel) {
  // On the ridge's flat top near its east edge: a candidate 50 m away and
  // 150 m lower is hidden by the edge; a nearer one on the top is not.
  camera->transform()->SetPosition({kRidgeEast - 10, kRidgeHeight + 10, 0});
  // The camera is at x = 1,690, height 510, and this peak at x = 1,740, height 360. Above the edge
  // at x = 1,700 the line has dropped 30 m to 480, below the 500 m top. The other peak is 40 m
  // away.
  const int hidden = AddPeak(kRidgeEast + 40, kRidgeHeight + 10 - 150, 0);
  const int closer = AddPeak(kRidgeEast - 50, kRidgeHeight + 10, 0);
  peak->SetPeakRange(1);
  engine.Frame();
  EXPECT_EQ(PresentPeak::id, closer);
  EXPECT_FALSE(HasLabel(hidden));
  EXPECT_FALSE(HasLabel(closer));
}

TEST_F(PeakTest, NoCandidateAtPassEndTellsTheBarNone) {
  AddPeak(1000, 50, 0);
  peak->SetPeakRange(1);
  FinishPass();
  EXPECT_EQ(PresentPeak::id, -1);
}

// The first frame spends its 50 casts on ids 0 to 49; the second handles the remaining 11, the
// late one included. lastLoadPeakIndex is taken when a pass starts, so it stays 1 until the third
// frame.
TEST_F(PeakTest, AGroupActivatedDuringAPassJoinsItAndStartsTheNext) {
  for (int i = 0; i < 60; ++i) AddPeak(-2000 + i * 10.0f, 50, 1000);
  const int late = AddPeak(0, 50, 2000, 2);  // id 60, above where the pass stands
  peak->SetPeakRange(1);
  engine.Frame();
  ASSERT_EQ(peak->searchIndex, 50);
  peak->SetPeakRange(2);
  engine.Frame();
  EXPECT_EQ(peak->searchIndex, 0);
  EXPECT_TRUE(HasLabel(late)) << "examined in the pass it joined";
  EXPECT_EQ(peak->lastLoadPeakIndex, 1);
  engine.Frame();
  EXPECT_EQ(peak->lastLoadPeakIndex, 2) << "the group count changed, so a pass starts at once";
}

TEST_F(PeakTest, ASecondActivationChangesNothing) {
  const int id = AddPeak(1000, 50, 0);
  peak->SetPeakRange(1);
  FinishPass();
  peak->SetPeakRange(1);
  FinishPass();
  EXPECT_EQ(peak->availablePeak.size(), 1u);
  EXPECT_THAT(peak->visiblePeak, ElementsAre(id));
  engine.Frame();
  EXPECT_EQ(Labels(), 1);
}

// For these cases the lift is 25 + 0.04 × dy × (1 − d / 5,000), where the second term counts only
// for a peak above the viewer. Id 52 gets 20 more under 200 m, but not at 200 m exactly.
TEST(PeakLift, Figures) {
  struct Case {
    int id;
    float d, dy, lift;
  } cases[] = {
      {7, 1000, 100, 28.2f},  // 25 + 4 × 0.8
      {7, 1000, -100, 25},    {7, 5000, 100, 25}, {7, 0, 250, 35},
      {52, 150, 0, 45},       {52, 150, -10, 45}, {52, 199, 100, 25 + 4 * (1 - 199.0f / 5000) + 20},
      {52, 200, 0, 25},
  };
  for (const Case& c : cases) EXPECT_NEAR(Peak::Lift(c.id, c.d, c.dy), c.lift, 1e-4) << c.id << " " << c.d;
}

// CheckSelectLabel is true for a pressed peak, even one already selected, and false for -1. That
// false does not end the selection: the first SelectLabel(false, false) still finds one to end.
TEST_F(PeakTest, SelectingThroughAPressAndEndingIt) {
  const int a = AddPeak(1000, 50, 0);
  const int b = AddPeak(1000, 50, 300);
  peak->SetPeakRange(1);
  FinishPass();

  peak->PressLabel(a);
  EXPECT_TRUE(peak->CheckSelectLabel());
  EXPECT_EQ(Peak::selectId, a);
  EXPECT_TRUE(Framed(a));
  EXPECT_TRUE(peak->CheckSelectLabel()) << "the same peak again changes nothing";

  peak->PressLabel(b);
  EXPECT_TRUE(peak->CheckSelectLabel());
  EXPECT_EQ(Peak::selectId, b);
  EXPECT_FALSE(Framed(a));

  peak->PressLabel(-1);
  EXPECT_FALSE(peak->CheckSelectLabel());
  EXPECT_TRUE(peak->SelectLabel(false, false));
  EXPECT_EQ(Peak::selectId, -1);
  EXPECT_FALSE(peak->SelectLabel(false, false)) << "nothing left to end";
}

TEST_F(PeakTest, PressingTheBarWithoutAPresentPeakSelectsNothing) {
  AddPeak(1000, 50, 0);
  peak->SetPeakRange(1);
  FinishPass();
  ASSERT_EQ(PresentPeak::id, -1);
  peak->PressLabel(PresentPeak::id);
  EXPECT_FALSE(peak->CheckSelectLabel());
  EXPECT_EQ(Peak::selectId, -1);
}

// The label is destroyed out of range and made anew on return, so its frame has to be restored
// from selectId.
TEST_F(PeakTest, ARecreatedLabelOfTheSelectedPeakGetsItsFrameBack) {
  const int id = AddPeak(1000, 50, 0);
  peak->SetPeakRange(1);
  FinishPass();
  peak->PressLabel(id);
  ASSERT_TRUE(peak->CheckSelectLabel());
  peak->maxViewDistance = 500;
  FinishPass();
  EXPECT_FALSE(HasLabel(id));
  EXPECT_EQ(Peak::selectId, id) << "the selection outlives its label";
  peak->maxViewDistance = 100000;
  FinishPass();
  ASSERT_TRUE(HasLabel(id));
  EXPECT_TRUE(Framed(id));
}

// A press takes one step only, in a fixed order. selectPeak is filled by hand to act as an open
// cluster.
TEST_F(PeakTest, BackKeyEndsTheSelectionThenEmptiesTheClusterThenQuits) {
  const int id = AddPeak(1000, 50, 0);
  peak->SetPeakRange(1);
  FinishPass();
  device.wallClockStartMillis = 1e12;
  Loading::open = false;  // the start-up screen has closed

  peak->PressLabel(id);
  ASSERT_TRUE(peak->CheckSelectLabel());
  peak->selectPeak = {id};
  device.PressBack();
  engine.Frame();
  EXPECT_EQ(Peak::selectId, -1) << "first the selection ends";
  EXPECT_EQ(peak->selectPoint, (Vector2{-1, -1})) << "and nothing else happens";

  device.PressBack();
  engine.Frame();
  EXPECT_TRUE(peak->selectPeak.empty()) << "then the cluster empties at the frame's layout";
  EXPECT_EQ(UI::doubleClickTime, 0.0);

  peak->selectPeak.clear();
  device.PressBack();
  engine.Frame();
  EXPECT_GT(UI::doubleClickTime, 0.0) << "with neither, the quit rule prompts";
}

// Pressing another label while the detail panel shows one peak fills the
// open panel with the other: it neither closes nor opens again, so it does
// not start the pause that a closing window gives the back key.
TEST_F(PeakTest, SwitchingToAnotherPeakKeepsTheDetailPanelOpen) {
  GameObject* ui = GameObject::CreateUI("Canvas");
  ui->AddComponent<Canvas>();
  Detail* detail = scenes::BuildDetailTree(ui, peak->viewCamera.get());
  peak->detail = detail;
  const int a = AddPeak(1000, 50, 0);
  const int b = AddPeak(1000, 50, 300);
  peak->SetPeakRange(1);
  FinishPass();
  engine.Frames(3);  // the panel's first layout closes it
  ASSERT_FALSE(detail->gameObject()->activeSelf());
  device.wallClockStartMillis = 1e12;
  Loading::open = false;  // the start-up screen has closed
  // Static state is set by hand, so that the first press opens a closed panel and a changed
  // windowCloseTime can only come from what follows.
  Detail::open = false;
  UI::windowCloseTime = 0;

  peak->PressLabel(a);
  ASSERT_TRUE(peak->CheckSelectLabel());
  engine.Advance(0.5);
  ASSERT_TRUE(Detail::open);
  ASSERT_EQ(detail->rate, 1.0f);

  peak->PressLabel(b);
  ASSERT_TRUE(peak->CheckSelectLabel());
  EXPECT_EQ(Peak::selectId, b);
  EXPECT_EQ(detail->peakName->text, peak->data[static_cast<std::size_t>(b)].name);
  EXPECT_EQ(UI::windowCloseTime, 0) << "no window began to close";
  // Closing and reopening would show as a dip in rate on some frame, not in the end state, so each
  // frame is checked.
  for (int frame = 0; frame < 30; ++frame) {
    engine.Frame();
    ASSERT_EQ(detail->rate, 1.0f) << "frame " << frame << ": no closing or opening";
    ASSERT_TRUE(detail->gameObject()->activeSelf()) << "frame " << frame;
  }

  // So the back key right after the switch ends the selection at once.
  peak->PressLabel(a);
  ASSERT_TRUE(peak->CheckSelectLabel());
  device.PressBack();
  engine.Frame();
  EXPECT_EQ(Peak::selectId, -1);
  EXPECT_FALSE(Detail::open);
}

}  // namespace
}  // namespace orolume
