/*
 * Draws small UI trees into an in-memory texture and compares the resulting pixels with
 * rectangles, blends and shapes worked out in the tests. A test places objects under the fixture's
 * canvas, calls ui::DrawCanvases on a texture, and then reads it back either pixel by pixel or
 * through FindInk, which reduces it to the bounds and count of the non-black pixels. Pixel y runs
 * upwards from the bottom of the screen, and a pixel belongs to a shape when its centre, at +0.5
 * in x and y, lies inside. The parameterised suites pair the fixture with a struct of inputs and
 * expectations. Tests that need a real font skip themselves when it is not loaded.
 */
#include "platform/ui/draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/ui/controls.h"
#include "platform/ui/icon.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace orolume::platform {
namespace {

// The background that FindInk and InkMask compare against. Alpha is part of the comparison, so a
// pixel that stays black but loses its opacity also counts as ink.
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};

// The bounds of the pixels that differ from black; empty when none do.
struct Ink {
  // The bounds start inside out, so the first ink pixel replaces all four through min and max.
  // With no ink they keep these values, so check count before reading them.
  int xMin = 1 << 30, yMin = 1 << 30, xMax = -1, yMax = -1;
  int count = 0;
  // Both bounds are inclusive, hence the + 1: columns 10 to 29 give 20. The test on count turns
  // the inside-out start values into 0.
  int width() const { return count ? xMax - xMin + 1 : 0; }
  int height() const { return count ? yMax - yMin + 1 : 0; }
};

// Scans the whole texture, so it must have been filled with kBlack before drawing; over another
// background the untouched pixels would count as ink too.
Ink FindInk(const Texture2D& t) {
  Ink ink;
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) {
      if (t.GetPixel(x, y) == kBlack) continue;
      ++ink.count;
      ink.xMin = std::min(ink.xMin, x), ink.xMax = std::max(ink.xMax, x);
      ink.yMin = std::min(ink.yMin, y), ink.yMax = std::max(ink.yMax, y);
    }
  }
  return ink;
}

// Gives each test a fresh device, engine, canvas and black target. Screen and target have the same
// size, so a screen coordinate is also a pixel index in the target.
class UIDrawTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 96;
  static constexpr int kHeight = 64;

  // The screen size is set before the canvas is created, so the canvas is made for a 96 x 64
  // screen.
  UIDrawTest() : target(kWidth, kHeight) {
    device.screen.width = kWidth;
    device.screen.height = kHeight;
    canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    target.Fill(kBlack);
  }
  static RectTransform* RT(GameObject* g) { return static_cast<RectTransform*>(g->transform()); }

  // A UI object whose rectangle is `screen` when its parent covers the screen.
  GameObject* Place(const Rect& screen, GameObject* parent = nullptr) {
    GameObject* g = GameObject::CreateUI("Box", parent ? parent : canvas);
    RectTransform* rt = RT(g);
    // Both anchors sit at the parent's lower-left corner, so `screen` is really an offset from
    // that corner. Under a parent that does not cover the screen, {5, 5, 10, 10} starts 5 units
    // right of and above the parent's corner.
    rt->anchorMin = rt->anchorMax = {0, 0};
    // With the pivot in the middle, a later rotation or scale turns the box about its own centre,
    // and anchoredPosition has to name that centre: {10, 8, 20, 12} gives (20, 14).
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {screen.width, screen.height};
    rt->anchoredPosition = {screen.x + screen.width / 2, screen.y + screen.height / 2};
    return g;
  }
  // A null parent means the canvas, as in Place. Without a sprite the image is a flat rectangle of
  // `color`.
  Image* AddImage(const Rect& screen, Color color, GameObject* parent = nullptr) {
    Image* image = Place(screen, parent)->AddComponent<Image>();
    image->color = color;
    return image;
  }
  // Centres the text in its box; tests that need another alignment or colour set it on the
  // returned label before drawing.
  Text* AddText(const Rect& screen, std::string text, int fontSize) {
    Text* label = Place(screen)->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->alignment = TextAnchor::MiddleCenter;
    return label;
  }

  // The engine is built from the device, so the device must be declared first; destruction runs in
  // reverse and takes the engine down while the device still exists.
  device::Device device;
  Engine engine{device};
  GameObject* canvas = nullptr;
  Texture2D target;
};

TEST_F(UIDrawTest, ImageCoversExactlyItsRect) {
  AddImage({10, 8, 20, 12}, {1, 0, 0, 1});
  ui::DrawCanvases(target);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The far edges are exclusive: the rectangle ends at x 30, so column 29, with its centre at
      // 29.5, is inside and column 30, with its centre at 30.5, is not.
      const bool inside = x >= 10 && x < 30 && y >= 8 && y < 20;
      ASSERT_EQ(target.GetPixel(x, y), inside ? kRed : kBlack) << x << "," << y;
    }
  }
}

// A red rim `rim` texels wide round a clear middle, in a square sprite.
std::shared_ptr<Sprite> RimSprite(int size, int rim) {
  auto sprite = std::make_shared<Sprite>();
  sprite->width = sprite->height = size;
  // All bytes start at 0, which makes the middle transparent and lets the background show through
  // there.
  sprite->rgba.assign(static_cast<std::size_t>(size * size * 4), 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Leaves the middle alone: for size 12 and rim 3 that is texels 3 to 8 each way, a 6 x 6
      // hole.
      if (x >= rim && x < size - rim && y >= rim && y < size - rim) continue;
      std::uint8_t* p = &sprite->rgba[static_cast<std::size_t>((y * size + x) * 4)];
      // Sets red and alpha; green and blue stay 0, so a rim texel equals kRed.
      p[0] = p[3] = 255;
    }
  }
  // The slicing borders match the painted rim, so the cuts fall exactly where red meets clear.
  sprite->borderLeft = sprite->borderBottom = sprite->borderRight = sprite->borderTop = rim;
  return sprite;
}

// A sliced frame keeps its rim at the sprite's border on any rectangle,
// where a simple image stretches the rim with the rest.
TEST_F(UIDrawTest, SlicedImageKeepsItsBordersAtTheirSize) {
  // A white tint leaves the sprite's colours as they are, so the rim can be compared with kRed.
  Image* image = AddImage({8, 8, 80, 40}, Color::white());
  image->sprite = RimSprite(12, 3);
  image->type = Image::Type::Sliced;
  ui::DrawCanvases(target);
  // The image spans x 8 to 87, so a 3 pixel rim fills columns 8 to 10 and 85 to 87. The clear
  // samples at 11 and 84 are the very next columns; stretched as a simple image, the rim would be
  // about 3 * 80 / 12 = 20 pixels wide and would cover 11 and 20.
  for (int x : {8, 10, 85, 87}) EXPECT_EQ(target.GetPixel(x, 28), kRed) << "the side rims at x " << x;
  for (int y : {8, 10, 45, 47}) EXPECT_EQ(target.GetPixel(48, y), kRed) << "the top and bottom rims at y " << y;
  for (int x : {11, 20, 48, 76, 84}) EXPECT_EQ(target.GetPixel(x, 28), kBlack) << "the clear middle at x " << x;
  EXPECT_EQ(target.GetPixel(48, 11), kBlack) << "inside the bottom rim";
}

TEST_F(UIDrawTest, SlicedBordersShrinkOnARectangleSmallerThanThem) {
  // The width of 4 is less than the two side borders together, 3 + 3 = 6, while the height of 30
  // has room for both; the borders have to give way across but not upwards.
  Image* image = AddImage({10, 10, 4, 30}, Color::white());
  image->sprite = RimSprite(12, 3);
  image->type = Image::Type::Sliced;
  ui::DrawCanvases(target);
  const Ink ink = FindInk(target);
  EXPECT_EQ(ink.xMin, 10);
  EXPECT_EQ(ink.width(), 4) << "the rims meet, within the rectangle";
  EXPECT_EQ(ink.height(), 30);
}

TEST_F(UIDrawTest, RotatedImageCoversItsCentreButNotItsRectCorners) {
  // Turned by 45 degrees about (48, 32), the square's corners reach 10 * sqrt(2), about 14.1
  // pixels, from the centre. The diamond's top is then near y 46, so row 44 is red although the
  // unturned rectangle ends at 42, and the old corner pixels fall outside.
  Image* image = AddImage({38, 22, 20, 20}, {1, 0, 0, 1});
  image->transform()->SetLocalEulerAngles({0, 0, 45});
  ui::DrawCanvases(target);
  EXPECT_EQ(target.GetPixel(48, 32), kRed);
  EXPECT_EQ(target.GetPixel(48, 44), kRed) << "a diamond's top reaches past the unturned rect";
  for (auto [x, y] : {std::pair{38, 22}, {57, 22}, {38, 41}, {57, 41}}) {
    EXPECT_EQ(target.GetPixel(x, y), kBlack) << x << "," << y;
  }
}

TEST_F(UIDrawTest, ScaledParentScalesTheQuad) {
  // The parent has no size, so its corner and pivot are the same point, the screen's origin.
  // Scaling by 2 about it takes the child's span of 5 to 15 to 10 to 30 on both axes.
  GameObject* parent = Place({0, 0, 0, 0});
  RT(parent)->anchoredPosition = {0, 0};
  parent->transform()->SetLocalScale({2, 2, 1});
  AddImage({5, 5, 10, 10}, {1, 0, 0, 1}, parent);
  ui::DrawCanvases(target);
  const Ink ink = FindInk(target);
  EXPECT_EQ(ink.xMin, 10);
  EXPECT_EQ(ink.yMin, 10);
  EXPECT_EQ(ink.width(), 20);
  EXPECT_EQ(ink.height(), 20);
}

// `rect` is the quad before turning and scaling, both of which happen about its centre. A negative
// scale mirrors it.
struct QuadCase {
  std::string name;
  Rect rect;
  float zDegrees;
  Vector2 scale;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name on
// failure instead of its raw bytes. It has to stay in the same namespace as the struct.
void PrintTo(const QuadCase& c, std::ostream* os) { *os << c.name; }

class UIDrawQuadTest : public UIDrawTest, public ::testing::WithParamInterface<QuadCase> {};

// Every pixel whose centre lies inside the turned or scaled quad is drawn and
// every other is not; centres within a hair of an edge may go either way.
TEST_P(UIDrawQuadTest, CoversThePixelsWhoseCentresFallInside) {
  const QuadCase& c = GetParam();
  Image* image = AddImage(c.rect, {1, 0, 0, 1});
  image->transform()->SetLocalEulerAngles({0, 0, c.zDegrees});
  image->transform()->SetLocalScale({c.scale.x, c.scale.y, 1});
  ui::DrawCanvases(target);
  // Taken after the rotation and scale are set, so the corners are those of the quad as drawn.
  const std::array<Vector3, 4> corners = RT(image->gameObject())->GetWorldCorners();
  int inside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Vector2 centre{x + 0.5f, y + 0.5f};
      // The least signed distance to the four edges, positive inside.
      float depth = 1e9f;
      for (int i = 0; i < 4; ++i) {
        const Vector2 a = corners[i].xy(), b = corners[(i + 1) % 4].xy();
        const Vector2 edge = b - a, to = centre - a;
        // The cross product of the edge with the vector to the pixel's centre, divided by the
        // edge's length, is the signed distance from the edge's line in pixels.
        const float side = (edge.x * to.y - edge.y * to.x) / edge.magnitude();
        // The corners run clockwise from the bottom left, which makes `side` negative inside, so
        // it is negated: 3 pixels right of an upright quad's left edge gives side -3 and depth 3.
        // Mirroring one axis reverses the winding and the sign; mirroring both would restore it,
        // hence the product of the scales.
        depth = std::min(depth, c.scale.x * c.scale.y < 0 ? side : -side);
      }
      // Rounding may put such a centre on either side of the edge, so it proves nothing.
      if (std::fabs(depth) < 1e-3f) continue;
      // Counts the pixels expected to be red, so that a quad that misses every centre cannot pass
      // by drawing nothing.
      inside += depth > 0;
      ASSERT_EQ(target.GetPixel(x, y), depth > 0 ? kRed : kBlack) << x << "," << y;
    }
  }
  EXPECT_GT(inside, 0);
}

// SquashedAndTurned ends up 60 x 12 before its turn, Mirrored takes the reversed-winding branch,
// and AcrossTheScreenEdges would reach x 110 and y 80 unturned, beyond the 96 x 64 target. Sliver
// is thinner than a pixel, so some columns have no centre inside it. The last argument names the
// tests from the cases; GoogleTest needs those names to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Quads, UIDrawQuadTest,
    ::testing::Values(QuadCase{"Turned", {30, 12, 31, 17}, 30, {1, 1}},
                      QuadCase{"TurnedBackOnHalfPixels", {20.5f, 10.5f, 40, 9}, -75, {1, 1}},
                      QuadCase{"QuarterTurn", {30, 20, 21, 11}, 90, {1, 1}},
                      QuadCase{"Mirrored", {10, 10, 30, 20}, 20, {-1, 1}},
                      QuadCase{"SquashedAndTurned", {20, 10, 40, 30}, 160, {1.5f, 0.4f}},
                      QuadCase{"Sliver", {10, 30, 70, 0.7f}, 8, {1, 1}},
                      QuadCase{"AcrossTheScreenEdges", {70, 40, 40, 40}, 35, {1, 1}}),
    [](const auto& info) { return info.param.name; });

// `expected` is the red and green byte of a white image drawn over black through all the groups.
struct GroupCase {
  std::string name;
  std::vector<float> alphas;  // outermost group first
  int expected;
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class UIDrawGroupTest : public UIDrawTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(UIDrawGroupTest, CanvasGroupAlphaFadesTheImage) {
  GameObject* parent = canvas;
  // Nests one group per alpha, each inside the one before it; the first goes under the canvas.
  for (float alpha : GetParam().alphas) {
    parent = Place({0, 0, kWidth, kHeight}, parent == canvas ? nullptr : parent);
    // Anchors on opposite corners with no extra size or offset stretch the group over its parent.
    // Each level therefore still covers the screen, and the image's coordinates below mean the
    // same at any depth.
    RT(parent)->anchorMin = {0, 0};
    RT(parent)->anchorMax = {1, 1};
    RT(parent)->sizeDelta = {0, 0};
    RT(parent)->anchoredPosition = {0, 0};
    parent->AddComponent<CanvasGroup>()->alpha = alpha;
  }
  AddImage({4, 4, 8, 8}, Color::white(), parent == canvas ? nullptr : parent);
  ui::DrawCanvases(target);
  const Color32 p = target.GetPixel(6, 6);
  // White at alpha 0.5 over black is 127.5, so a difference of 1 allows either rounding. The
  // target's own alpha stays at 255, as opaque over opaque blends to opaque.
  EXPECT_NEAR(p.r, GetParam().expected, 1);
  EXPECT_NEAR(p.g, GetParam().expected, 1);
  EXPECT_EQ(p.a, 255);
}

// Nested alphas multiply: 0.5 * 0.5 = 0.25, and 255 * 0.25 is about 64.
INSTANTIATE_TEST_SUITE_P(Alphas, UIDrawGroupTest,
                         ::testing::Values(GroupCase{"Half", {0.5f}, 128}, GroupCase{"HalfOfHalf", {0.5f, 0.5f}, 64},
                                           GroupCase{"Zero", {0.0f}, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(UIDrawTest, ImageColourAlphaBlendsOverTheTarget) {
  target.Fill({0, 0, 200, 255});
  AddImage({0, 0, 4, 4}, {1, 0, 0, 0.25f});
  ui::DrawCanvases(target);
  const Color32 p = target.GetPixel(1, 1);
  // Red is 255 * 0.25 = 63.75 with nothing beneath it; blue is what is left of the background, 200
  // * 0.75 = 150.
  EXPECT_NEAR(p.r, 64, 1);
  EXPECT_NEAR(p.b, 150, 1);
}

// `expected` is compared within 1 on each channel, alpha included.
struct BlendCase {
  std::string name;
  Color colour;
  std::vector<std::uint8_t> texel;  // a 1 x 1 sprite; none: a flat colour
  float groupAlpha;
  Color32 expected;  // over kUnder
};
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class UIDrawBlendTest : public UIDrawTest, public ::testing::WithParamInterface<BlendCase> {};

// Four different bytes, so that a mixed-up channel shows, and an alpha below 255, so that the
// blending of the target's alpha can be seen.
constexpr Color32 kUnder{10, 20, 30, 40};

// colour = sprite x tint, alpha = sprite alpha x tint alpha x group alpha,
// each byte src * a + dst * (1 - a), the target's alpha included.
TEST_P(UIDrawBlendTest, BlendsOverATranslucentTarget) {
  const BlendCase& c = GetParam();
  target.Fill(kUnder);
  GameObject* group = Place({0, 0, kWidth, kHeight});
  group->AddComponent<CanvasGroup>()->alpha = c.groupAlpha;
  Image* image = AddImage({0, 0, 4, 4}, c.colour, group);
  // With no texel the image gets no sprite and is drawn as a flat colour, so one test body covers
  // both ways of drawing.
  if (!c.texel.empty()) {
    auto sprite = std::make_shared<Sprite>();
    sprite->width = sprite->height = 1;
    sprite->rgba = c.texel;
    image->sprite = sprite;
  }
  ui::DrawCanvases(target);
  const Color32 p = target.GetPixel(1, 1);
  EXPECT_NEAR(p.r, c.expected.r, 1);
  EXPECT_NEAR(p.g, c.expected.g, 1);
  EXPECT_NEAR(p.b, c.expected.b, 1);
  EXPECT_NEAR(p.a, c.expected.a, 1);
  // This pixel lies inside the group's rectangle but outside the 4 x 4 image: a group changes its
  // children and paints nothing itself.
  EXPECT_EQ(target.GetPixel(5, 5), kUnder);
}

// In FlatQuarter red is 255 * 0.25 + 10 * 0.75 = 71. For the alpha channel the source counts as
// 255, so 255 * 0.25 + 40 * 0.75 = 94. SpriteTintedInAHalfGroup has alpha 128 / 255 * 0.5, about
// 0.25, and red 200 * 0.25 + 10 * 0.75 = 58. Values past the range are capped: an alpha of 2 acts
// as 1, and a tint of 3 on a texel byte of 100 gives 255, not 300.
INSTANTIATE_TEST_SUITE_P(
    Rules, UIDrawBlendTest,
    ::testing::Values(BlendCase{"FlatQuarter", {1, 0.5f, 0, 0.25f}, {}, 1, {71, 47, 23, 94}},
                      BlendCase{"FlatPastOpaque", {0.2f, 0.4f, 0.6f, 2}, {}, 1, {51, 102, 153, 255}},
                      BlendCase{"FlatClear", {1, 1, 1, 0}, {}, 1, kUnder},
                      BlendCase{"SpriteTintedInAHalfGroup", {1, 0.5f, 1, 1}, {200, 100, 50, 128}, 0.5f,
                                {58, 28, 35, 94}},
                      BlendCase{"SpriteTintPastWhiteSaturates", {3, 3, 1, 1}, {100, 200, 0, 255}, 1,
                                {255, 255, 0, 255}},
                      BlendCase{"SpriteUnderAClearTint", {1, 1, 1, 0}, {255, 255, 255, 255}, 1, kUnder},
                      BlendCase{"SpriteClearTexel", Color::white(), {255, 255, 255, 0}, 1, kUnder}),
    [](const auto& info) { return info.param.name; });

// `hide` is run on the finished tree just before drawing. `drawn` defaults to false, so a case
// that expects an image has to say so.
struct HiddenCase {
  std::string name;
  std::function<void(GameObject* canvas, GameObject* parent, Image* image)> hide;
  bool drawn = false;
};
void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.name; }

class UIDrawHiddenTest : public UIDrawTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(UIDrawHiddenTest, ActiveAndEnabledFlagsGateDrawing) {
  GameObject* parent = Place({0, 0, kWidth, kHeight});
  Image* image = AddImage({0, 0, 10, 10}, {1, 0, 0, 1}, parent);
  // Moves the image's anchor to the parent's centre without moving the image: (48, 32) plus (-43,
  // -27) is (5, 5), the centre it already had, so it still covers pixels 0 to 9 each way.
  RT(image->gameObject())->anchoredPosition = {-kWidth / 2.0f + 5, -kHeight / 2.0f + 5};
  RT(image->gameObject())->anchorMin = RT(image->gameObject())->anchorMax = {0.5f, 0.5f};
  GetParam().hide(canvas, parent, image);
  ui::DrawCanvases(target);
  // The visible image is 10 x 10, hence 100 pixels. No frame runs between the change and the
  // drawing, so the flags must take effect at once.
  EXPECT_EQ(FindInk(target).count, GetParam().drawn ? 100 : 0);
}

// Visible changes nothing and expects the image; without it the suite would also pass if nothing
// were ever drawn.
INSTANTIATE_TEST_SUITE_P(
    Flags, UIDrawHiddenTest,
    ::testing::Values(HiddenCase{"InactiveObject", [](GameObject*, GameObject*, Image* i) { i->gameObject()->SetActive(false); }},
                      HiddenCase{"InactiveParent", [](GameObject*, GameObject* p, Image*) { p->SetActive(false); }},
                      HiddenCase{"DisabledImage", [](GameObject*, GameObject*, Image* i) { i->SetEnabled(false); }},
                      HiddenCase{"DisabledCanvas",
                                 [](GameObject* c, GameObject*, Image*) { c->GetComponent<Canvas>()->SetEnabled(false); }},
                      HiddenCase{"Visible", [](GameObject*, GameObject*, Image*) {}, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(UIDrawTest, LaterSiblingsAndChildrenDrawOnTop) {
  // The two squares overlap from 10 to 20 on both axes, so (15, 15) shows which sibling was drawn
  // last, while (5, 5) belongs to the first alone.
  AddImage({0, 0, 20, 20}, {1, 0, 0, 1});
  AddImage({10, 10, 20, 20}, {0, 1, 0, 1});
  GameObject* parent = AddImage({40, 0, 20, 20}, {0, 1, 0, 1})->gameObject();
  Image* child = AddImage({0, 0, 10, 10}, {1, 0, 0, 1}, parent);
  // Centred on its parent, which spans x 40 to 60 and y 0 to 20, the child covers 45 to 55 by 5 to
  // 15. (50, 10) must show the child and (42, 2) the parent around it.
  RT(child->gameObject())->anchorMin = RT(child->gameObject())->anchorMax = {0.5f, 0.5f};
  RT(child->gameObject())->anchoredPosition = {0, 0};
  ui::DrawCanvases(target);
  EXPECT_EQ(target.GetPixel(5, 5), kRed);
  EXPECT_EQ(target.GetPixel(15, 15), kGreen);
  EXPECT_EQ(target.GetPixel(42, 2), kGreen);
  EXPECT_EQ(target.GetPixel(50, 10), kRed);
}

TEST_F(UIDrawTest, LaterCanvasDrawsOnTop) {
  AddImage({0, 0, 20, 20}, {1, 0, 0, 1});
  // Both canvases hold the same rectangle, so the colour at (5, 5) depends on canvas order alone;
  // the one created second wins.
  GameObject* second = GameObject::CreateUI("Canvas 2");
  second->AddComponent<Canvas>();
  AddImage({0, 0, 20, 20}, {0, 1, 0, 1}, second);
  ui::DrawCanvases(target);
  EXPECT_EQ(target.GetPixel(5, 5), kGreen);
}

TEST_F(UIDrawTest, SpritePixelsFillTheQuadTopRowFirst) {
  auto sprite = std::make_shared<Sprite>();
  sprite->width = 2;
  sprite->height = 2;
  // Top row red, green; bottom row blue, white.
  sprite->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  Image* image = AddImage({10, 10, 20, 20}, Color::white());
  image->sprite = sprite;
  ui::DrawCanvases(target);
  // Each texel covers 10 pixels and the samples sit in the outer half texel, where nothing is
  // interpolated, so the colours are exact. Row 28 is near the top of the quad because y runs
  // upwards, and it shows the first row stored.
  EXPECT_EQ(target.GetPixel(11, 28), kRed);
  EXPECT_EQ(target.GetPixel(28, 28), kGreen);
  EXPECT_EQ(target.GetPixel(11, 11), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(target.GetPixel(28, 11), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(target.GetPixel(9, 9), kBlack);
}

TEST_F(UIDrawTest, SpriteIsTintedByColour) {
  auto sprite = std::make_shared<Sprite>();
  sprite->width = sprite->height = 1;
  sprite->rgba = {255, 255, 255, 255};
  Image* image = AddImage({0, 0, 4, 4}, {0, 1, 0, 1});
  image->sprite = sprite;
  ui::DrawCanvases(target);
  EXPECT_EQ(target.GetPixel(2, 2), kGreen);
}

// `alongV` picks the sprite axis on which the two texels lie; the turn is about the image's
// centre.
struct RampCase {
  std::string name;
  bool alongV;  // else along u
  float zDegrees;
};
void PrintTo(const RampCase& c, std::ostream* os) { *os << c.name; }

class UIDrawRampTest : public UIDrawTest, public ::testing::WithParamInterface<RampCase> {};

// A black and a white texel stretched over 20 pixels, upright or turned: flat
// for the outer half texel at each end, interpolated between the texel
// centres.
TEST_P(UIDrawRampTest, SpriteSamplesBetweenTexelCentres) {
  const RampCase& c = GetParam();
  const std::vector<std::uint8_t> blackThenWhite = {0, 0, 0, 255, 255, 255, 255, 255};
  const std::vector<std::uint8_t> whiteThenBlack = {255, 255, 255, 255, 0, 0, 0, 255};
  auto sprite = std::make_shared<Sprite>();
  sprite->width = c.alongV ? 1 : 2;
  sprite->height = c.alongV ? 2 : 1;
  // Rows are stored from the top, so up v the ramp runs from the second texel.
  sprite->rgba = c.alongV ? whiteThenBlack : blackThenWhite;
  // The long side is 20 pixels along the ramp, 10 per texel, and the short side is 4.
  Image* image = AddImage(c.alongV ? Rect{30, 20, 4, 20} : Rect{20, 28, 20, 4}, Color::white());
  image->sprite = sprite;
  image->transform()->SetLocalEulerAngles({0, 0, c.zDegrees});
  ui::DrawCanvases(target);
  // Corners: bottom-left, top-left, top-right, bottom-right; u runs to the
  // right of the sprite, v up it.
  const std::array<Vector3, 4> corners = RT(image->gameObject())->GetWorldCorners();
  // Working from the drawn corners lets one sampling loop serve upright and turned images: `along`
  // follows the ramp and `across` its short side, wherever they point on the screen.
  const Vector2 origin = corners[0].xy();
  const Vector2 along = (c.alongV ? corners[1] : corners[3]).xy() - origin;
  const Vector2 across = (c.alongV ? corners[3] : corners[1]).xy() - origin;
  // Pairs of a pixel's offset along the ramp and its expected grey. The texel centres lie at 5 and
  // 15 pixels, so offset 5, with its centre at 5.5, is (5.5 - 5) / 10 = 0.05 of the way and gives
  // 13; offset 9 is 0.45 of the way and gives 115. Before 5 and past 15 the ends stay flat.
  for (auto [offset, expected] :
       {std::pair{0, 0}, {4, 0}, {5, 13}, {9, 115}, {10, 140}, {14, 242}, {15, 255}, {19, 255}}) {
    // The centre of the pixel at `offset`, in the second of the four rows across, which keeps
    // clear of the quad's long edges.
    const Vector2 centre = origin + along * ((offset + 0.5f) / 20) + across * (1.5f / 4);
    // Subtracting 0.5 turns a centre into a pixel index, and rounding absorbs the small errors of
    // a turned corner: 29.9999 becomes 30 where truncation would give 29.
    const Color32 p = target.GetPixel(static_cast<int>(std::lround(centre.x - 0.5f)),
                                      static_cast<int>(std::lround(centre.y - 0.5f)));
    EXPECT_NEAR(p.r, expected, 1) << "offset " << offset;
    EXPECT_EQ(p.a, 255);
  }
}

// Quarter turns about these centres keep the quad's edges on whole pixels, so the sampled points
// are still pixel centres and the same greys hold.
INSTANTIATE_TEST_SUITE_P(Axes, UIDrawRampTest,
                         ::testing::Values(RampCase{"AlongU", false, 0}, RampCase{"AlongV", true, 0},
                                           RampCase{"AlongUTurned", false, 90}, RampCase{"AlongVTurned", true, -90}),
                         [](const auto& info) { return info.param.name; });

TEST_F(UIDrawTest, PixelsOffTheScreenAreNotTouched) {
  // The texture is 16 pixels larger each way than the screen, so clipping to the screen can be
  // told apart from clipping to the texture.
  Texture2D wide(kWidth + 16, kHeight + 16);
  wide.Fill(kBlack);
  // Spans x 86 to 126 and y 54 to 94, past both the screen and the texture. The drawing must stop
  // at column 95 and row 63 even though the texture goes on.
  AddImage({kWidth - 10, kHeight - 10, 40, 40}, {1, 0, 0, 1});
  AddImage({-20, -20, 25, 25}, {1, 0, 0, 1});
  ui::DrawCanvases(wide);
  EXPECT_EQ(wide.GetPixel(kWidth - 1, kHeight - 1), kRed);
  EXPECT_EQ(wide.GetPixel(0, 0), kRed);
  EXPECT_EQ(wide.GetPixel(kWidth, kHeight - 1), kBlack);
  EXPECT_EQ(wide.GetPixel(kWidth - 1, kHeight), kBlack);
}

TEST_F(UIDrawTest, TextDrawsInsideItsRectOnly) {
  if (!Font::Default()->loaded()) GTEST_SKIP() << "no CJK font";
  AddText({24, 8, 48, 48}, "山", 32)->color = Color::white();
  ui::DrawCanvases(target);
  const Ink ink = FindInk(target);
  // Stops here when there is too little ink, since the bounds checked below say nothing about an
  // empty picture.
  ASSERT_GT(ink.count, 20);
  EXPECT_GE(ink.xMin, 24);
  EXPECT_LT(ink.xMax, 72);
  EXPECT_GE(ink.yMin, 8);
  EXPECT_LT(ink.yMax, 56);
  // Full coverage in the stroke's middle gives the colour as given.
  bool white = false;
  // Needs one pixel of exact white, so text that is drawn but too faint at its densest fails here.
  for (const Color32& p : target.pixels()) white = white || p == Color32{255, 255, 255, 255};
  EXPECT_TRUE(white);
}

// Full coverage in the stroke's middle gives the colour at the tint's alpha
// times the group's.
TEST_F(UIDrawTest, FadedTextPeaksAtItsColourTimesBothAlphas) {
  if (!Font::Default()->loaded()) GTEST_SKIP() << "no CJK font";
  GameObject* group = Place({0, 0, kWidth, kHeight});
  group->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Text* label = Place({24, 8, 48, 48}, group)->AddComponent<Text>();
  label->text = "山";
  label->fontSize = 32;
  label->alignment = TextAnchor::MiddleCenter;
  label->color = {1, 0, 0, 0.5f};
  ui::DrawCanvases(target);
  // Edge pixels are partly covered and come out darker, so the brightest red stands for full
  // coverage: 255 * 0.5 * 0.5, about 64. Blending such a pixel twice would show as about 112.
  int peak = 0;
  for (const Color32& p : target.pixels()) {
    peak = std::max(peak, static_cast<int>(p.r));
    ASSERT_EQ(p.g, 0);
    ASSERT_EQ(p.a, 255);
  }
  EXPECT_NEAR(peak, 64, 1);
}

class UIDrawScriptTest : public UIDrawTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UIDrawScriptTest, StringDraws) {
  if (!Font::Default()->loaded()) GTEST_SKIP() << "no CJK font";
  AddText({0, 0, kWidth, kHeight}, GetParam(), 20);
  ui::DrawCanvases(target);
  EXPECT_GT(FindInk(target).count, 20);
}

// There is no name function, so GoogleTest numbers these cases; the strings hold characters that a
// test name may not contain.
INSTANTIATE_TEST_SUITE_P(Scripts, UIDrawScriptTest, ::testing::Values("玉山主峰", "Mount Jade"));

TEST_F(UIDrawTest, GlyphsSitWhereTheLayoutPutsThem) {
  if (!Font::Default()->loaded()) GTEST_SKIP() << "no CJK font";
  Text* label = AddText({0, 0, kWidth, kHeight}, "一", 20);
  label->alignment = TextAnchor::LowerLeft;
  ui::DrawCanvases(target);
  // at() throws when the layout is empty, which fails the test instead of reading past the end.
  const PlacedGlyph glyph = label->LayoutGlyphs().at(0);
  // The layout counts from the centre of the label's rectangle. That rectangle covers the screen,
  // so adding half the screen's size gives pixel coordinates.
  const Vector2 origin = glyph.origin + Vector2{kWidth / 2.0f, kHeight / 2.0f};
  const Ink ink = FindInk(target);
  ASSERT_GT(ink.count, 0);
  // One pixel of slack at either side leaves room for the soft edges of the glyph.
  EXPECT_GE(ink.xMin, origin.x - 1);
  EXPECT_LE(ink.xMax, origin.x + glyph.advance + 1);
  EXPECT_GT(ink.yMin, origin.y) << "一 sits above its baseline";
  EXPECT_LT(ink.yMax, origin.y + glyph.size);
}

// A field's text longer than its box stays inside it: unfocused from its
// start, focused from its end, where the caret is.
TEST_F(UIDrawTest, AFieldsLongTextStaysInItsBoxAndTheCaretInView) {
  if (!Font::Default()->loaded()) GTEST_SKIP() << "no CJK font";
  constexpr Rect kBox{16, 16, 64, 32};
  constexpr int kCaretReach = 6;  // px from the box's right edge within which the caret's stroke stands
  for (const bool focused : {false, true}) {
    SCOPED_TRACE(focused ? "focused" : "not focused");
    GameObject* box = Place(kBox);
    InputField* field = box->AddComponent<InputField>();
    Text* text = AddText({0, 0, kBox.width, kBox.height}, "", 16);
    // The text was laid out at an offset of (0, 0) from its parent's lower-left corner, so once it
    // is under the box, keeping those local values makes it cover the box exactly, x 16 to 80 and
    // y 16 to 48.
    text->transform()->SetParent(box->transform(), false);
    text->alignment = TextAnchor::MiddleLeft;
    text->color = Color::white();
    field->textComponent = text;
    // Over thirty characters at size 16 are far wider than the 64 pixel box, so part of the text
    // has to be cut off in both rounds.
    field->SetTextWithoutNotify("24.336021234567890123456789012345");
    if (focused) field->ActivateInputField();
    ASSERT_EQ(field->isFocused(), focused);
    target.Fill(kBlack);
    ui::DrawCanvases(target);
    const Ink ink = FindInk(target);
    ASSERT_GT(ink.count, 20);
    EXPECT_GE(ink.xMin, kBox.x);
    EXPECT_LT(ink.xMax, kBox.x + kBox.width);
    if (focused) {
      // The box ends at x 80, so the rightmost ink must be at 74 or beyond.
      EXPECT_GE(ink.xMax, kBox.x + kBox.width - kCaretReach) << "the caret at the right edge";
    } else {
      EXPECT_LE(ink.xMin, kBox.x + 2) << "the text's start at the left edge";
    }
    // Hides this round's field, otherwise the unfocused text would be drawn again under the
    // focused one and spoil its bounds.
    box->SetActive(false);
  }
}

// `minWidth` bounds the longer side of the ink, whichever way it runs: at least that many pixels
// and at most half as many again.
struct InkCase {
  std::string name;
  std::string text;
  float scale;
  float zDegrees;
  bool tall;  // the ink is taller than wide
  float minWidth;
};
void PrintTo(const InkCase& c, std::ostream* os) { *os << c.name; }

class UIDrawInkTest : public UIDrawTest, public ::testing::WithParamInterface<InkCase> {};

// "一" is one flat stroke about 0.8 em wide at 10 px.
TEST_P(UIDrawInkTest, SizeScaleAndRotationShapeTheGlyph) {
  if (!Font::Default()->loaded()) GTEST_SKIP() << "no CJK font";
  const InkCase& c = GetParam();
  Text* label = AddText({16, 0, 64, 64}, c.text, 10);
  label->transform()->SetLocalScale({c.scale, c.scale, 1});
  label->transform()->SetLocalEulerAngles({0, 0, c.zDegrees});
  ui::DrawCanvases(target);
  const Ink ink = FindInk(target);
  ASSERT_GT(ink.count, 0);
  // A flat stroke is wider than tall until it is turned by 90 degrees, so comparing the two sides
  // shows whether the rotation reached the glyph.
  EXPECT_EQ(ink.height() > ink.width(), c.tall);
  EXPECT_GE(std::max(ink.width(), ink.height()), c.minWidth);
  EXPECT_LE(std::max(ink.width(), ink.height()), c.minWidth * 1.5f);
}

// A stroke of 0.8 em is about 8 pixels at size 10, within 7 to 10.5. Both a size tag of 30 and a
// scale of 3 make it about 24, within 21 to 31.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, UIDrawInkTest,
    ::testing::Values(InkCase{"Plain", "一", 1, 0, false, 7}, InkCase{"SizeTag", "<size=30>一</size>", 1, 0, false, 21},
                      InkCase{"Scaled", "一", 3, 0, false, 21}, InkCase{"Turned", "一", 3, 90, true, 21}),
    [](const auto& info) { return info.param.name; });

// ---- icons ----------------------------------------------------------------------

constexpr IconName kAllIcons[] = {IconName::Camera,   IconName::Location, IconName::Compass, IconName::Lock,
                                  IconName::Layers,   IconName::Info,     IconName::Back,    IconName::Settings,
                                  IconName::Spinner,  IconName::Warning,  IconName::Edit,    IconName::Pause,
                                  IconName::Play,     IconName::Height};

// Keeps the shape and drops the colours, one flag per pixel in the order of pixels(), so masks
// from targets of one size can be compared directly.
std::vector<bool> InkMask(const Texture2D& t) {
  std::vector<bool> mask;
  for (const Color32& p : t.pixels()) mask.push_back(p != kBlack);
  return mask;
}

TEST_F(UIDrawTest, EachIconDrawsItsOwnGlyphInsideItsRectAndCentred) {
  if (!Font::Icons()->loaded()) GTEST_SKIP() << "no icon font";
  const Rect box{24, 8, 48, 48};
  std::vector<std::vector<bool>> masks;
  for (IconName name : kAllIcons) {
    const int n = static_cast<int>(name);
    // Clears the previous icon's pixels, so that the bounds and the mask describe this icon alone.
    target.Fill(kBlack);
    Icon* icon = Place(box)->AddComponent<Icon>();
    icon->name = name;
    ui::DrawCanvases(target);
    const Ink ink = FindInk(target);
    ASSERT_GT(ink.count, 0) << n;
    EXPECT_GE(ink.xMin, 24) << n;
    EXPECT_LT(ink.xMax, 72) << n;
    EXPECT_GE(ink.yMin, 8) << n;
    EXPECT_LT(ink.yMax, 56) << n;
    // The em is the box's height; the glyphs take most of it.
    EXPECT_GE(std::max(ink.width(), ink.height()), 36) << n << " is sized by its box";
    // The + 1 turns the inclusive last column into an edge: ink from 24 to 71 gives (24 + 71 + 1)
    // / 2 = 48, the box's centre. The next line does the same upwards, around 32.
    EXPECT_NEAR((ink.xMin + ink.xMax + 1) / 2.0f, 48, 1.5f) << n;
    EXPECT_NEAR((ink.yMin + ink.yMax + 1) / 2.0f, 32, 1.5f) << n;
    // A solid rectangle would fill its whole bounds; a real glyph must leave at least a tenth of
    // them empty.
    EXPECT_LT(ink.count, ink.width() * ink.height() * 9 / 10) << n << " is a glyph, not a box";
    bool white = false;
    for (const Color32& p : target.pixels()) white = white || p == Color32{255, 255, 255, 255};
    EXPECT_TRUE(white) << n;
    masks.push_back(InkMask(target));
    // Without this the next icon would be drawn together with this one and its mask would hold
    // both shapes.
    Destroy(icon->gameObject());
  }
  // Compares all 91 pairs of the 14 icons, so two names that map to the same glyph fail with both
  // indices in the message.
  for (std::size_t i = 0; i < masks.size(); ++i) {
    for (std::size_t j = i + 1; j < masks.size(); ++j) EXPECT_NE(masks[i], masks[j]) << i << " and " << j;
  }
}

TEST_F(UIDrawTest, AnIconFollowsTheScaleAndTurnOfItsRect) {
  if (!Font::Icons()->loaded()) GTEST_SKIP() << "no icon font";
  // A parent without size at the screen's centre; its scale of 0.5 halves whatever is placed under
  // it.
  GameObject* parent = Place({48, 32, 0, 0});
  parent->transform()->SetLocalScale({0.5f, 0.5f, 1});
  GameObject* g = GameObject::CreateUI("Icon", parent);
  RT(g)->sizeDelta = {80, 80};  // 40 pixels on screen
  g->AddComponent<Icon>()->name = IconName::Camera;
  ui::DrawCanvases(target);
  const Ink flat = FindInk(target);
  ASSERT_GT(flat.count, 0);
  EXPECT_GT(flat.width(), flat.height()) << "a camera is wider than tall";
  EXPECT_NEAR(flat.width(), 40, 2);

  // Wipes the first drawing, otherwise the ink would be the union of the upright and the turned
  // camera and look as wide as tall.
  target.Fill(kBlack);
  g->transform()->SetLocalEulerAngles({0, 0, 90});
  ui::DrawCanvases(target);
  const Ink turned = FindInk(target);
  EXPECT_GT(turned.height(), turned.width());
  // A quarter turn swaps the sides, so the turned height is checked against the width measured
  // before, with a pixel allowed for different edge rounding.
  EXPECT_NEAR(turned.height(), flat.width(), 1);
  EXPECT_NEAR((turned.yMin + turned.yMax + 1) / 2.0f, 32, 1.5f);
}

TEST_F(UIDrawTest, AMissingIconFontIsReportedOnceAndDrawsNothing) {
  const auto font = std::make_shared<Font>("/nonexistent/icons.ttf", Font::kIconFamily, Font::kIconPackage);
  EXPECT_FALSE(font->loaded());
  Icon* icon = Place({24, 8, 48, 48})->AddComponent<Icon>();
  icon->font = font;
  // Drawn twice on purpose: together with the loaded() call above there are three uses of the
  // font, yet the log must hold a single error.
  ui::DrawCanvases(target);
  ui::DrawCanvases(target);
  EXPECT_EQ(FindInk(target).count, 0);
  const std::vector<std::string> errors = device.Lines(LogLevel::Error);
  // An ASSERT, because the next line reads errors[0]. It counts all error lines on the device, so
  // an unrelated error would fail it as well.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("fonts-font-awesome"), std::string::npos) << errors[0];
}

// ---- masks ----------------------------------------------------------------------

// A red image over the whole screen inside the masks that `build` makes
// under the canvas (it returns the image's parent); a pixel is drawn exactly
// when `kept` says its centre lies inside them.
class UIDrawMaskTest;
// The fixture takes this struct as its parameter while `build` takes the fixture, so the class is
// declared ahead and defined after it. `build` records each mask it makes in `masks`, and `kept`
// gets the same list back.
struct MaskCase {
  std::string name;
  std::function<GameObject*(UIDrawMaskTest& t, std::vector<RectTransform*>& masks)> build;
  std::function<bool(Vector2 centre, const std::vector<RectTransform*>& masks)> kept;
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class UIDrawMaskTest : public UIDrawTest, public ::testing::WithParamInterface<MaskCase> {
 public:
  using UIDrawTest::Place;
  using UIDrawTest::RT;
  // Adds the mask to `masks` in creation order, so that a case can judge pixels by the real
  // rectangles; a mask made by other means would be missing from that list.
  GameObject* Mask(const Rect& screen, std::vector<RectTransform*>& masks, GameObject* parent = nullptr) {
    GameObject* g = Place(screen, parent);
    g->AddComponent<RectMask2D>();
    masks.push_back(RT(g));
    return g;
  }
};

// Asks each mask's own rectangle, which also works when it is turned and plain comparisons of x
// and y would not do. An empty list keeps every point.
bool InsideAll(Vector2 centre, const std::vector<RectTransform*>& masks) {
  return std::all_of(masks.begin(), masks.end(), [&](RectTransform* m) { return m->ContainsScreenPoint(centre); });
}

TEST_P(UIDrawMaskTest, OnlyWhatLiesInsideEveryMaskIsDrawn) {
  std::vector<RectTransform*> masks;
  GameObject* holder = GetParam().build(*this, masks);
  // The image covers the screen wherever its parent stands.
  Image* image = GameObject::CreateUI("Image", holder)->AddComponent<Image>();
  image->color = {1, 0, 0, 1};
  // At 384 x 256 the image reaches far past the screen from any of the parents used here, so a
  // black pixel can be blamed on a mask and not on the image's edge.
  RT(image->gameObject())->sizeDelta = {4 * kWidth, 4 * kHeight};
  ui::DrawCanvases(target);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool kept = GetParam().kept({x + 0.5f, y + 0.5f}, masks);
      ASSERT_EQ(target.GetPixel(x, y), kept ? kRed : kBlack) << x << "," << y;
    }
  }
}

// OffTheGrid shows the rule of centres: column 20 (centre 20.5) is past the edge at 20.4 and kept,
// column 60 (60.5) is past 60.4 and dropped, row 9 (9.5) is below 9.6 and dropped. EmptyMask has
// no height, so it hides everything, unlike DisabledMask, which hides nothing.
INSTANTIATE_TEST_SUITE_P(
    Masks, UIDrawMaskTest,
    ::testing::Values(
        MaskCase{"OneMask", [](UIDrawMaskTest& t, auto& m) { return t.Mask({20, 10, 40, 30}, m); },
                 [](Vector2 c, const auto&) { return c.x >= 20 && c.x < 60 && c.y >= 10 && c.y < 40; }},
        // Off pixel edges, a pixel is kept by its centre.
        MaskCase{"OffTheGrid",
                 [](UIDrawMaskTest& t, auto& m) { return t.Mask({20.4f, 9.6f, 40, 30.2f}, m); },
                 [](Vector2 c, const auto&) { return c.x >= 20.4f && c.x < 60.4f && c.y >= 9.6f && c.y < 39.8f; }},
        MaskCase{"NestedMasksOverlap",
                 [](UIDrawMaskTest& mt, auto& m) {
                   GameObject* outer = mt.Mask({20, 10, 40, 30}, m);
                   // Sits exactly on the outer mask, x 20 to 60 and y 10 to 40. The outer mask
                   // must still apply through this unmasked level, which leaves the overlap x 40
                   // to 60 and y 30 to 40.
                   GameObject* between = mt.Place({0, 0, 40, 30}, outer);  // no mask of its own
                   return mt.Mask({20, 20, 30, 20}, m, between);           // (40, 30) to (70, 50) on the screen
                 },
                 [](Vector2 c, const auto&) { return c.x >= 40 && c.x < 60 && c.y >= 30 && c.y < 40; }},
        MaskCase{"TurnedMaskClipsToItsOwnShape",
                 [](UIDrawMaskTest& t, auto& m) {
                   GameObject* mask = t.Mask({28, 12, 40, 40}, m);
                   // Turned about its centre, (48, 32), the mask must clip along its slanted edges
                   // and not to an upright box around them.
                   mask->transform()->SetLocalEulerAngles({0, 0, 30});
                   return mask;
                 },
                 InsideAll},
        MaskCase{"TurnedPanel",
                 [](UIDrawMaskTest& mt, auto& m) {
                   GameObject* turn = mt.Place({48, 32, 0, 0});
                   turn->transform()->SetLocalEulerAngles({0, 0, 90});
                   GameObject* mask = mt.Mask({0, 0, 60, 20}, m, turn);
                   mt.RT(mask)->anchorMin = mt.RT(mask)->anchorMax = {0.5f, 0.5f};
                   // Place put the mask's centre at (30, 10) from the turned parent; this brings
                   // it back onto the turning point. The 60 x 20 mask then stands upright around
                   // (48, 32), covering x 38 to 58 and y 2 to 62.
                   mt.RT(mask)->anchoredPosition = {0, 0};
                   return mask;
                 },
                 [](Vector2 c, const auto&) { return c.x >= 38 && c.x < 58 && c.y >= 2 && c.y < 62; }},
        MaskCase{"DisabledMask",
                 [](UIDrawMaskTest& t, auto& m) {
                   GameObject* mask = t.Mask({20, 10, 40, 30}, m);
                   // The rectangle stays in `masks`, but a disabled mask must not clip, so `kept`
                   // accepts every pixel.
                   mask->GetComponent<RectMask2D>()->SetEnabled(false);
                   return mask;
                 },
                 [](Vector2, const auto&) { return true; }},
        MaskCase{"EmptyMask", [](UIDrawMaskTest& t, auto& m) { return t.Mask({20, 10, 40, 0}, m); },
                 [](Vector2, const auto&) { return false; }}),
    [](const auto& info) { return info.param.name; });

TEST_F(UIDrawTest, AMaskCutsTextAtItsEdge) {
  if (!Font::Default()->loaded()) GTEST_SKIP() << "no CJK font";
  // The mask ends at x 48, the middle of the text's box, where the glyph's central stroke stands.
  GameObject* mask = Place({24, 8, 24, 48});  // the left half of the text's box
  mask->AddComponent<RectMask2D>();
  Text* text = Place({0, 0, 48, 48}, mask)->AddComponent<Text>();  // (24, 8) to (72, 56) on the screen
  text->text = "山";
  text->fontSize = 32;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = Color::white();
  ui::DrawCanvases(target);
  const Ink ink = FindInk(target);
  ASSERT_GT(ink.count, 10);
  EXPECT_GE(ink.xMin, 24);
  // An exact match shows two things: nothing is drawn past the edge, and the ink reaches the last
  // column inside it.
  EXPECT_EQ(ink.xMax, 47) << "the glyph's middle stroke is cut at the mask's right edge";
}

}  // namespace
}  // namespace orolume::platform
