/*
 * Turns a string with size tags into measured lines and placed glyphs, using FreeType's unscaled
 * design metrics or fixed ones when no face could be opened. Parse flattens the tags into one size
 * per character, BreakLines cuts that into measured lines, and Height stacks them. MeasureText and
 * LayoutText both run this same path, so the size a layout asks for matches where the glyphs land.
 * Font holds the face and caches glyph indices and advances. Text adds a cache of its last
 * measures on top, keyed by the inputs they were taken of.
 */
#include "platform/ui/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace orolume::platform {
namespace {

// Stand-in metrics for when the font file is missing, in em.
constexpr float kFallbackLatinAdvance = 0.6f;
constexpr float kFallbackCjkAdvance = 1.0f;
// Ascent and line height together fix the descent: 1.2 - 0.9 leaves 0.3 em below the baseline.
constexpr float kFallbackAscent = 0.9f;
constexpr float kFallbackLineHeight = 1.2f;
// Longer size numbers are taken as text; no screen has room for them.
constexpr std::size_t kMaxSizeDigits = 4;
// A wrapping text in a rectangle of no width still breaks only where a
// glyph cannot fit at all, never between every glyph and the next forever.
constexpr float kNarrowest = 1;

// Decides two things: the fallback advance in Font::Advance and where BreakBefore may wrap. A
// range added here changes both.
bool IsCjk(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
         (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFF);
}

struct StyledChar {
  char32_t codepoint;
  int size;  // for "\n", the size in force there
};

// endSize is the size still in force after the last character. It gives a height to the empty line
// that follows a final "\n".
struct Styled {
  std::vector<StyledChar> chars;
  int endSize;
};

// Reads "<size=N>" or "</size>" at `i`; returns the tag's length, or 0.
std::size_t OpeningSizeTag(std::string_view s, std::size_t i, int& size) {
  constexpr std::string_view kOpen = "<size=";
  if (s.substr(i, kOpen.size()) != kOpen) return 0;
  std::size_t k = i + kOpen.size();
  // For "<size=24>" at 0 the digits start at 6, the ">" is at 8, and the length returned is 9.
  const std::size_t digitsStart = k;
  int value = 0;
  // The digit cap also keeps value at 9999 or less, so it cannot overflow. A fifth digit ends the
  // loop and then fails the ">" test below.
  while (k < s.size() && s[k] >= '0' && s[k] <= '9' && k - digitsStart < kMaxSizeDigits) {
    value = value * 10 + (s[k] - '0');
    ++k;
  }
  // `size` is written only after the whole tag has matched, so a rejected tag leaves the caller's
  // value alone.
  if (k == digitsStart || k >= s.size() || s[k] != '>') return 0;
  size = value;
  return k + 1 - i;
}

Styled Parse(std::string_view text, int baseSize) {
  constexpr std::string_view kClose = "</size>";
  // A negative base size becomes 0. Tags hold digits only, so no size in the result is below 0.
  Styled out{{}, std::max(0, baseSize)};
  // No text holds more characters than bytes: one allocation serves.
  out.chars.reserve(text.size());
  // The bottom entry is the base size and is never popped, so sizes.back() is valid throughout.
  std::vector<int> sizes{out.endSize};
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      int size = 0;
      if (const std::size_t length = OpeningSizeTag(text, i, size)) {
        sizes.push_back(size);
        i += length;
        continue;
      }
      // With only the base size on the stack there is nothing to close, so a stray "</size>" falls
      // through and is shown as text.
      if (sizes.size() > 1 && text.substr(i, kClose.size()) == kClose) {
        sizes.pop_back();
        i += kClose.size();
        continue;
      }
    }
    // NextCodepoint moves `i` past the character; the loop has no other step on this path.
    out.chars.push_back({NextCodepoint(text, i), sizes.back()});
  }
  out.endSize = sizes.back();
  return out;
}

struct Line {
  std::size_t begin, end;  // glyphs in the styled text, without the "\n"
  // In pixels, kerning included. Spaces at the end count, except those dropped at a wrap.
  float width;
  int size;                // the largest glyph's, or the size in force for an empty line
};

// Full-width punctuation that does not start a line.
bool NoLineStart(char32_t c) {
  static constexpr std::u32string_view kClosing = U"，。、；：！？）」』】〉》…～・,.;:!?)";
  return kClosing.find(c) != std::u32string_view::npos;
}

// Whether a wrapped line may end before glyph `b`: after a space, or next to
// a CJK character, which break anywhere.
bool BreakBefore(const Styled& styled, std::size_t b) {
  // Needs b to be at least 1; the caller's scan stops above the line's first glyph.
  const char32_t before = styled.chars[b - 1].codepoint;
  const char32_t at = styled.chars[b].codepoint;
  // Checked before the CJK rule so that it wins. Refusing a break before a space puts the break
  // after the last space of a run.
  if (NoLineStart(at) || at == U' ') return false;
  return before == U' ' || IsCjk(before) || IsCjk(at);
}

// Lines at "\n", and where a line would grow wider than `maxWidth` (above
// 0): at the last place it may break, or before the glyph that overflows
// when it has none. The spaces at a wrap belong to neither line.
std::vector<Line> BreakLines(Font& font, const Styled& styled, float maxWidth) {
  std::vector<Line> lines;
  const auto measure = [&](Line& line) {
    line.width = 0;
    line.size = 0;
    const StyledChar* previous = nullptr;
    for (std::size_t k = line.begin; k < line.end; ++k) {
      const StyledChar& c = styled.chars[k];
      // Only neighbours of equal size are kerned. The wrapping loop below and LayoutText apply the
      // same rule; if one differed, aligned lines would be placed by a wrong width.
      if (previous && previous->size == c.size) line.width += font.Kerning(previous->codepoint, c.codepoint, c.size);
      line.width += font.Advance(c.codepoint, c.size);
      line.size = previous ? std::max(line.size, c.size) : c.size;
      previous = &c;
    }
  };
  const auto push = [&](std::size_t begin, std::size_t end, int sizeInForce) {
    Line line{begin, end, 0, 0};
    measure(line);
    if (begin == end) line.size = sizeInForce;
    lines.push_back(line);
  };
  const bool wraps = maxWidth > 0;
  std::size_t begin = 0;
  if (!wraps) {
    // Without wrapping only the line breaks matter; each line is measured
    // once, when it ends.
    for (std::size_t k = 0; k < styled.chars.size(); ++k) {
      if (styled.chars[k].codepoint != U'\n') continue;
      push(begin, k, styled.chars[k].size);
      begin = k + 1;
    }
    // Runs even when nothing is left, so the result holds at least one line, which Height relies
    // on. "a\n" gives two lines, the second empty with size endSize.
    push(begin, styled.chars.size(), styled.endSize);
    return lines;
  }
  // The width of the glyphs from `begin` up to but not including `k`. It must restart whenever
  // `begin` moves.
  float width = 0;
  const StyledChar* previous = nullptr;
  for (std::size_t k = 0; k < styled.chars.size(); ++k) {
    const StyledChar& c = styled.chars[k];
    if (c.codepoint == U'\n') {
      push(begin, k, c.size);
      begin = k + 1;
      width = 0;
      previous = nullptr;
      continue;
    }
    float step = font.Advance(c.codepoint, c.size);
    if (previous && previous->size == c.size) step += font.Kerning(previous->codepoint, c.codepoint, c.size);
    // `k > begin` gives every wrapped line at least one glyph, so a glyph wider than maxWidth
    // cannot stall the loop. Spaces never trigger a wrap; they may hang past the edge and are
    // trimmed if the line breaks after them.
    if (k > begin && c.codepoint != U' ' && width + step > maxWidth) {
      std::size_t at = k;
      // Searches back from the overflowing glyph. With advances of 10 and maxWidth 45, "ab cde"
      // overflows at "d" (50); the scan stops before "c", giving the line "ab" of width 20, and
      // "c" carries over with width 10.
      for (std::size_t j = k; j > begin; --j) {
        if (BreakBefore(styled, j)) {
          at = j;
          break;
        }
      }
      std::size_t end = at;
      while (end > begin && styled.chars[end - 1].codepoint == U' ') --end;
      // The size passed matters only if trimming left the line empty, as when it held nothing but
      // spaces.
      push(begin, end, c.size);
      begin = at;
      while (begin < k && styled.chars[begin].codepoint == U' ') ++begin;
      // Glyphs between the break and `k` were already counted on the old line, so their width is
      // measured afresh for the new one.
      Line rest{begin, k, 0, 0};
      measure(rest);
      width = rest.width;
      previous = begin < k ? &styled.chars[k - 1] : nullptr;
      // The earlier step may include kerning against a glyph that now ends the line above, so it
      // is worked out again.
      step = font.Advance(c.codepoint, c.size);
      if (previous && previous->size == c.size) step += font.Kerning(previous->codepoint, c.codepoint, c.size);
    }
    width += step;
    previous = &c;
  }
  push(begin, styled.chars.size(), styled.endSize);
  return lines;
}

// What remains of the line height under the baseline, so any gap the font asks for between lines
// counts as descent.
float Descent(Font& font, int size) { return font.LineHeight(size) - font.Ascent(size); }

// `lines` must not be empty. lineSpacing scales only the steps between baselines: two lines of
// size 10 with the fallback metrics take 12 + 12 = 24 at spacing 1, and 12 + 18 = 30 at 1.5.
float Height(Font& font, const std::vector<Line>& lines, float lineSpacing) {
  float height = font.Ascent(lines.front().size) + Descent(font, lines.back().size);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    height += (Descent(font, lines[i - 1].size) + font.Ascent(lines[i].size)) * lineSpacing;
  }
  return height;
}

}  // namespace

// ---- Font -----------------------------------------------------------------

struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  float unitsPerEm = 1;
  bool hasKerning = false;
  std::unordered_map<char32_t, FT_UInt> glyphs;

  ~Face() {
    // The face belongs to the library, so it has to be released first.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  FT_UInt Glyph(char32_t c) {
    auto it = glyphs.find(c);
    // A character the font lacks gets index 0, the missing-glyph shape, and that answer is cached
    // too.
    if (it == glyphs.end()) it = glyphs.emplace(c, FT_Get_Char_Index(face, c)).first;
    return it->second;
  }
};

Font::Font(std::string path, std::string_view family, std::string_view package) : path_(std::move(path)) {
  // Refers to the member because `path` has already been moved from.
  const std::string& file = path_;
  // Built locally and handed to face_ only at the end, so each early return leaves face_ null,
  // which is what switches the other methods to fixed metrics.
  auto face = std::make_unique<Face>();
  FT_Face probe = nullptr;
  // Face index -1 makes FreeType open the file only to report how many faces it holds.
  if (FT_Init_FreeType(&face->library) != 0 || FT_New_Face(face->library, file.c_str(), -1, &probe) != 0) {
    const std::string from = package.empty() ? std::string() : " (Debian package " + std::string(package) + ")";
    Debug::LogError("Font: cannot open " + file + from +
                    "; its glyphs are not drawn and text is measured with fixed advances");
    return;
  }
  const FT_Long faces = probe->num_faces;
  FT_Done_Face(probe);
  for (FT_Long index = 0; index < faces && !face->face; ++index) {
    FT_Face candidate = nullptr;
    if (FT_New_Face(face->library, file.c_str(), index, &candidate) != 0) continue;
    if (candidate->family_name && candidate->style_name && family == candidate->family_name &&
        std::strcmp(candidate->style_name, "Regular") == 0) {
      face->face = candidate;
    } else {
      FT_Done_Face(candidate);
    }
  }
  if (!face->face) {
    if (FT_New_Face(face->library, file.c_str(), 0, &face->face) != 0) {
      face->face = nullptr;
      Debug::LogError("Font: cannot read a face of " + file + "; text is measured with fixed advances");
      return;
    }
    Debug::LogWarning("Font: " + file + " has no regular face of " + std::string(family) + "; using " +
                      (face->face->family_name ? face->face->family_name : "its first face"));
  }
  // A face without scalable outlines can report 0 units, and every metric divides by this.
  face->unitsPerEm = face->face->units_per_EM > 0 ? static_cast<float>(face->face->units_per_EM) : 1.0f;
  face->hasKerning = FT_HAS_KERNING(face->face);
  family_ = face->face->family_name ? face->face->family_name : "";
  faceIndex_ = face->face->face_index;
  face_ = std::move(face);
}

// Defined here because Face is an incomplete type in the header, and unique_ptr needs the full
// type to delete it.
Font::~Font() = default;

// "ab你c" becomes "ab", "你" and "c" with a hair space between them. The input should be plain text:
// a size tag in it is split after its "<" and no longer parses.
std::string HairSpaced(std::string_view text) {
  // Spelled-out ranges do not depend on the locale and reject the bytes of multi-byte characters,
  // whatever the sign of char.
  const auto inWord = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = CharacterLength(text, i);
    if (inWord(text[i])) {
      while (i + length < text.size() && inWord(text[i + length])) ++length;
    }
    if (!out.empty()) out += kHairSpace;
    out += text.substr(i, length);
    i += length;
  }
  return out;
}

std::shared_ptr<Font> Font::Default() {
  // A failed open is kept as well: the file is not tried again while the program runs.
  static const std::shared_ptr<Font> font = std::make_shared<Font>(kDefaultPath, kDefaultFamily, kDefaultPackage);
  return font;
}

std::shared_ptr<Font> Font::Icons() {
  static const std::shared_ptr<Font> font = std::make_shared<Font>(kIconPath, kIconFamily, kIconPackage);
  return font;
}

bool Font::loaded() const { return face_ != nullptr; }

float Font::Advance(char32_t codepoint, int pixelSize) {
  // The codepoint fills the upper 32 bits and the size the lower, so no two pairs share a key.
  // Entries never go stale, as the face does not change after construction.
  const std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 32) | static_cast<std::uint32_t>(pixelSize);
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  float advance = 0;
  if (!face_) {
    advance = (IsCjk(codepoint) ? kFallbackCjkAdvance : kFallbackLatinAdvance) * static_cast<float>(pixelSize);
  } else {
    FT_Fixed units = 0;
    // Asks for font units, which are scaled by hand: 500 units in an em of 1000 at 20 pixels give
    // 10. On failure the advance stays 0 and is cached as such.
    if (FT_Get_Advance(face_->face, face_->Glyph(codepoint), FT_LOAD_NO_SCALE, &units) == 0) {
      advance = static_cast<float>(units) * static_cast<float>(pixelSize) / face_->unitsPerEm;
    }
  }
  advances_.emplace(key, advance);
  return advance;
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize) {
  if (!face_ || !face_->hasKerning) return 0;
  FT_Vector kerning{0, 0};
  if (FT_Get_Kerning(face_->face, face_->Glyph(left), face_->Glyph(right), FT_KERNING_UNSCALED, &kerning) != 0) {
    return 0;
  }
  return static_cast<float>(kerning.x) * static_cast<float>(pixelSize) / face_->unitsPerEm;
}

float Font::Ascent(int pixelSize) const {
  if (!face_) return kFallbackAscent * static_cast<float>(pixelSize);
  return static_cast<float>(face_->face->ascender) * static_cast<float>(pixelSize) / face_->unitsPerEm;
}

float Font::LineHeight(int pixelSize) const {
  if (!face_) return kFallbackLineHeight * static_cast<float>(pixelSize);
  return static_cast<float>(face_->face->height) * static_cast<float>(pixelSize) / face_->unitsPerEm;
}

// ---- measuring and layout ---------------------------------------------------

TextMeasure MeasureText(Font& font, std::string_view richText, int fontSize, float lineSpacing, float maxWidth) {
  const Styled styled = Parse(richText, fontSize);
  // Also the case for a text made only of tags, such as "<size=20></size>". A lone "\n" is a
  // character and measures as two empty lines.
  if (styled.chars.empty()) return {};
  const std::vector<Line> lines = BreakLines(font, styled, maxWidth);
  TextMeasure m;
  for (const Line& line : lines) m.width = std::max(m.width, line.width);
  m.height = Height(font, lines, lineSpacing);
  m.lines = static_cast<int>(lines.size());
  return m;
}

std::vector<PlacedGlyph> LayoutText(Font& font, std::string_view richText, int fontSize, float lineSpacing,
                                    TextAnchor alignment, const Rect& area, bool wrap) {
  std::vector<PlacedGlyph> glyphs;
  const Styled styled = Parse(richText, fontSize);
  if (styled.chars.empty()) return glyphs;
  // BreakLines reads 0 as no wrapping, so a rectangle of zero width must still pass something
  // above it.
  const std::vector<Line> lines = BreakLines(font, styled, wrap ? std::max(area.width, kNarrowest) : 0);
  // Relies on the order of TextAnchor, three columns to a row: MiddleCenter is 4, so column 1 and
  // row 1.
  const int column = static_cast<int>(alignment) % 3;
  const int row = static_cast<int>(alignment) / 3;
  const float height = Height(font, lines, lineSpacing);
  // The row takes none, half or all of the free height: with 100 for a text of 40, the top lies 0,
  // 30 or 60 below yMax. For a text taller than the area the free height is negative, so a
  // lower-aligned one spills upwards.
  const float top = area.yMax() - (area.height - height) * 0.5f * static_cast<float>(row);

  float baseline = top - font.Ascent(lines.front().size);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    // Must step exactly as Height does, or middle and lower alignment would drift.
    if (i > 0) baseline -= (Descent(font, lines[i - 1].size) + font.Ascent(line.size)) * lineSpacing;
    float x = area.xMin() + (area.width - line.width) * 0.5f * static_cast<float>(column);
    const StyledChar* previous = nullptr;
    for (std::size_t k = line.begin; k < line.end; ++k) {
      const StyledChar& c = styled.chars[k];
      if (previous && previous->size == c.size) x += font.Kerning(previous->codepoint, c.codepoint, c.size);
      const float advance = font.Advance(c.codepoint, c.size);
      glyphs.push_back({c.codepoint, c.size, {x, baseline}, advance});
      x += advance;
      previous = &c;
    }
  }
  return glyphs;
}

// ---- Text -------------------------------------------------------------------

std::shared_ptr<Font> Text::UsedFont() const { return font ? font : Font::Default(); }

TextMeasure Text::Measure(bool wrapped) const {
  std::shared_ptr<Font> used = UsedFont();
  const RectTransform* rt = rectTransform();
  const float maxWidth = wrapped && wrap ? std::max(rt ? rt->rect().width : 0.0f, kNarrowest) : 0;
  // Separate entries, so that layout asking for width and height in turn does not make each
  // measure push out the other.
  Measured& m = wrapped ? wrapped_ : measured_;
  // The fields are public and change without notice, so every input is compared. Holding the font
  // by shared_ptr keeps its address from being reused by a different one.
  if (!m.valid || m.font != used || m.fontSize != fontSize || m.lineSpacing != lineSpacing || m.text != text ||
      m.maxWidth != maxWidth) {
    m.measure = MeasureText(*used, text, fontSize, lineSpacing, maxWidth);
    m.maxWidth = maxWidth;
    m.text = text;
    m.fontSize = fontSize;
    m.lineSpacing = lineSpacing;
    // Moved only after MeasureText has used it; `used` is empty from here on.
    m.font = std::move(used);
    m.valid = true;
  }
  return m.measure;
}

std::vector<PlacedGlyph> Text::LayoutGlyphs() const {
  const RectTransform* rt = rectTransform();
  const Rect area = rt ? rt->rect() : Rect{};
  std::vector<PlacedGlyph> glyphs = LayoutText(*UsedFont(), text, fontSize, lineSpacing, alignment, area, wrap);
  // The empty check also guards the front() below.
  if (overflow == Overflow::Spill || glyphs.empty()) return glyphs;
  // The extent covers all lines together, and the block later moves by one amount, so the lines
  // keep their places relative to each other.
  float left = glyphs.front().origin.x, right = left;
  for (const PlacedGlyph& g : glyphs) {
    left = std::min(left, g.origin.x);
    right = std::max(right, g.origin.x + g.advance);
  }
  // Only a line that spills is moved, so that a short one keeps its alignment.
  if (right - left <= area.width) return glyphs;
  // In an area from 0 to 100, a left-aligned text 130 wide moves by -30 for ClipShowingEnd, so its
  // last glyph ends at the right edge.
  const float shift = overflow == Overflow::ClipShowingEnd ? area.xMax() - right : area.xMin() - left;
  for (PlacedGlyph& g : glyphs) g.origin.x += shift;
  return glyphs;
}

LayoutSize Text::GetLayoutSize(RectTransform::Axis axis) const {
  // A wrapping text would fill any width, so it asks for its unwrapped one,
  // and for the height its lines take at the width it has.
  if (axis == RectTransform::Axis::Horizontal) return {0, Measure(false).width, -1};
  // Reads the rectangle's present width, so the width has to be set before the height is asked
  // for.
  return {0, Measure(true).height, -1};
}

}  // namespace orolume::platform
