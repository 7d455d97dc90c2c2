#include "view/control/RulerSlider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

#include "tests/support/RulerScene.h"

namespace orolume {
namespace {

using namespace platform;

// Half a pixel per density unit: the field-of-view ruler's strip, 2 units a
// tick over 100 ticks, is then W = 100 pixels long.
constexpr float kDpi = 48;
constexpr float kD = 0.5f;
constexpr float kW = 100;

class RulerSliderTest : public testing::RulerScene {
 protected:
  RulerSliderTest() : RulerScene(kDpi) {}

  // Boots with `ruler` showing: the selector's items are field of view,
  // distance, horizon.
  void BootShowing(int item) {
    StoreInt("mode", item);
    Boot();
  }

  // The pointer's point over the ruler strip.
  Vector2 OnStrip(const RulerSlider* ruler) const { return Centre(ruler->ruler.get()); }
  // A press at `from`, the first drag event there after a move past the drag
  // threshold (the anchor), then one drag event at each x.
  void DragFrom(Vector2 from, std::initializer_list<float> xs) {
    Press({from.x - 20, from.y});
    MoveTo(from);
    for (float x : xs) MoveTo({x, from.y});
  }
};

TEST_F(RulerSliderTest, EveryRulerLaysItselfOutAppliesItsStartValueAndOnlyTheChosenOneStays) {
  StoreFloat("distance", 37.6f);
  BootShowing(0);
  EXPECT_TRUE(Shown(rulers.fov));
  EXPECT_FALSE(Shown(rulers.horizon));
  EXPECT_FALSE(Shown(rulers.distance));

  // The hidden distance ruler applied the stored distance before it hid.
  EXPECT_TRUE(rulers.distance->onReady);
  EXPECT_FLOAT_EQ(peak->maxViewDistance, 37600);
  EXPECT_FLOAT_EQ(material->GetFloat("_Distance"), 37.6f / 170);
  EXPECT_EQ(rulers.distance->text->text, "38 km");
  EXPECT_FLOAT_EQ(VisibilitySlider::value, 37.6f);

  struct Case {
    const RulerSlider* ruler;
    std::size_t ticks;
    // Ticks by index with their heights: full on whole degrees, or on every
    // 10 km for the distance ruler, whose first tick is 1 km.
    std::size_t full, half, minor;
  } cases[] = {{rulers.fov, 101, 10, 5, 1}, {rulers.horizon, 201, 100, 95, 3}, {rulers.distance, 100, 9, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ruler->gameObject()->name);
    ASSERT_EQ(c.ruler->scaleList.size(), c.ticks);
    auto height = [&](std::size_t k) { return c.ruler->scaleList[k]->Find("Scale")->localScale().y; };
    EXPECT_EQ(height(c.full), 1);
    EXPECT_EQ(height(c.half), 0.75f);
    EXPECT_EQ(height(c.minor), 0.5f);
    EXPECT_EQ(c.ruler->scaleList[3]->anchoredPosition.x, 3 * 2 * kD);

    auto* self = static_cast<RectTransform*>(c.ruler->transform());
    EXPECT_FLOAT_EQ(self->sizeDelta.y, 35 * kD);
    EXPECT_FLOAT_EQ(c.ruler->ruler->sizeDelta.x, 2 * kD * static_cast<float>(c.ticks - 1));
    EXPECT_FLOAT_EQ(c.ruler->ruler->sizeDelta.y, 8 * kD);
    EXPECT_EQ(c.ruler->ruler->anchoredPosition, (Vector2{0, -22 * kD}));
    EXPECT_EQ(c.ruler->infoPanel->anchoredPosition, (Vector2{0, -5 * kD}));
    EXPECT_FLOAT_EQ(c.ruler->pointer->offsetMax().y, -18 * kD);
    EXPECT_FLOAT_EQ(c.ruler->pointer->offsetMin().y, 1 * kD);
    EXPECT_FLOAT_EQ(c.ruler->block->sizeDelta.x, 180 * kD);
    // The value text stands 10 density units high.
    const float h = c.ruler->text->rectTransform()->rect().height;
    ASSERT_GT(h, 0);
    EXPECT_FLOAT_EQ(c.ruler->infoPanel->localScale().x * h, 10 * kD);
  }

  // The field of view at 0: the strip's middle under the pointer, and the
  // ticks fading out to nothing 70 units (35 ticks) away.
  EXPECT_FLOAT_EQ(rulers.fov->ruler->pivot.x, 0.5f);
  EXPECT_FALSE(Shown(rulers.fov->reset.get()));
  const auto alpha = [&](std::size_t k) { return rulers.fov->scaleList[k]->GetComponent<CanvasGroup>()->alpha; };
  EXPECT_FLOAT_EQ(alpha(50), 1);
  EXPECT_TRUE(Shown(rulers.fov->scaleList[50].get()));
  EXPECT_NEAR(alpha(50 + 10), 1 - std::pow(20.0f * kD / (70 * kD), 3.5f), 1e-6);
  EXPECT_FALSE(Shown(rulers.fov->scaleList[50 + 35].get()));
  EXPECT_FALSE(Shown(rulers.fov->scaleList[0].get()));
}

// One boot per kind, so each kind's case below gets a fresh scene.
class RulerDragTest : public RulerSliderTest, public ::testing::WithParamInterface<int> {};

TEST_P(RulerDragTest, ADragOfAKnownLengthSetsTheValueAndTheReleaseStoresIt) {
  struct Case {
    float dx;  // pixels moved after the anchor, to the right
    float value;
    const char* key;
    float stored;
  };
  const Case cases[] = {
      // W = 100 px over 10 degrees: 20 px to the left adds 2 degrees; the
      // absolute field of view (60 until the outline pass says more) is stored.
      {-20, 2, "fov", 62},
      // W = 99 px over 99 km, from 100 km: to the right lowers the value.
      {10, 90, "distance", 90},
      // W = 200 px over 20 degrees; nothing is stored.
      {30, -3, nullptr, 0},
  };
  const int item = GetParam();
  const Case& c = cases[item];
  BootShowing(item);
  RulerSlider* ruler = selector->slider[static_cast<std::size_t>(item)].get();
  ASSERT_TRUE(Shown(ruler));
  const Vector2 at = OnStrip(ruler);
  DragFrom(at, {at.x + c.dx});
  EXPECT_TRUE(Setting::showLine) << "outlines requested while touched";
  EXPECT_NEAR(ValueOf(ruler), c.value, 1e-4);
  Lift({at.x + c.dx, at.y});
  EXPECT_FALSE(ruler->dragging);
  EXPECT_FALSE(Setting::showLine);
  if (c.key) {
    EXPECT_NEAR(StoredFloat(c.key), c.stored, 1e-4);
  } else {
    EXPECT_FALSE(Stored("fov"));
    EXPECT_FALSE(Stored("distance"));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RulerDragTest, ::testing::Values(0, 1, 2));

TEST_F(RulerSliderTest, PastEitherEndTheRulerHoldsTheBoundAndReAnchorsAtTheLastRate) {
  BootShowing(0);
  RulerSlider* fov = rulers.fov;
  ASSERT_FLOAT_EQ(fov->Length(), kW);
  struct Case {
    float direction;  // +1: to the right, towards the low end
    float bound;
  } cases[] = {{1, 0}, {-1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction > 0 ? "low end" : "high end");
    fov->SetValue(0);
    const Vector2 at = OnStrip(fov);
    const float s = c.direction;
    DragFrom(at, {at.x + s * 47});
    EXPECT_NEAR(fov->Rate(), 0.5f - s * 0.47f, 1e-5);
    // Past the end: the bound, and the anchor takes the rate before this event.
    MoveTo({at.x + s * 52, at.y});
    EXPECT_FLOAT_EQ(fov->Rate(), c.bound);
    EXPECT_FLOAT_EQ(fov->startDragSite, at.x + s * 52);
    EXPECT_NEAR(fov->startBarRate, 0.5f - s * 0.47f, 1e-5);
    MoveTo({at.x + s * 53, at.y});
    EXPECT_NEAR(fov->Rate(), 0.5f - s * 0.48f, 1e-5);
    MoveTo({at.x + s * 51, at.y});
    EXPECT_NEAR(fov->Rate(), 0.5f - s * 0.46f, 1e-5);
    Lift({at.x + s * 51, at.y});
  }
}

TEST_F(RulerSliderTest, ATapRequestsTheOutlinesReleasesThemAndStoresNothing) {
  BootShowing(1);
  const Vector2 at = OnStrip(rulers.distance);
  Press(at);
  EXPECT_TRUE(Setting::showLine);
  Lift(at);
  EXPECT_FALSE(Setting::showLine);
  EXPECT_FLOAT_EQ(ValueOf(rulers.distance), 100);
  EXPECT_FALSE(Stored("distance"));
}

TEST_F(RulerSliderTest, ADragBeforeTheFirstLayoutMovesNothing) {
  UI::dpiScale = 0;  // no density yet: the rulers wait for their first layout
  Boot();
  RulerSlider* fov = rulers.fov;
  ASSERT_FALSE(fov->onReady);
  PointerEventData e;
  e.position = {500, 10};
  fov->OnPointerDown(e);
  fov->OnDrag(e);
  e.position = {540, 10};
  fov->OnDrag(e);
  EXPECT_EQ(ValueOf(fov), 0);
  EXPECT_EQ(FOVSlider::value, 0) << "nothing applied";
  fov->OnPointerUp(e);
}

struct StoredFOV {
  float stored;  // 0: none stored
  const char* text;
  float value;
  const char* name;
};
// Printed by name, so that the listed test names are the same in every build.
void PrintTo(const StoredFOV& c, std::ostream* os) { *os << c.name; }

class FOVStoredTest : public RulerSliderTest, public ::testing::WithParamInterface<StoredFOV> {};

TEST_P(FOVStoredTest, AtAnARFieldOfView60_3TheStoredOneIsReAppliedWithinTheRange) {
  const auto [stored, text, value, name] = GetParam();
  if (stored != 0) StoreFloat("fov", stored);
  BootShowing(0);
  FOVSlider* fov = rulers.fov;
  fov->UpdateFOV(60.3f);
  EXPECT_EQ(fov->text->text, text);
  EXPECT_NEAR(FOVSlider::value, value, 1e-5);
  EXPECT_EQ(Shown(fov->reset.get()), value != 0);
}

INSTANTIATE_TEST_SUITE_P(Stored, FOVStoredTest,
                         ::testing::Values(StoredFOV{70.0f, "65.0°", 4.7f, "Stored70"},
                                           StoredFOV{58.0f, "58.0°", -2.3f, "Stored58"},
                                           StoredFOV{0.0f, "60.3°", 0.0f, "Absent"},
                                           StoredFOV{-3.0f, "60.3°", 0.0f, "StoredMinus3"}),
                         [](const ::testing::TestParamInfo<StoredFOV>& info) { return std::string(info.param.name); });

TEST_F(RulerSliderTest, TheStoredFieldOfViewFollowsTheARCameraUntilTheFirstPress) {
  StoreFloat("fov", 58);
  BootShowing(0);
  FOVSlider* fov = rulers.fov;
  fov->UpdateFOV(60.3f);
  fov->UpdateFOV(59.1f);
  EXPECT_EQ(fov->text->text, "58.0°");
  EXPECT_NEAR(FOVSlider::value, -1.1f, 1e-5);

  const Vector2 at = OnStrip(fov);
  TapAt(at);
  EXPECT_EQ(fov->saveFOV, 0);
  // From now on the correction stays and the absolute field of view follows.
  fov->UpdateFOV(60.3f);
  EXPECT_NEAR(FOVSlider::value, -1.1f, 1e-5);
  EXPECT_EQ(fov->text->text, "59.2°");
  EXPECT_NEAR(StoredFloat("fov"), 58, 1e-5) << "a tap stores nothing";

  // The range is 5 degrees either side of the whole degrees.
  fov->SetValue(100);
  EXPECT_EQ(fov->text->text, "65.0°");
  fov->SetValue(-100);
  EXPECT_EQ(fov->text->text, "55.0°");
}

TEST_F(RulerSliderTest, ADraggedFieldOfViewIsStoredAbsoluteAndItsResetDeletesIt) {
  BootShowing(0);
  FOVSlider* fov = rulers.fov;
  fov->UpdateFOV(60.3f);
  const Vector2 at = OnStrip(fov);
  DragFrom(at, {at.x - 12});
  Lift({at.x - 12, at.y});
  EXPECT_NEAR(FOVSlider::value, 1.2f, 1e-4);
  EXPECT_EQ(fov->text->text, "61.5°");
  EXPECT_NEAR(StoredFloat("fov"), 61.5f, 1e-4);

  engine.Frame();  // the reset button takes its place beside the new text
  RectTransform* reset = fov->reset.get();
  ASSERT_TRUE(Shown(reset));
  const Vector2 button = Centre(reset);
  Press(button);
  EXPECT_FLOAT_EQ(reset->localScale().x, ResetButton::kPressedScale);
  Lift(button);
  EXPECT_FLOAT_EQ(reset->localScale().x, 1);
  EXPECT_FALSE(Stored("fov"));
  EXPECT_EQ(ValueOf(fov), 0);
  EXPECT_EQ(FOVSlider::value, 0);
  EXPECT_EQ(fov->text->text, "60.3°");
  EXPECT_FALSE(Shown(reset));
}

TEST_F(RulerSliderTest, TheHorizonTextCarriesItsSignOnTheRight) {
  BootShowing(2);
  HorizontalSlider* horizon = rulers.horizon;
  struct Case {
    float value;
    const char* text;
    const char* right;
  } cases[] = {{2.34f, "+2.3°", "+"}, {-2.34f, "-2.3°", "-"}, {0.04f, "0.0°", ""}, {-0.04f, "0.0°", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    horizon->SetValue(c.value);
    EXPECT_EQ(horizon->text->text, c.text);
    EXPECT_EQ(horizon->textRight->text, c.right);
    EXPECT_FLOAT_EQ(HorizontalSlider::value, c.value) << "unrounded";
  }
}

TEST_F(RulerSliderTest, TheDistanceDrivesTheLabelsAndTheOutlines) {
  BootShowing(1);
  VisibilitySlider* distance = rulers.distance;
  struct Case {
    float km;
    const char* text;
  } cases[] = {{37.6f, "38 km"}, {10, "10 km"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    distance->SetValue(c.km);
    EXPECT_EQ(distance->text->text, c.text);
    EXPECT_FLOAT_EQ(peak->maxViewDistance, c.km * 1000);
    EXPECT_FLOAT_EQ(material->GetFloat("_Distance"), c.km / 170);
    EXPECT_FLOAT_EQ(VisibilitySlider::value, c.km);
  }
}

class StoredDistanceTest : public RulerSliderTest, public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(StoredDistanceTest, AStoredDistanceIsReadClampedAndLeftAsItWas) {
  const auto [stored, km] = GetParam();
  if (stored != -1) StoreFloat("distance", stored);
  Boot();
  EXPECT_FLOAT_EQ(ValueOf(rulers.distance), km);
  EXPECT_FLOAT_EQ(peak->maxViewDistance, km * 1000);
  if (std::isnan(stored)) {
    EXPECT_TRUE(std::isnan(StoredFloat("distance")));
  } else if (stored != -1) {
    EXPECT_FLOAT_EQ(StoredFloat("distance"), stored);
  }
}

// -1: nothing stored.
INSTANTIATE_TEST_SUITE_P(Values, StoredDistanceTest,
                         ::testing::Values(std::make_pair(-1.0f, 100.0f), std::make_pair(0.0f, 100.0f),
                                           std::make_pair(-5.0f, 100.0f), std::make_pair(0.5f, 1.0f),
                                           std::make_pair(150.0f, 100.0f), std::make_pair(37.6f, 37.6f),
                                           // A damaged value has no distance to clamp: the default stands.
                                           std::make_pair(std::nanf(""), 100.0f),
                                           std::make_pair(std::numeric_limits<float>::infinity(), 100.0f),
                                           std::make_pair(-std::numeric_limits<float>::infinity(), 100.0f)));

}  // namespace
}  // namespace orolume
