/*
 * Checks where layout groups put their children, by comparing screen rectangles after a frame with
 * ones worked out by hand. The fixture sets up an 800 by 600 screen and a root canvas; the tests
 * hang a box from its top-left corner, fill it with children and run the engine, whose frame does
 * the layout. Screen y grows upward, so the box's top edge lies at y = 600 and a rectangle's y is
 * that of its bottom edge.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "tests/support/Rects.h"

namespace orolume::platform {
namespace {

using orolume::testing::ExpectRect;

class UILayoutTest : public ::testing::Test {
 protected:
  UILayoutTest() {
    device.screen.width = 800;
    device.screen.height = 600;
    canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // The cast is unchecked; it holds because callers pass objects made with CreateUI.
  static RectTransform* RT(GameObject* g) { return static_cast<RectTransform*>(g->transform()); }
  // A box hung from the screen's top-left corner.
  GameObject* TopLeftBox(const std::string& name, Vector2 size) {
    GameObject* g = GameObject::CreateUI(name, canvas);
    // With both anchors and the pivot on the corner, that point stays fixed and the box grows
    // right and down when its size changes.
    RT(g)->anchorMin = RT(g)->anchorMax = RT(g)->pivot = {0, 1};
    RT(g)->sizeDelta = size;
    return g;
  }
  GameObject* Sized(GameObject* parent, const std::string& name, Vector2 preferred) {
    GameObject* g = GameObject::CreateUI(name, parent);
    // The preferred size lives in the element only; the rectangle itself stays at its default 100
    // by 100 until a group resizes it.
    auto* e = g->AddComponent<LayoutElement>();
    e->preferredWidth = preferred.x;
    e->preferredHeight = preferred.y;
    return g;
  }
  Text* Label(GameObject* parent, const std::string& text) {
    Text* t = GameObject::CreateUI(text, parent)->AddComponent<Text>();
    t->text = text;
    t->fontSize = 20;
    return t;
  }

  device::Device device;
  Engine engine{device};
  GameObject* canvas = nullptr;
};

TEST_F(UILayoutTest, RowPlacesActiveChildrenInOrderWithPaddingAndSpacing) {
  GameObject* row = TopLeftBox("Row", {300, 100});
  auto* group = row->AddComponent<HorizontalLayoutGroup>();
  group->padding = {10, 20, 5, 15};
  group->spacing = 4;
  GameObject* a = Sized(row, "A", {50, 30});
  GameObject* b = Sized(row, "B", {60, 40});
  GameObject* hidden = Sized(row, "Hidden", {500, 500});
  hidden->SetActive(false);
  GameObject* d = Sized(row, "D", {70, 20});

  EXPECT_EQ(group->preferredWidth(), 0) << "nothing is laid out before the first frame";
  // The default 100 by 100, centred in the row, whose middle is at (150, 550).
  ExpectRect(RT(a)->ScreenRect(), {100, 500, 100, 100});

  engine.Frame();
  // Left padding puts A at x = 10, B follows at 10 + 50 + 4 = 64 and D at 64 + 60 + 4 = 128, as
  // the inactive child takes neither width nor spacing. Top padding of 5 puts the upper edges at
  // 595, so A's bottom is 595 - 30 = 565.
  ExpectRect(RT(a)->ScreenRect(), {10, 565, 50, 30});
  ExpectRect(RT(b)->ScreenRect(), {64, 555, 60, 40});
  ExpectRect(RT(d)->ScreenRect(), {128, 575, 70, 20});
  EXPECT_FLOAT_EQ(group->preferredWidth(), 10 + 50 + 4 + 60 + 4 + 70 + 20);
  EXPECT_FLOAT_EQ(group->preferredHeight(), 5 + 40 + 15);
  EXPECT_FLOAT_EQ(RT(hidden)->rect().width, 100) << "inactive children are left alone";

  // Sibling order, not creation order, decides the sequence: D now leads and A starts at 10 + 70 +
  // 4 = 84.
  d->transform()->SetAsFirstSibling();
  engine.Frame();
  ExpectRect(RT(d)->ScreenRect(), {10, 575, 70, 20});
  ExpectRect(RT(a)->ScreenRect(), {84, 565, 50, 30});
}

struct RowCase {
  std::string name;
  float width;  // of the row
  TextAnchor alignment;
  bool forceExpand;
  Rect first, second;  // on screen; the row spans x 0..width, y 500..600
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// struct's raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class UILayoutRowTest : public UILayoutTest, public ::testing::WithParamInterface<RowCase> {};

// Preferred widths and spacing come to 50 + 10 + 70 = 130, so a 300-wide row has 170 to spare:
// centred children start at x = 85, right-aligned ones at 170. Middle alignment puts the 20-high
// child at 500 + (100 - 20) / 2 = 540.
TEST_P(UILayoutRowTest, LeftOverAndMissingRoomAreShared) {
  const RowCase& c = GetParam();
  GameObject* row = TopLeftBox("Row", {c.width, 100});
  auto* group = row->AddComponent<HorizontalLayoutGroup>();
  group->spacing = 10;
  group->childAlignment = c.alignment;
  group->childForceExpandWidth = c.forceExpand;
  GameObject* first = Sized(row, "First", {50, 20});
  GameObject* second = Sized(row, "Second", {70, 40});
  // The minimums matter only in the narrow row: at width 100, spacing leaves 90 for a preferred
  // 120, and the missing 30 comes out of the 30 + 40 = 70 between preferred and minimum.
  first->GetComponent<LayoutElement>()->minWidth = 20;
  second->GetComponent<LayoutElement>()->minWidth = 30;
  engine.Frame();
  ExpectRect(RT(first)->ScreenRect(), c.first);
  ExpectRect(RT(second)->ScreenRect(), c.second);
}

// The lambda at the end turns each name into a test-name suffix, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UILayoutRowTest,
    ::testing::Values(
        RowCase{"UpperLeft", 300, TextAnchor::UpperLeft, false, {0, 580, 50, 20}, {60, 560, 70, 40}},
        RowCase{"UpperCenter", 300, TextAnchor::UpperCenter, false, {85, 580, 50, 20}, {145, 560, 70, 40}},
        RowCase{"MiddleRight", 300, TextAnchor::MiddleRight, false, {170, 540, 50, 20}, {230, 530, 70, 40}},
        RowCase{"LowerLeft", 300, TextAnchor::LowerLeft, false, {0, 500, 50, 20}, {60, 500, 70, 40}},
        // 170 left over goes half to each.
        RowCase{"ForceExpand", 300, TextAnchor::UpperCenter, true, {0, 580, 135, 20}, {145, 560, 155, 40}},
        // 30 short: each gives up 3/7 of its way from preferred to minimum.
        RowCase{"Squeezed", 100, TextAnchor::UpperLeft, false, {0, 580, 20 + 30 * 4 / 7.0f, 20},
                {20 + 30 * 4 / 7.0f + 10, 560, 30 + 40 * 4 / 7.0f, 40}}),
    [](const auto& info) { return info.param.name; });

TEST_F(UILayoutTest, ChildrenKeepTheirOwnSizeWhereTheGroupDoesNotControlIt) {
  GameObject* column = TopLeftBox("Column", {200, 300});
  auto* group = column->AddComponent<VerticalLayoutGroup>();
  group->childControlWidth = false;
  group->childAlignment = TextAnchor::UpperRight;
  GameObject* plain = GameObject::CreateUI("Plain", column);
  RT(plain)->sizeDelta = {40, 25};
  GameObject* sized = Sized(column, "Sized", {500, 30});
  engine.Frame();
  // Plain has no LayoutElement and keeps its own 40 by 25. Right alignment starts it at 200 - 40 =
  // 160, and the next child's top is at 575.
  ExpectRect(RT(plain)->ScreenRect(), {160, 575, 40, 25});
  ExpectRect(RT(sized)->ScreenRect(), {100, 545, 100, 30});  // its width stays its own 100
  // The widest child's own width, not the 500 its element prefers.
  EXPECT_FLOAT_EQ(group->preferredWidth(), 100);
  EXPECT_FLOAT_EQ(group->preferredHeight(), 55);
}

// One frame has to settle sizes from the inside out: the texts size the row, the title and row
// size the column, and the fitter gives that size to the panel.
TEST_F(UILayoutTest, PanelsOfTextSizeThemselvesToTheirContent) {
  GameObject* panel = TopLeftBox("Panel", {0, 0});
  auto* column = panel->AddComponent<VerticalLayoutGroup>();
  column->padding = {8, 8, 8, 8};
  column->spacing = 2;
  auto* fitter = panel->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Text* title = Label(panel, "山");
  GameObject* row = GameObject::CreateUI("Row", panel);
  row->AddComponent<HorizontalLayoutGroup>()->spacing = 6;
  Text* left = Label(row, "玉山");
  Text* right = Label(row, "主峰\n3952");

  EXPECT_EQ(RT(panel)->rect().height, 0) << "a fitted size is 0 until the first layout";
  engine.Frame();
  Font& font = *Font::Default();
  const float line = font.LineHeight(20);
  const float rowWidth = left->preferredWidth() + 6 + right->preferredWidth();
  // If a line were 24 high, the panel would be 8 + 24 + 2 + 48 + 8 = 90 high, with its bottom edge
  // at y = 510.
  ExpectRect(RT(panel)->ScreenRect(), {0, 600 - (8 + line + 2 + 2 * line + 8), 8 + rowWidth + 8, 8 + line + 2 + 2 * line + 8});
  ExpectRect(RT(title->gameObject())->ScreenRect(), {8, 600 - 8 - line, 20, line});
  // The 40 is the width of the two-character label on the left; one such character takes 20 at
  // this font size, as the title shows.
  ExpectRect(RT(right->gameObject())->ScreenRect(), {8 + 40 + 6, 600 - 8 - line - 2 - 2 * line, right->preferredWidth(), 2 * line});
}

}  // namespace
}  // namespace orolume::platform
