/*
 * Draws canvases into a small texture and checks the pixels. The fixture makes a 96 x 64 screen
 * and a black target of the same size, so a screen unit is one pixel and y = 0 is the bottom row.
 * Tests add images or labels through Place, which turns a wanted screen rectangle into anchors and
 * size, then call ui::DrawCanvases and read single pixels or the bounds from FindInk. Drawing adds
 * to what the target holds, so the black fill has to come first. Tests that need real glyphs are
 * skipped when the default font is not loaded.
 */
#include "platform/ui_draw.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/engine.h"
#include "platform/rect.h"
#include "platform/ui.h"
#include "platform/ui_text.h"

namespace orolume::platform {
namespace {

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};

// The bounds of the pixels that differ from black; empty when none do.
struct Ink {
  // The minima start above and the maxima below any pixel index, so the first pixel found sets all
  // four.
  int xMin = 1 << 30, yMin = 1 << 30, xMax = -1, yMax = -1;
  int count = 0;
  // The bounds include both end pixels, hence the + 1: columns 10 to 29 are 20 wide. The count
  // guards against the starting values when nothing was drawn.
  int width() const { return count ? xMax - xMin + 1 : 0; }
  int height() const { return count ? yMax - yMin + 1 : 0; }
};

Ink FindInk(const Texture2D& t) {
  Ink ink;
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) {
      // The whole colour is compared, alpha included, so this works only on a target filled with
      // opaque black.
      if (t.GetPixel(x, y) == kBlack) continue;
      ++ink.count;
      ink.xMin = std::min(ink.xMin, x), ink.xMax = std::max(ink.xMax, x);
      ink.yMin = std::min(ink.yMin, y), ink.yMax = std::max(ink.yMax, y);
    }
  }
  return ink;
}

class UIDrawTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 96;
  static constexpr int kHeight = 64;

  // The screen size is set before the canvas is made, and it must match the target for the pixel
  // checks to hold.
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
    // Both anchors are at the parent's lower left and the pivot is in the middle, so
    // anchoredPosition is simply the centre: {10, 8, 20, 12} gives (20, 14). Under a parent that
    // does not cover the screen, the rectangle counts from that parent's corner.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {screen.width, screen.height};
    rt->anchoredPosition = {screen.x + screen.width / 2, screen.y + screen.height / 2};
    return g;
  }
  Image* AddImage(const Rect& screen, Color color, GameObject* parent = nullptr) {
    Image* image = Place(screen, parent)->AddComponent<Image>();
    image->color = color;
    return image;
  }
  Text* AddText(const Rect& screen, std::string text, int fontSize) {
    Text* label = Place(screen)->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    // Centred on the pivot, so scaling or turning the label keeps its glyphs around the middle of
    // the rectangle.
    label->alignment = TextAnchor::MiddleCenter;
    return label;
  }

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
      // The far edges are left out: columns 10 to 29 and rows 8 to 19 are filled, 20 x 12 pixels
      // with no soft border.
      const bool inside = x >= 10 && x < 30 && y >= 8 && y < 20;
      ASSERT_EQ(target.GetPixel(x, y), inside ? kRed : kBlack) << x << "," << y;
    }
  }
}

TEST_F(UIDrawTest, RotatedImageCoversItsCentreButNotItsRectCorners) {
  Image* image = AddImage({38, 22, 20, 20}, {1, 0, 0, 1});
  image->transform()->SetLocalEulerAngles({0, 0, 45});
  ui::DrawCanvases(target);
  EXPECT_EQ(target.GetPixel(48, 32), kRed);
  // Half the diagonal is about 14.1, so the tip reaches y = 46 while the unturned top is at 42.
  EXPECT_EQ(target.GetPixel(48, 44), kRed) << "a diamond's top reaches past the unturned rect";
  // These are the outermost pixels of the unturned box, which ends at 57 and 41; the diamond's
  // sides pass well inside them.
  for (auto [x, y] : {std::pair{38, 22}, {57, 22}, {38, 41}, {57, 41}}) {
    EXPECT_EQ(target.GetPixel(x, y), kBlack) << x << "," << y;
  }
}

TEST_F(UIDrawTest, ScaledParentScalesTheQuad) {
  GameObject* parent = Place({0, 0, 0, 0});
  RT(parent)->anchoredPosition = {0, 0};
  // The parent has no size and its pivot is at the screen's corner, so scaling doubles distances
  // from (0, 0): the child's box from 5 to 15 becomes 10 to 30.
  parent->transform()->SetLocalScale({2, 2, 1});
  AddImage({5, 5, 10, 10}, {1, 0, 0, 1}, parent);
  ui::DrawCanvases(target);
  const Ink ink = FindInk(target);
  EXPECT_EQ(ink.xMin, 10);
  EXPECT_EQ(ink.yMin, 10);
  EXPECT_EQ(ink.width(), 20);
  EXPECT_EQ(ink.height(), 20);
}

struct GroupCase {
  std::string name;
  std::vector<float> alphas;  // outermost group first
  int expected;
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class UIDrawGroupTest : public UIDrawTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(UIDrawGroupTest, CanvasGroupAlphaFadesTheImage) {
  GameObject* parent = canvas;
  // Each group goes inside the one before and stretches over the whole screen, so the image's
  // rectangle below keeps its screen coordinates at any depth.
  for (float alpha : GetParam().alphas) {
    parent = Place({0, 0, kWidth, kHeight}, parent == canvas ? nullptr : parent);
    RT(parent)->anchorMin = {0, 0};
    RT(parent)->anchorMax = {1, 1};
    RT(parent)->sizeDelta = {0, 0};
    RT(parent)->anchoredPosition = {0, 0};
    parent->AddComponent<CanvasGroup>()->alpha = alpha;
  }
  AddImage({4, 4, 8, 8}, Color::white(), parent == canvas ? nullptr : parent);
  ui::DrawCanvases(target);
  const Color32 p = target.GetPixel(6, 6);
  EXPECT_NEAR(p.r, GetParam().expected, 1);
  EXPECT_NEAR(p.g, GetParam().expected, 1);
  // Fading changes how much of the image is mixed in; the target itself stays opaque.
  EXPECT_EQ(p.a, 255);
}

// White over black gives 255 times the product of the alphas: 127.5 for one half, 63.75 for a half
// of a half. The test allows a difference of 1 for rounding.
INSTANTIATE_TEST_SUITE_P(Alphas, UIDrawGroupTest,
                         ::testing::Values(GroupCase{"Half", {0.5f}, 128}, GroupCase{"HalfOfHalf", {0.5f, 0.5f}, 64},
                                           GroupCase{"Zero", {0.0f}, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(UIDrawTest, ImageColourAlphaBlendsOverTheTarget) {
  target.Fill({0, 0, 200, 255});
  AddImage({0, 0, 4, 4}, {1, 0, 0, 0.25f});
  ui::DrawCanvases(target);
  const Color32 p = target.GetPixel(1, 1);
  // Red is 0.25 * 255, about 64, and three quarters of the blue remain, 0.75 * 200 = 150.
  EXPECT_NEAR(p.r, 64, 1);
  EXPECT_NEAR(p.b, 150, 1);
}

struct HiddenCase {
  std::string name;
  // Runs once the objects are in place and before drawing, and switches off one flag at one level
  // of the tree.
  std::function<void(GameObject* canvas, GameObject* parent, Image* image)> hide;
  bool drawn = false;
};
void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.name; }

class UIDrawHiddenTest : public UIDrawTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(UIDrawHiddenTest, ActiveAndEnabledFlagsGateDrawing) {
  GameObject* parent = Place({0, 0, kWidth, kHeight});
  Image* image = AddImage({0, 0, 10, 10}, {1, 0, 0, 1}, parent);
  // Anchored to the parent's centre at (48, 32), an offset of (-43, -27) puts the image's centre
  // at (5, 5), so it covers 0 to 10 both ways.
  RT(image->gameObject())->anchoredPosition = {-kWidth / 2.0f + 5, -kHeight / 2.0f + 5};
  RT(image->gameObject())->anchorMin = RT(image->gameObject())->anchorMax = {0.5f, 0.5f};
  GetParam().hide(canvas, parent, image);
  ui::DrawCanvases(target);
  // The Visible case changes nothing and must give all 10 x 10 pixels; it shows that the zero in
  // the other cases comes from the flag and not from a misplaced image.
  EXPECT_EQ(FindInk(target).count, GetParam().drawn ? 100 : 0);
}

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
  AddImage({0, 0, 20, 20}, {1, 0, 0, 1});
  AddImage({10, 10, 20, 20}, {0, 1, 0, 1});
  GameObject* parent = AddImage({40, 0, 20, 20}, {0, 1, 0, 1})->gameObject();
  Image* child = AddImage({0, 0, 10, 10}, {1, 0, 0, 1}, parent);
  // Centred in its parent, the child covers x 45 to 55 and y 5 to 15, so (42, 2) shows the parent
  // alone and (50, 10) the child over it.
  RT(child->gameObject())->anchorMin = RT(child->gameObject())->anchorMax = {0.5f, 0.5f};
  RT(child->gameObject())->anchoredPosition = {0, 0};
  ui::DrawCanvases(target);
  EXPECT_EQ(target.GetPixel(5, 5), kRed);
  // Both squares cover this pixel, and the one added later wins.
  EXPECT_EQ(target.GetPixel(15, 15), kGreen);
  EXPECT_EQ(target.GetPixel(42, 2), kGreen);
  EXPECT_EQ(target.GetPixel(50, 10), kRed);
}

TEST_F(UIDrawTest, LaterCanvasDrawsOnTop) {
  AddImage({0, 0, 20, 20}, {1, 0, 0, 1});
  // Made without a parent, so it is a second root that also covers the screen, and the same
  // rectangle falls on the same pixels.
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
  // Sprite rows run from the top while target rows run from the bottom, so the first texel shows
  // at high y. Each texel covers 10 x 10 pixels, and the points lie near the outer corners so that
  // the result does not hang on how texels meet in the middle.
  EXPECT_EQ(target.GetPixel(11, 28), kRed);
  EXPECT_EQ(target.GetPixel(28, 28), kGreen);
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(target.GetPixel(11, 11), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(target.GetPixel(28, 11), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(target.GetPixel(9, 9), kBlack);
}

TEST_F(UIDrawTest, SpriteIsTintedByColour) {
  auto sprite = std::make_shared<Sprite>();
  sprite->width = sprite->height = 1;
  sprite->rgba = {255, 255, 255, 255};
  Image* image = AddImage({0, 0, 4, 4}, {0, 1, 0, 1});
  // A white texel times the image's colour gives that colour, so green is expected in place of
  // white.
  image->sprite = sprite;
  ui::DrawCanvases(target);
  EXPECT_EQ(target.GetPixel(2, 2), kGreen);
}

TEST_F(UIDrawTest, PixelsOffTheScreenAreNotTouched) {
  // The texture is 16 pixels larger than the screen each way, so stopping at the screen's edge can
  // be told apart from stopping at the texture's.
  Texture2D wide(kWidth + 16, kHeight + 16);
  wide.Fill(kBlack);
  // This box runs from 86 to 126 across, past both the screen's 96 and the texture's 112; the next
  // one starts at negative coordinates and ends at 5.
  AddImage({kWidth - 10, kHeight - 10, 40, 40}, {1, 0, 0, 1});
  AddImage({-20, -20, 25, 25}, {1, 0, 0, 1});
  ui::DrawCanvases(wide);
  EXPECT_EQ(wide.GetPixel(kWidth - 1, kHeight - 1), kRed);
  EXPECT_EQ(wide.GetPixel(0, 0), kRed);
  // Inside both the texture and the image but one column past the screen, so it must stay black.
  EXPECT_EQ(wide.GetPixel(kWidth, kHeight - 1), kBlack);
  EXPECT_EQ(wide.GetPixel(kWidth - 1, kHeight), kBlack);
}

TEST_F(UIDrawTest, TextDrawsInsideItsRectOnly) {
  if (!Font::Default()->loaded()) GTEST_SKIP() << "no CJK font";
  AddText({24, 8, 48, 48}, "山", 32)->color = Color::white();
  ui::DrawCanvases(target);
  const Ink ink = FindInk(target);
  // Stops here when hardly anything was drawn, since the bounds would then prove little.
  ASSERT_GT(ink.count, 20);
  EXPECT_GE(ink.xMin, 24);
  EXPECT_LT(ink.xMax, 72);
  EXPECT_GE(ink.yMin, 8);
  EXPECT_LT(ink.yMax, 56);
  // Full coverage in the stroke's middle gives the colour as given.
  bool white = false;
  // Pixels on a glyph's edge are only partly covered and so darker, which is why one fully white
  // pixel anywhere is enough.
  for (const Color32& p : target.pixels()) white = white || p == Color32{255, 255, 255, 255};
  EXPECT_TRUE(white);
}

class UIDrawScriptTest : public UIDrawTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UIDrawScriptTest, StringDraws) {
  if (!Font::Default()->loaded()) GTEST_SKIP() << "no CJK font";
  // The label keeps the colour it was created with, which has to stand out against black for any
  // ink to be found.
  AddText({0, 0, kWidth, kHeight}, GetParam(), 20);
  ui::DrawCanvases(target);
  EXPECT_GT(FindInk(target).count, 20);
}

// No name function is given because the strings hold spaces or other characters that test names do
// not allow; the cases are numbered instead.
INSTANTIATE_TEST_SUITE_P(Scripts, UIDrawScriptTest, ::testing::Values("玉山主峰", "Mount Jade"));

TEST_F(UIDrawTest, GlyphsSitWhereTheLayoutPutsThem) {
  if (!Font::Default()->loaded()) GTEST_SKIP() << "no CJK font";
  Text* label = AddText({0, 0, kWidth, kHeight}, "一", 20);
  label->alignment = TextAnchor::LowerLeft;
  ui::DrawCanvases(target);
  const PlacedGlyph glyph = label->LayoutGlyphs().at(0);
  // Glyph origins are relative to the pivot, which is the middle of the screen for a label that
  // covers it, so half the screen is added to get pixels.
  const Vector2 origin = glyph.origin + Vector2{kWidth / 2.0f, kHeight / 2.0f};
  const Ink ink = FindInk(target);
  ASSERT_GT(ink.count, 0);
  // One pixel of slack on each side allows for soft edges and rounding to whole pixels.
  EXPECT_GE(ink.xMin, origin.x - 1);
  EXPECT_LE(ink.xMax, origin.x + glyph.advance + 1);
  EXPECT_GT(ink.yMin, origin.y) << "一 sits above its baseline";
  EXPECT_LT(ink.yMax, origin.y + glyph.size);
}

struct InkCase {
  std::string name;
  std::string text;
  float scale;
  float zDegrees;
  bool tall;  // the ink is taller than wide
  // Compared with the longer side of the ink, so for a turned glyph it bounds the height. The test
  // also takes one and a half times this value as the upper limit.
  float minWidth;
};
void PrintTo(const InkCase& c, std::ostream* os) { *os << c.name; }

class UIDrawInkTest : public UIDrawTest, public ::testing::WithParamInterface<InkCase> {};

// "一" is one flat stroke about 0.8 em wide at 10 px.
TEST_P(UIDrawInkTest, SizeScaleAndRotationShapeTheGlyph) {
  if (!Font::Default()->loaded()) GTEST_SKIP() << "no CJK font";
  const InkCase& c = GetParam();
  Text* label = AddText({16, 0, 64, 64}, c.text, 10);
  // Scale and rotation act about the label's centre at (48, 32), so the enlarged glyph stays on
  // the screen.
  label->transform()->SetLocalScale({c.scale, c.scale, 1});
  label->transform()->SetLocalEulerAngles({0, 0, c.zDegrees});
  ui::DrawCanvases(target);
  const Ink ink = FindInk(target);
  ASSERT_GT(ink.count, 0);
  EXPECT_EQ(ink.height() > ink.width(), c.tall);
  EXPECT_GE(std::max(ink.width(), ink.height()), c.minWidth);
  EXPECT_LE(std::max(ink.width(), ink.height()), c.minWidth * 1.5f);
}

// A stroke of about 8 pixels at size 10 falls within 7 to 10.5. A size tag of 30 and a scale of 3
// must both bring it to about 24, within 21 to 31.5, and a quarter turn swaps width and height
// without changing the length.
INSTANTIATE_TEST_SUITE_P(
    Shapes, UIDrawInkTest,
    ::testing::Values(InkCase{"Plain", "一", 1, 0, false, 7}, InkCase{"SizeTag", "<size=30>一</size>", 1, 0, false, 21},
                      InkCase{"Scaled", "一", 3, 0, false, 21}, InkCase{"Turned", "一", 3, 90, true, 21}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orolume::platform
