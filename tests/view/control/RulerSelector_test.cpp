/*
 * Drives the strip of three items that picks one of three rulers, by finger events and engine
 * time, and checks its layout, taps, drags, flicks and stored choice. The position is `indexRate`:
 * 0 with item 0 under the selector's middle, 1 with item 2 there, and a finger moving left raises
 * it. Most tests boot the shared scene, send events through the fixture and then compare
 * `indexRate`, the ruler that shows and the stored "mode". A value for "mode" has to be stored
 * before `Boot`, which is when it takes effect.
 */
#include "view/control/RulerSelector.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>

#include "tests/support/RulerScene.h"

namespace orolume {
namespace {

using namespace platform;

constexpr float kDpi = 384;  // four pixels per density unit
constexpr float kD = 4;
// Stands for "nothing stored" in the parameters below; it differs from -3, which is really stored
// to test the clamping.
constexpr int kNoMode = -100;

class RulerSelectorTest : public testing::RulerScene {
 protected:
  RulerSelectorTest() : RulerScene(kDpi) {}

  RulerSlider* Ruler(int item) const { return selector->slider[static_cast<std::size_t>(item)].get(); }
  // Read from the item's present place, so a point taken before the strip moved no longer lies on
  // the item's centre.
  Vector2 Item(int item) const { return Centre(selector->items[static_cast<std::size_t>(item)].get()); }
  // The one ruler that shows, or -1.
  int ShownRuler() const {
    int shown = -1;
    for (int i = 0; i < Mode::kItems; ++i) {
      // A second visible ruler turns the result into -2, and a third leaves it there, so two
      // rulers at once can never pass for a valid item.
      if (Shown(Ruler(i))) shown = shown == -1 ? i : -2;
    }
    return shown;
  }
  void Wait(double seconds) { engine.Advance(seconds); }

  // A press at `from`, the anchor 15 px to the left, then a drag event at
  // the point where the strip stands at rate `rate`.
  float DragTo(Vector2 from, float rate) {
    Press(from);
    const float anchor = from.x - 15;
    MoveTo({anchor, from.y});
    // Raising the rate by 0.1 takes a tenth of `length` to the left of the anchor. The point is
    // returned so that a test can lift there without a last movement, which would count as a
    // flick.
    const float x = anchor - (rate - selector->indexRate) * selector->length;
    MoveTo({x, from.y});
    return x;
  }
};

// The pair holds the stored mode and the item expected after the boot: -3 gives item 0, 7 gives
// item 2, and nothing stored gives item 1.
class StoredModeTest : public RulerSelectorTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StoredModeTest, TheStoredItemShowsItsRulerAndTheStripRestsOnIt) {
  const auto [stored, item] = GetParam();
  if (stored != kNoMode) StoreInt("mode", stored);
  Boot();
  EXPECT_EQ(selector->targetIndex, item);
  EXPECT_EQ(ShownRuler(), item);
  EXPECT_FLOAT_EQ(selector->indexRate, selector->itemSite[static_cast<std::size_t>(item)]);
  if (stored == kNoMode) {
    EXPECT_FALSE(Stored("mode")) << "written only when the user switches";
  } else {
    EXPECT_EQ(StoredInt("mode"), stored) << "read clamped, left as it was";
  }
}

INSTANTIATE_TEST_SUITE_P(Mode, StoredModeTest,
                         ::testing::Values(std::make_pair(kNoMode, 1), std::make_pair(-3, 0), std::make_pair(0, 0),
                                           std::make_pair(2, 2), std::make_pair(7, 2)));

TEST_F(RulerSelectorTest, TheItemsLieEdgeToEdgeAt18_2UnitsHigh) {
  Boot();
  const Mode& m = *selector;
  ASSERT_GT(m.length, 0);
  EXPECT_FLOAT_EQ(static_cast<RectTransform*>(m.transform())->sizeDelta.y, 24.2f * kD);
  // Item 0 is centred at x = 0, so the running right edge starts half its width to the left; each
  // item must then begin where the one before it ended.
  float right = -m.items[0]->rect().width * m.items[0]->localScale().x / 2;
  for (std::size_t i = 0; i < Mode::kItems; ++i) {
    const RectTransform& item = *m.items[i];
    EXPECT_NEAR(item.rect().height * item.localScale().y, 18.2f * kD, 1e-3);
    const float half = item.rect().width * item.localScale().x / 2;
    EXPECT_NEAR(item.anchoredPosition.x, right + half, 1e-3) << "item " << i;
    EXPECT_NEAR(m.itemSite[i] * m.length, item.anchoredPosition.x, 1e-3);
    right += 2 * half;
  }
  EXPECT_FLOAT_EQ(m.itemSite[0], 0);
  EXPECT_FLOAT_EQ(m.itemSite[2], 1);
  EXPECT_NEAR(m.block->sizeDelta.x, right - m.block->anchoredPosition.x, 1e-3);
  // The strip rests on item 1 under the selector's middle.
  EXPECT_NEAR(m.panel->anchoredPosition.x, -m.length * m.itemSite[1], 1e-3);
}

// Three items of 40, 60 and 40 units at one height, on a selector of their own.
TEST_F(RulerSelectorTest, ItemsOf40_60And40UnitsSnapAtAFifthOfTheLengthFromEitherEnd) {
  // The lambda points `selector` at this hand-built one. The centres of items 0 and 2 lie 20 + 60
  // + 20 = 100 units apart, which puts item 1 at 0.5 and the borders at 20 / 100 = 0.2 and 0.8. A
  // common scale cancels out of these rates.
  SceneManager::Register("Items", [this](Scene&) {
    GameObject* canvas = scenes::Panel("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* root = scenes::Box("Mode", canvas, {0.5f, 0.5f}, {400, 0});
    selector = root->AddComponent<Mode>();
    GameObject* panel = scenes::Box("Panel", root, {0.5f, 0.5f}, {0, 0});
    selector->panel = scenes::Rect(panel);
    selector->hint = scenes::Rect(scenes::Box("Hint", root, {0.5f, 0.5f}, {0, 0}));
    const float widths[] = {40, 60, 40};
    for (std::size_t i = 0; i < Mode::kItems; ++i) {
      selector->items[i] = scenes::Rect(scenes::Box("Item", panel, {0.5f, 0.5f}, {widths[i], 20}));
    }
  });
  engine.Boot("Items");
  engine.Frame();
  const Mode& m = *selector;
  EXPECT_NEAR(m.itemSite[1], 0.5f, 1e-6);
  EXPECT_FLOAT_EQ(m.itemSite[2], 1);
  struct Case {
    float rate;
    int item;
  } cases[] = {{0, 0}, {0.1999f, 0}, {0.2001f, 1}, {0.5f, 1}, {0.7999f, 1}, {0.8001f, 2}, {1, 2}};
  for (const Case& c : cases) EXPECT_EQ(m.SnapItem(c.rate), c.item) << "rate " << c.rate;
  // Exactly on a boundary: the inner item on item 0's side, item 2 on its own.
  const float edge0 = m.items[0]->rect().width * m.items[0]->localScale().x / 2 / m.length;
  // Worked out from the laid-out sizes, because a literal 0.8 might fall just to one side of the
  // border in float.
  const float edge2 = 1 - m.items[2]->rect().width * m.items[2]->localScale().x / 2 / m.length;
  EXPECT_EQ(m.SnapItem(edge0), 1);
  EXPECT_EQ(m.SnapItem(edge2), 2);
  // The highlight at item 1: as high as the items, 6 units narrower.
  const float scale = m.hint->localScale().x;
  EXPECT_NEAR(m.hint->sizeDelta.y * scale, 18.2f * kD, 1e-3);
  // Items 20 high are scaled by 18.2 × 4 / 20 = 3.64, so the width is 60 × 3.64 − 24 = 194.4
  // pixels.
  EXPECT_NEAR(m.hint->sizeDelta.x * scale, 60 * m.items[1]->localScale().x - 6 * kD, 1e-3);
}

TEST_F(RulerSelectorTest, ATapOnAnotherItemSwapsTheRulersAtOnceAndSlidesThereOverAFewTenths) {
  Boot();
  // A tap on the item that shows re-centres the strip on it and stores nothing.
  selector->indexRate = 0.4f;
  // Brings the strip to the rate just written, before `Item(1)` is read for the tap.
  selector->UpdateSite();
  TapAt(Item(1));
  Wait(0.45);
  EXPECT_FLOAT_EQ(selector->indexRate, 0.5f);
  EXPECT_EQ(ShownRuler(), 1);
  EXPECT_FALSE(Stored("mode"));

  TapAt(Item(2));
  EXPECT_EQ(ShownRuler(), 2) << "swapped at the release";
  EXPECT_EQ(StoredInt("mode"), 2);
  // The two waits bracket the slide: still under way after 0.2 s, at rest after 0.45 s.
  Wait(0.2);
  EXPECT_GT(selector->indexRate, 0.5f);
  EXPECT_LT(selector->indexRate, 1);
  Wait(0.25);
  EXPECT_FLOAT_EQ(selector->indexRate, 1);
  EXPECT_NEAR(selector->panel->anchoredPosition.x, -selector->length, 1e-3);
}

TEST_F(RulerSelectorTest, ADragFollowsTheFingerAndOnlyTheReleaseChoosesTheRuler) {
  Boot();
  const Vector2 from = Item(1);
  // 0.875 is well inside item 2's extent, which starts at 0.75, yet item 1's ruler must stay until
  // the lift.
  const float x = DragTo(from, 0.875f);
  EXPECT_NEAR(selector->indexRate, 0.875f, 1e-5);
  EXPECT_EQ(ShownRuler(), 1) << "no change while dragging";
  Lift({x, from.y});
  EXPECT_EQ(ShownRuler(), 2);
  EXPECT_EQ(StoredInt("mode"), 2);
}

// In the last case 0.02 + 0.3 = 0.32 lies in item 1's extent; without the limit a fast flick could
// reach item 2.
TEST_F(RulerSelectorTest, AFlickCarriesTheStripOnByAtMostThreeTenths) {
  struct Case {
    int from;
    float rate;    // where the drag leaves the strip
    float liftDx;  // the finger's last move, pixels, at the release
    int item;
  } cases[] = {
      {1, 0.70f, 0, 1},   // still at the release: the nearest item
      {1, 0.70f, -3, 2},  // still moving left: on past the edge at 0.75
      {0, 0.02f, -40, 1}, // however fast, no further than 0.3 on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lift " + std::to_string(c.liftDx));
    // Only the first case boots. Later ones send the strip back and wait out the slide, so that
    // `DragTo` starts from a strip at rest.
    if (selector == nullptr) {
      StoreInt("mode", c.from);
      Boot();
    } else {
      selector->SetItem(c.from);
      Wait(0.5);
    }
    const Vector2 from = Item(c.from);
    const float x = DragTo(from, c.rate);
    Lift({x + c.liftDx, from.y});
    EXPECT_EQ(selector->targetIndex, c.item);
    EXPECT_EQ(ShownRuler(), c.item);
  }
}

TEST_F(RulerSelectorTest, PushedPastEitherEndTheStripHoldsThereAndComesBackAtOnce) {
  Boot();
  struct Case {
    float direction;  // -1: to the left, towards item 2
    float end;
  } cases[] = {{-1, 1}, {1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    const Vector2 from = Item(1);
    Press(from);
    MoveTo({from.x + c.direction * 15, from.y});
    // Two lengths from the middle ask for a rate 1.5 beyond the end. The 10 pixels back must show
    // at once, as 1 − 10 / length on item 2's side, instead of first using up that overshoot.
    const float far = from.x + c.direction * (15 + 2 * selector->length);
    MoveTo({far, from.y});
    EXPECT_FLOAT_EQ(selector->indexRate, c.end);
    MoveTo({far - c.direction * 10, from.y});
    EXPECT_NEAR(selector->indexRate, c.end + c.direction * 10 / selector->length, 1e-5);
    Lift({far - c.direction * 10, from.y});
    Wait(0.5);
    selector->SetItem(1);
    Wait(0.5);
  }
}

TEST_F(RulerSelectorTest, APressOnTheBackgroundStopsTheSnapAndTheReleaseTakesTheItemUnderTheMiddle) {
  Boot();
  TapAt(Item(2));
  ASSERT_EQ(ShownRuler(), 2);
  engine.Frames(2);
  const float stopped = selector->indexRate;
  ASSERT_GT(stopped, 0.5f);
  // From 0.75 on the release would choose item 2 again, and the return to item 1 could not be
  // seen.
  ASSERT_LT(stopped, 0.75f) << "still short of item 2's extent";
  const Vector2 background{5, Item(1).y};
  Press(background);
  Wait(0.2);
  EXPECT_FLOAT_EQ(selector->indexRate, stopped) << "the press stopped the snap where it stood";
  Lift(background);
  EXPECT_EQ(ShownRuler(), 1);
  EXPECT_EQ(StoredInt("mode"), 1);
}

TEST_F(RulerSelectorTest, BeforeTheFirstLayoutNothingMovesOrIsChosen) {
  // With no density the strip gets no length, and a drag's pixels divided by a length of 0 would
  // give no usable rate. The handlers are called directly, and `indexRate` must keep its initial
  // -1.
  UI::dpiScale = 0;
  Boot();
  ASSERT_EQ(selector->length, 0);
  PointerEventData e;
  e.position = {500, 10};
  selector->OnPointerDown(e);
  selector->OnDrag(e);
  e.position = {400, 10};
  selector->OnDrag(e);
  EXPECT_EQ(selector->indexRate, -1);
  selector->OnPointerUp(e);
  EXPECT_EQ(selector->targetIndex, 1);
  EXPECT_FALSE(Stored("mode"));
}

}  // namespace
}  // namespace orolume
