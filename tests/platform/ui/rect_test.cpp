/*
 * Checks how anchors, pivot, offsets, rotation and scale turn into screen rectangles, and how
 * canvas groups pass alpha and interactability down the tree. The fixture puts a root canvas on an
 * 800 by 600 screen, and the tests hang rectangles under it and query them directly. No test here
 * steps the engine, so each answer has to be worked out from the current fields when it is asked
 * for. Coordinates start at the bottom left with y growing upward.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/ui/controls.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "tests/support/Rects.h"

namespace orolume::platform {
namespace {

// The same margin for the direct EXPECT_NEAR checks as the shared rectangle helpers publish.
constexpr float kTolerance = orolume::testing::kRectTolerance;
using orolume::testing::ExpectRect;
using orolume::testing::ExpectPoint;

class UIRectTest : public ::testing::Test {
 protected:
  UIRectTest() {
    device.screen.width = 800;
    device.screen.height = 600;
    canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
  }
  static RectTransform* RT(GameObject* g) { return static_cast<RectTransform*>(g->transform()); }
  RectTransform* Child(GameObject* parent) { return RT(GameObject::CreateUI("Child", parent)); }

  device::Device device;
  Engine engine{device};
  GameObject* canvas = nullptr;
};

TEST_F(UIRectTest, RootCanvasCoversTheScreenWhateverItsFields) {
  RT(canvas)->sizeDelta = {10, 10};
  RT(canvas)->anchoredPosition = {300, 300};
  // A root canvas takes its rectangle from the screen, so the two fields set above have no effect
  // and its position is the screen's centre.
  ExpectRect(RT(canvas)->ScreenRect(), {0, 0, 800, 600});
  ExpectPoint(canvas->transform()->position(), {400, 300});
  device.screen.width = 1000;
  // Nothing runs between the resize and this query, so the query itself must pick up the new
  // width.
  ExpectRect(RT(canvas)->ScreenRect(), {0, 0, 1000, 600});
}

struct Placement {
  std::string name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect screen;
  // The expected position(), which is the pivot point and not a corner of the rectangle.
  Vector2 pivotOnScreen;
};

void PrintTo(const Placement& p, std::ostream* os) { *os << p.name; }

class UIRectPlacementTest : public UIRectTest, public ::testing::WithParamInterface<Placement> {};

// Size is the anchor span times the parent's size plus sizeDelta. The pivot lands at its own
// fraction of the way between the anchors, moved by anchoredPosition, and the rectangle is laid
// around it.
TEST_P(UIRectPlacementTest, AnchorsPivotAndSizePlaceTheRectangle) {
  const Placement& p = GetParam();
  RectTransform* rt = Child(canvas);
  rt->anchorMin = p.anchorMin;
  rt->anchorMax = p.anchorMax;
  rt->pivot = p.pivot;
  rt->anchoredPosition = p.anchoredPosition;
  rt->sizeDelta = p.sizeDelta;
  ExpectRect(rt->ScreenRect(), p.screen);
  ExpectPoint(rt->position(), p.pivotOnScreen);
  const Rect local = rt->rect();
  // For PivotOffCentre this gives x = -0.25 * 100 = -25 and y = -0.75 * 40 = -30.
  EXPECT_NEAR(local.x, -p.pivot.x * p.screen.width, kTolerance) << "rect() is relative to the pivot";
  EXPECT_NEAR(local.y, -p.pivot.y * p.screen.height, kTolerance);
}

// PartialStretch, for example: the anchors span x 200 to 600, so the width is 400 + 0, and a pivot
// of 0 puts the left edge at 200 + 10 = 210. In PivotOffCentre the pivot sits on the screen corner
// (800, 0), so the rectangle starts at 800 - 25 = 775 and 0 - 30 = -30, partly off screen.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIRectPlacementTest,
    ::testing::Values(
        Placement{"CentrePoint", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {360, 295, 100, 50}, {410, 320}},
        Placement{"TopLeftPoint", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {100, 50}, {5, 545, 100, 50}, {5, 595}},
        Placement{"PivotOffCentre", {1, 0}, {1, 0}, {0.25f, 0.75f}, {0, 0}, {100, 40}, {775, -30, 100, 40}, {800, 0}},
        Placement{"StretchBoth", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 780, 560}, {400, 300}},
        Placement{"BottomBand", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}, {0, 0, 800, 150}, {400, 0}},
        Placement{"PartialStretch", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0}, {10, 0}, {0, 30}, {210, 300, 400, 30}, {210, 300}}),
    [](const auto& info) { return info.param.name; });

TEST_F(UIRectTest, OffsetsAreTheEdgesFromTheAnchors) {
  RectTransform* rt = Child(canvas);
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.2f, 0.7f};
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  // With anchors on the parent's corners, the offsets are insets: x runs from 10 to 800 - 30 = 770
  // and y from 20 to 600 - 40 = 560, whatever the pivot.
  ExpectRect(rt->ScreenRect(), {10, 20, 760, 540});
  EXPECT_NEAR(rt->offsetMin().x, 10, kTolerance);
  EXPECT_NEAR(rt->offsetMax().y, -40, kTolerance);

  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_NEAR(rt->rect().width, 100, kTolerance);
  // The pivot is at 10 + 760 * 0.2 = 162 before and after, so the 100-wide rectangle starts at 162
  // - 20 = 142.
  EXPECT_NEAR(rt->ScreenRect().x, 10 + (760 - 100) * 0.2f, kTolerance) << "the pivot stays put";
}

TEST_F(UIRectTest, NestedRectanglesAnchorOnTheirParent) {
  RectTransform* panel = Child(canvas);
  panel->anchorMin = panel->anchorMax = {0, 0};
  panel->pivot = {0, 0};
  panel->anchoredPosition = {100, 50};
  panel->sizeDelta = {200, 100};
  RectTransform* inner = Child(panel->gameObject());
  inner->anchorMin = {0.5f, 0};
  inner->anchorMax = {1, 1};
  inner->pivot = {1, 1};
  inner->sizeDelta = {-10, -10};
  inner->anchoredPosition = {-5, -5};
  // The anchors cover the panel's right half, x 200 to 300 and y 50 to 150. Less 10 each way that
  // is 90 by 90, with its top-right pivot at (300 - 5, 150 - 5).
  ExpectRect(inner->ScreenRect(), {205, 55, 90, 90});
  ExpectPoint(inner->position(), {295, 145});
  // Local position is measured from the parent's pivot, here the panel's corner at (100, 50), and
  // not from the anchors.
  ExpectPoint(inner->transform()->localPosition(), {195, 95});
}

TEST_F(UIRectTest, RotationAndScaleTurnTheCornersAboutThePivot) {
  RectTransform* panel = Child(canvas);
  panel->anchoredPosition = {0, 0};
  panel->sizeDelta = {200, 100};
  panel->SetLocalEulerAngles({0, 0, 90});
  RectTransform* dot = Child(panel->gameObject());
  dot->sizeDelta = {20, 10};
  dot->anchoredPosition = {50, 0};
  dot->SetLocalScale({2, 2, 1});

  // Turned a quarter, the panel's 200-wide side stands upright at the centre.
  ExpectRect(panel->ScreenRect(), {350, 200, 100, 200});
  const auto corners = panel->GetWorldCorners();
  // Corner 0 is the unturned bottom left, (-100, -50) from the pivot. A quarter turn anticlockwise
  // makes that (50, -100), hence (450, 200). Corner 1, the old top left, becomes (-50, -100).
  ExpectPoint(corners[0], {450, 200});
  ExpectPoint(corners[1], {350, 200});
  // The dot sits 50 above the centre now, its scaled 40 x 20 turned too.
  ExpectPoint(dot->position(), {400, 350});
  ExpectRect(dot->ScreenRect(), {390, 330, 20, 40});
}

TEST_F(UIRectTest, MovesThroughTransformAreReadBackIntoTheAnchors) {
  RectTransform* panel = Child(canvas);
  panel->anchorMin = panel->anchorMax = {1, 1};
  panel->sizeDelta = {100, 100};
  panel->transform()->SetPosition({300, 200, 0});
  ExpectRect(panel->ScreenRect(), {250, 150, 100, 100});
  // The anchors meet at the screen's top right, so the world position (300, 200) reads back as 300
  // - 800 and 200 - 600.
  EXPECT_NEAR(panel->anchoredPosition.x, -500, kTolerance);
  EXPECT_NEAR(panel->anchoredPosition.y, -400, kTolerance);

  RectTransform* other = Child(canvas);
  other->anchorMin = other->anchorMax = {0, 0};
  other->anchoredPosition = {40, 40};
  // Called without a second argument, SetParent keeps the world position, so the new parent at
  // (40, 40) must not shift the panel.
  panel->transform()->SetParent(other->transform());
  ExpectPoint(panel->position(), {300, 200});
  ExpectRect(panel->ScreenRect(), {250, 150, 100, 100});
}

// A copy keeps its anchoring under its new parents: a part that first shows
// after the copy has moved sits where the copy is, not where the template was.
TEST_F(UIRectTest, ACopiedTreeFollowsItsRootWhenAHiddenPartFirstShows) {
  RectTransform* templ = Child(canvas);
  templ->anchorMin = templ->anchorMax = {0, 1};
  templ->sizeDelta = {0, 0};
  RectTransform* shown = Child(templ->gameObject());
  RectTransform* hidden = Child(templ->gameObject());
  shown->sizeDelta = hidden->sizeDelta = {10, 10};
  hidden->gameObject()->SetActive(false);
  // The template is a zero-sized point at (0, 600), and its 10 by 10 children are centred on it.
  // Asking for both rectangles here has them worked out at the template's place before the copy is
  // made.
  ExpectRect(shown->ScreenRect(), {-5, 595, 10, 10});
  ExpectRect(hidden->ScreenRect(), {-5, 595, 10, 10});

  RectTransform* holderRect = Child(canvas);
  holderRect->anchorMin = {0, 0};
  holderRect->anchorMax = {1, 1};
  holderRect->sizeDelta = {0, 0};
  GameObject* holder = holderRect->gameObject();
  GameObject* copy = GameObject::Instantiate(templ->gameObject(), holder);
  // From the top-left anchor this is the screen point (300, 400), so a centred 10 by 10 child must
  // start at (295, 395).
  RT(copy)->anchoredPosition = {300, -200};
  RectTransform* copyShown = RT(copy->transform()->Find("Child")->gameObject());
  ExpectRect(copyShown->ScreenRect(), {295, 395, 10, 10});
  RectTransform* copyHidden = nullptr;
  // Both children are named "Child", so a lookup by name cannot tell them apart; the inactive flag
  // picks out the hidden one.
  for (const auto& g : copy->children()) {
    if (!g->activeSelf()) copyHidden = RT(g.get());
  }
  ASSERT_NE(copyHidden, nullptr);
  copyHidden->gameObject()->SetActive(true);
  ExpectRect(copyHidden->ScreenRect(), {295, 395, 10, 10});
}

TEST_F(UIRectTest, ContainsScreenPointFollowsTheTurnedShape) {
  RectTransform* bar = Child(canvas);
  bar->sizeDelta = {200, 20};
  // The bar covers x 300 to 500 and y 290 to 310. Turned a quarter it covers x 390 to 410 and y
  // 200 to 400, so the two points swap answers.
  EXPECT_TRUE(bar->ContainsScreenPoint({480, 300}));
  EXPECT_FALSE(bar->ContainsScreenPoint({400, 380}));
  bar->SetLocalEulerAngles({0, 0, 90});
  EXPECT_FALSE(bar->ContainsScreenPoint({480, 300}));
  EXPECT_TRUE(bar->ContainsScreenPoint({400, 380}));
  // A zero scale leaves no way to map a screen point back into the rectangle, so even the pivot
  // itself must give false.
  bar->SetLocalScale({0, 1, 1});
  EXPECT_FALSE(bar->ContainsScreenPoint({400, 300})) << "a flat rectangle holds nothing";
}

TEST_F(UIRectTest, GroupAlphaMultipliesDownTheTree) {
  GameObject* panel = GameObject::CreateUI("Panel", canvas);
  GameObject* row = GameObject::CreateUI("Row", panel);
  GameObject* leaf = GameObject::CreateUI("Leaf", row);
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  CanvasGroup* rowGroup = row->AddComponent<CanvasGroup>();
  rowGroup->alpha = 0.4f;
  // The leaf has no group of its own and takes the product of those above it, 0.4 * 0.5. The
  // panel's value includes its own group, and the canvas, with none at or above it, gets 1.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.2f);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(panel), 0.5f);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(canvas), 1.0f);
  rowGroup->SetEnabled(false);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f) << "a disabled group does not count";
}

TEST_F(UIRectTest, GroupInteractableGatesControlsBelowIt) {
  GameObject* panel = GameObject::CreateUI("Panel", canvas);
  Button* button = GameObject::CreateUI("Button", panel)->AddComponent<Button>();
  // The group arrives after the button and changes later, so the button has to consult its
  // ancestors when asked. Blocking raycasts is a separate setting that interactable leaves alone.
  CanvasGroup* group = panel->AddComponent<CanvasGroup>();
  EXPECT_TRUE(button->IsInteractable());
  group->interactable = false;
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_FALSE(CanvasGroup::EffectiveInteractable(button->gameObject()));
  EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(button->gameObject()));
}

}  // namespace
}  // namespace orolume::platform
