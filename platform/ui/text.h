#pragma once
// Fonts, text measuring and glyph layout. The same metrics measure a text
// for layout and place its glyphs for drawing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/layout.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui.h"

namespace orolume::platform {

// A space one pixel high: set between characters it spaces them a hair apart,
// and each one is a place where a line may break.
constexpr std::string_view kHairSpace = "<size=1> </size>";

// `text` with a hair space between its characters, a run of ASCII letters and
// digits counting as one, as the app's loosely set messages are written.
std::string HairSpaced(std::string_view text);

// A face of a font file, measured in pixels. Advances are the unhinted
// design advances at the pixel size, so a text measures the same at any
// position. Used from the main thread only.
class Font {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  static constexpr const char* kDefaultFamily = "Noto Sans CJK TC";
  static constexpr const char* kDefaultPackage = "fonts-noto-cjk";
  static constexpr const char* kIconPath = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
  static constexpr const char* kIconFamily = "FontAwesome";
  static constexpr const char* kIconPackage = "fonts-font-awesome";

  // Opens the face named `family` (Regular style) in the file at `path`. If
  // the file cannot be read, logs an error naming the Debian `package` that
  // brings it, draws nothing and measures with fixed advances (0.6 em, 1 em
  // for CJK) instead.
  Font(std::string path, std::string_view family, std::string_view package = {});
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The app's font: the Traditional Chinese face of Noto Sans CJK, opened on
  // first use and shared.
  static std::shared_ptr<Font> Default();
  // The icon font (see icon.h), opened on first use and shared, so that
  // a missing file is reported once.
  static std::shared_ptr<Font> Icons();

  bool loaded() const;
  const std::string& path() const { return path_; }
  // Which face of the file was opened, for others that open it again.
  long faceIndex() const { return faceIndex_; }
  const std::string& familyName() const { return family_; }

  float Advance(char32_t codepoint, int pixelSize);
  // The pair adjustment from the font's kerning table; 0 when it has none.
  float Kerning(char32_t left, char32_t right, int pixelSize);
  // From a line's top to its baseline, and from one line's top to the next.
  float Ascent(int pixelSize) const;
  float LineHeight(int pixelSize) const;

 private:
  struct Face;
  std::unique_ptr<Face> face_;
  std::string path_;
  long faceIndex_ = 0;
  std::string family_;
  std::unordered_map<std::uint64_t, float> advances_;  // by (codepoint, pixel size)
};

// One glyph placed by LayoutText: its pen origin on the baseline, in the
// units of the rectangle it was laid out in (y up).
struct PlacedGlyph {
  char32_t codepoint = 0;
  int size = 0;       // pixel size, after <size> tags
  Vector2 origin;
  float advance = 0;
};

struct TextMeasure {
  float width = 0;   // the widest line
  float height = 0;  // from the first line's top to the last line's bottom
  int lines = 0;
};

// A text with <size=N>...</size> tags (nested sizes restore on close; tags
// that do not parse show as written), broken into lines at "\n". Between
// lines the baseline moves by the lower line's ascent plus the upper line's
// descent, times lineSpacing.
// With `maxWidth` above 0 a line also breaks where it would grow wider: after
// a space or next to a CJK character (never before closing punctuation), or
// before the glyph that overflows when it has no such place.
TextMeasure MeasureText(Font& font, std::string_view richText, int fontSize, float lineSpacing, float maxWidth = 0);
// `wrap` breaks lines at the area's width, as MeasureText does.
std::vector<PlacedGlyph> LayoutText(Font& font, std::string_view richText, int fontSize, float lineSpacing,
                                    TextAnchor alignment, const Rect& area, bool wrap = false);

class Text : public Graphic, public ILayoutElement {
 public:
  std::string text;  // UTF-8, with <size=N> tags
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  // Lines also break at the rectangle's width; otherwise only at "\n".
  bool wrap = false;
  // What shows of a line wider than the rectangle: all of it, spilling over
  // its sides, or only what lies inside it, from the line's start or from
  // its end (where a text field's caret stands).
  enum class Overflow { Spill, ClipShowingStart, ClipShowingEnd };
  Overflow overflow = Overflow::Spill;
  std::shared_ptr<Font> font;  // none: Font::Default()

  // The size the text needs, from the font's metrics; 0 by 0 when empty.
  // A wrapping text's height is taken at its rectangle's width.
  float preferredWidth() const { return Measure(false).width; }
  float preferredHeight() const { return Measure(true).height; }
  // The glyphs placed in this object's rectangle (its rect(), pivot at 0),
  // moved as `overflow` says; the drawing clips them to the rectangle.
  std::vector<PlacedGlyph> LayoutGlyphs() const;

  LayoutSize GetLayoutSize(RectTransform::Axis axis) const override;

 private:
  std::shared_ptr<Font> UsedFont() const;
  TextMeasure Measure(bool wrapped) const;

  // The last measure and what it was taken of, since layout asks often.
  struct Measured {
    std::string text;
    int fontSize = 0;
    float lineSpacing = 0;
    std::shared_ptr<Font> font;
    float maxWidth = 0;
    TextMeasure measure;
    bool valid = false;
  };
  mutable Measured measured_;  // unwrapped
  mutable Measured wrapped_;   // at the rectangle's width, when wrapping
};

}  // namespace orolume::platform
