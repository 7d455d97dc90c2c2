/*
 * Checks how text is measured and how its glyphs are placed, through a Text label on an 800 by 600
 * canvas and through the free layout functions. Most expected numbers rest on the label's font
 * size of 20, at which an ideograph is 20 wide. The Width and Height helpers store their argument
 * in the shared label, so a bare preferredWidth() or preferredHeight() afterwards measures the
 * text set last. The final test uses a font whose file does not exist, to pin the fallback
 * advances.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace orolume::platform {
namespace {

constexpr float kTolerance = 1e-3f;

class UITextTest : public ::testing::Test {
 protected:
  UITextTest() {
    device.screen.width = 800;
    device.screen.height = 600;
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    label = GameObject::CreateUI("Label", canvas)->AddComponent<Text>();
    label->fontSize = 20;
  }
  float Width(const std::string& text) {
    label->text = text;
    return label->preferredWidth();
  }
  float Height(const std::string& text) {
    label->text = text;
    return label->preferredHeight();
  }

  // Declared before the engine, which holds on to it by reference, so that it is destroyed after
  // the engine.
  device::Device device;
  Engine engine{device};
  Text* label = nullptr;
  Font& font = *Font::Default();
};

TEST_F(UITextTest, TheDefaultFontIsTheTraditionalChineseFace) {
  ASSERT_TRUE(font.loaded()) << "install fonts-noto-cjk";
  EXPECT_EQ(font.familyName(), "Noto Sans CJK TC");
  EXPECT_EQ(Font::Default().get(), &font) << "loaded once and shared";
}

TEST_F(UITextTest, ChineseMeasuresByFullWidthGlyphs) {
  const float one = Width("山");
  EXPECT_NEAR(one, 20, kTolerance) << "an ideograph is one em wide";
  EXPECT_FLOAT_EQ(Width("山山"), 2 * one);
  EXPECT_FLOAT_EQ(Width("玉山主峰"), 4 * one);
  EXPECT_GT(Height("山"), 20) << "a line is taller than the em, with its ascent and descent";
}

TEST_F(UITextTest, LatinMeasuresByProportionalAdvances) {
  const float narrow = Width("iiii");
  const float wide = Width("WWWW");
  EXPECT_GT(narrow, 0);
  EXPECT_LT(narrow, wide);
  EXPECT_LT(wide, 4 * 20);
  EXPECT_LT(Width("A"), Width("山")) << "Latin letters are narrower than ideographs";
  // The trailing space of "3952 m " counts towards the width, otherwise the two parts would fall
  // short of the whole.
  EXPECT_NEAR(Width("3952 m 山"), Width("3952 m ") + Width("山"), kTolerance) << "mixed scripts add up";
}

TEST_F(UITextTest, SizeTagsChangeTheMeasureAndNest) {
  const float base = Width("山");
  EXPECT_NEAR(Width("<size=30>山</size>"), 30, kTolerance);
  EXPECT_NEAR(Width("<size=30>山</size>山"), 30 + base, kTolerance);
  // A closing tag goes back to the size around it, not straight to the label's own: the glyphs are
  // 10, 40, 10 and 20 wide, 80 in all.
  EXPECT_NEAR(Width("<size=10>山<size=40>山</size>山</size>山"), 10 + 40 + 10 + base, kTolerance);
  EXPECT_GT(Height("<size=40>山</size>"), Height("山"));
}

TEST_F(UITextTest, LineBreaksStackLines) {
  const float line = Height("山");
  EXPECT_FLOAT_EQ(Height("山\n山"), 2 * line);
  EXPECT_FLOAT_EQ(Height("山\n"), 2 * line) << "a trailing break opens an empty line";
  EXPECT_FLOAT_EQ(Width("山山\n山"), Width("山山")) << "the widest line wins";
  label->lineSpacing = 1.5f;
  // Spacing scales the step from one line to the next and leaves the first line alone: three lines
  // at 1.5 make 1 + 2 * 1.5 = 4 line heights.
  EXPECT_FLOAT_EQ(Height("山\n山\n山"), line + 2 * 1.5f * line);
  // Put back to 1, or the two mixed sizes below would not add up to their plain line heights.
  label->lineSpacing = 1;
  EXPECT_FLOAT_EQ(Height("<size=40>山</size>\n山"), font.LineHeight(40) + font.LineHeight(20))
      << "each line is as tall as its largest glyph";
}

// The lines a wrapped text falls into, as the glyphs are placed.
std::vector<std::u32string> WrappedLines(Font& font, const std::string& text, float width) {
  // A line starts wherever a glyph's y differs from the one before. The exact comparison relies on
  // the glyphs of a line sharing one y, and the check for an empty list covers a first glyph that
  // sits at the initial y of 0. A line without glyphs leaves no entry.
  std::vector<std::u32string> lines;
  float y = 0;
  for (const PlacedGlyph& g : LayoutText(font, text, 20, 1, TextAnchor::UpperLeft, Rect{0, 0, width, 400}, true)) {
    if (lines.empty() || g.origin.y != y) lines.emplace_back();
    y = g.origin.y;
    if (g.size > 1) lines.back() += g.codepoint;  // the 1 px spacers are not shown
  }
  return lines;
}

TEST_F(UITextTest, WrappingBreaksAtTheWidthWhereALineMayBreak) {
  const float cjk = Width("山");
  const float ab = Width("ab");
  // Widths are set between two possible breaks. At 2.5 ideographs, 50 px, two fit and a third
  // would need 60. In the punctuation case two ideographs fit in 40.01, but the comma would then
  // open the next line, so the second ideograph moves down with it. The added 0.01 keeps rounding
  // from pushing out a glyph that just fits.
  struct Case {
    const char* name;
    std::string text;
    float width;
    std::vector<std::u32string> lines;
  } cases[] = {
      {"CJK breaks anywhere", "山山山山山", 2.5f * cjk, {U"山山", U"山山", U"山"}},
      {"Latin at its spaces, which go", "ab cd ef", Width("ab cd") + 1, {U"ab cd", U"ef"}},
      {"closing punctuation stays on its line", "山山，山", 2 * cjk + 0.01f, {U"山", U"山，", U"山"}},
      {"a word too long is cut where it overflows", "abcdef", Width("abc") + 0.01f, {U"abc", U"def"}},
      {"a narrow spacer is a place to break", "山<size=1> </size>山<size=1> </size>山", 1.5f * cjk,
       {U"山", U"山", U"山"}},
      {"a break in the text starts a line still", "山\n山山", 5 * cjk, {U"山", U"山山"}},
      {"no width is one glyph a line", "山山", 0, {U"山", U"山"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrappedLines(font, c.text, c.width), c.lines) << c.name;
    // Measuring without a width does not wrap, so the zero case is measured at 1 px, which is
    // still too narrow for two glyphs on a line.
    EXPECT_EQ(MeasureText(font, c.text, 20, 1, std::max(c.width, 1.0f)).lines, static_cast<int>(c.lines.size()))
        << c.name;
  }
  const TextMeasure spaced = MeasureText(font, "ab cd", 20, 1, ab + 1);
  EXPECT_FLOAT_EQ(spaced.width, std::max(ab, Width("cd"))) << "the space at the wrap takes no width";
  EXPECT_EQ(MeasureText(font, "山山山山山", 20, 1).lines, 1) << "without a width nothing wraps";
}

// Spacers go between neighbours, so an empty or single-character text stays as it is and nothing
// trails the last character. A real space is a neighbour like the others and gets a spacer on both
// sides; "GPS2" stays whole, while a hyphen splits "a-b" into three pieces.
TEST(HairSpaced, SetsAHairSpaceBetweenCharactersAndKeepsLatinWordsWhole) {
  struct Case {
    std::string text;
    std::string spaced;
  } cases[] = {
      {"", ""},
      {"山", "山"},
      {"正在 GPS2 座標，", "正<size=1> </size>在<size=1> </size> <size=1> </size>GPS2<size=1> </size> <size=1> </size>座<size=1> "
                       "</size>標<size=1> </size>，"},
      {"a-b", "a<size=1> </size>-<size=1> </size>b"},
  };
  for (const Case& c : cases) EXPECT_EQ(HairSpaced(c.text), c.spaced) << c.text;
}

TEST_F(UITextTest, AWrappingTextIsAsTallAsItsLinesAtItsWidth) {
  auto* rt = static_cast<RectTransform*>(label->transform());
  const float cjk = Width("山");
  // 50 px wide, so five ideographs wrap as two, two and one once wrapping is on.
  rt->sizeDelta = {2.5f * cjk, 100};
  label->text = "山山山山山";
  const float line = font.LineHeight(20);
  EXPECT_FLOAT_EQ(label->preferredHeight(), line) << "not wrapping";
  label->wrap = true;
  EXPECT_FLOAT_EQ(label->preferredHeight(), 3 * line);
  EXPECT_FLOAT_EQ(label->preferredWidth(), 5 * cjk) << "it asks for its unwrapped width";
  // The text stays the same here, so a measure kept from the 50 px rectangle would still give
  // three lines.
  rt->sizeDelta = {10 * cjk, 100};
  EXPECT_FLOAT_EQ(label->preferredHeight(), line) << "a wider rectangle is measured anew";
}

TEST_F(UITextTest, EmptyTextMeasuresNothingAndChangesAreSeen) {
  EXPECT_EQ(Width(""), 0);
  EXPECT_EQ(Height(""), 0);
  const float before = Width("山");
  // No text is assigned between the two measures; the font size alone must make the old one stale.
  label->fontSize = 40;
  EXPECT_FLOAT_EQ(label->preferredWidth(), 2 * before) << "a new size is measured anew";
}

// In a 200 x 100 rect centred on the pivot: where the first glyph starts,
// and where the block's top is, as top + heightShare * the block's height.
struct Placement {
  // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
  std::string name;
  TextAnchor alignment;
  // The first line is 40 wide, so it starts at -100 on the left, at -20 when centred and at 100 -
  // 40 = 60 on the right.
  float left;
  float top;
  // 0 hangs the block from `top`, 0.5 centres it there and 1 stands it on `top`.
  float heightShare;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Placement; without it a failure would print the raw bytes.
void PrintTo(const Placement& p, std::ostream* os) { *os << p.name; }

class UITextPlacementTest : public UITextTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(UITextPlacementTest, GlyphsArePlacedByTheAlignment) {
  auto* rt = static_cast<RectTransform*>(label->transform());
  rt->sizeDelta = {200, 100};
  label->alignment = GetParam().alignment;
  // Three glyphs come of this, as the line break places none: 0 and 1 on the first line, 2 on the
  // second.
  label->text = "山山\n山";
  const float height = label->preferredHeight();
  const std::vector<PlacedGlyph> glyphs = label->LayoutGlyphs();
  ASSERT_EQ(glyphs.size(), 3u);
  const float top = GetParam().top + GetParam().heightShare * height;
  EXPECT_NEAR(glyphs[0].origin.x, GetParam().left, kTolerance);
  EXPECT_NEAR(glyphs[1].origin.x, GetParam().left + 20, kTolerance);
  // y grows upwards and a glyph's origin is on its baseline, one ascent below the top of the
  // block.
  EXPECT_NEAR(glyphs[0].origin.y, top - font.Ascent(20), kTolerance);
  EXPECT_NEAR(glyphs[2].origin.y, glyphs[0].origin.y - font.LineHeight(20), kTolerance);
  EXPECT_EQ(glyphs[2].codepoint, U'山');
  EXPECT_EQ(glyphs[2].size, 20);
}

INSTANTIATE_TEST_SUITE_P(Cases, UITextPlacementTest,
                         ::testing::Values(Placement{"UpperLeft", TextAnchor::UpperLeft, -100, 50, 0},
                                           Placement{"MiddleCenter", TextAnchor::MiddleCenter, -20, 0, 0.5f},
                                           Placement{"LowerRight", TextAnchor::LowerRight, 60, -50, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(UITextTest, WithoutTheFontFileTextIsMeasuredWithFixedAdvances) {
  Font missing("/nonexistent/NoSuchFont.ttc", Font::kDefaultFamily);
  EXPECT_FALSE(missing.loaded());
  const std::vector<std::string> errors = device.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/nonexistent/NoSuchFont.ttc"), std::string::npos);

  struct Case {
    std::string text;
    float width;
  };
  // At size 10 a fallback advance is 6 for Latin and 10 for CJK. "<size=x>" and "a</size>" are
  // eight characters each when read as plain text, hence 48.
  const std::vector<Case> cases = {
      {"Ab", 12},                     // 0.6 em each
      {"山a", 16},                    // 1 em for CJK
      {"<size=20>a</size>a", 18},     // sizes still apply
      {"<size=x>", 48},               // a tag that does not parse is text
      {"a</size>", 48},               // so is a close without an open
      {"\xff", 6},                    // a bad byte is one replacement character
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(MeasureText(missing, c.text, 10, 1).width, c.width, kTolerance) << c.text;
  }
  EXPECT_EQ(LayoutText(missing, "\xff", 10, 1, TextAnchor::UpperLeft, {}).front().codepoint, char32_t{0xFFFD});
}

}  // namespace
}  // namespace orolume::platform
