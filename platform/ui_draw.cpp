/*
 * Paints the interface on the CPU, straight into a Texture2D. DrawCanvases goes through the loaded
 * scenes and Draw recurses through each object tree, so whatever is visited later covers what came
 * before. An image or a glyph is reduced to an affine frame on the screen; ForEachCoveredPixel
 * finds the pixel centres inside it, a sampler gives the colour or coverage there, and Blend mixes
 * that into the target. Glyph bitmaps are kept in one shared cache that is filled as text is drawn
 * and takes no lock, so two threads must not draw at once.
 */
#include "platform/ui_draw.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/ui.h"
#include "platform/ui_text.h"

namespace orolume::platform::ui {
namespace {

// Past this a glyph costs more memory than any label on a phone is worth.
constexpr int kMaxGlyphPixels = 512;

// Zero when a and b are parallel, which is how a frame squashed to a line shows up in its
// determinant.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// The pixels that may be written: the screen's, within the target's.
struct Clip {
  int width = 0;
  int height = 0;
};

// An affine map from some 2D frame to screen pixels, with its inverse.
struct Affine {
  // ex and ey are where one unit step along each axis lands, in pixels; they need not be
  // perpendicular or of equal length, so rotation and skew need no special case.
  Vector2 origin, ex, ey;
  // Cross(ex, ey), negative for a mirrored frame; Invert divides by it, so the sign cancels out.
  float det = 0;

  bool invertible() const { return std::isfinite(det) && std::fabs(det) > 1e-12f; }
  Vector2 Apply(Vector2 p) const { return origin + ex * p.x + ey * p.y; }
  // Cramer's rule; needs invertible() to hold. With ex = (2, 0), ey = (0, 4) and det = 8, an
  // offset d = (1, 2) gives 4 / 8 and 4 / 8, the middle of the unit square.
  Vector2 Invert(Vector2 s) const {
    const Vector2 d = s - origin;
    return {Cross(d, ey) / det, Cross(ex, d) / det};
  }
};

Affine MakeAffine(Vector2 origin, Vector2 ex, Vector2 ey) { return {origin, ex, ey, Cross(ex, ey)}; }

struct Rgba {
  float r, g, b, a;
};

// Source-over with straight, not premultiplied, colour. White at alpha 0.5 over a black byte gives
// 127.5, stored as 128. The caller keeps x and y inside the target.
void Blend(Texture2D& target, int x, int y, Rgba src) {
  const float a = std::clamp(src.a, 0.0f, 1.0f);
  // Written as a negation so that a NaN alpha is dropped too.
  if (!(a > 0)) return;
  Color32 dst = target.GetPixel(x, y);
  const auto mix = [&](float s, std::uint8_t d) {
    const float v = std::clamp(s, 0.0f, 1.0f) * 255.0f * a + static_cast<float>(d) * (1 - a);
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
  };
  dst.r = mix(src.r, dst.r);
  dst.g = mix(src.g, dst.g);
  dst.b = mix(src.b, dst.b);
  // Alpha adds up without being weighted by itself, so an opaque target stays opaque: 127.5 + 255
  // * 0.5 = 255.
  dst.a = static_cast<std::uint8_t>(
      std::lround(std::clamp(a * 255.0f + static_cast<float>(dst.a) * (1 - a), 0.0f, 255.0f)));
  target.SetPixel(x, y, dst);
}

// Calls `shade(x, y, p)` for every pixel whose centre maps to a p in [0, w) x [0, h)
// of the frame `map` takes to the screen.
template <class Shade>
void ForEachCoveredPixel(const Affine& map, float w, float h, const Clip& clip, Shade shade) {
  if (!map.invertible() || !(w > 0) || !(h > 0)) return;
  // The extremes of a parallelogram lie at its corners, so these four bound all the pixels it can
  // cover.
  const Vector2 corners[4] = {map.Apply({0, 0}), map.Apply({0, h}), map.Apply({w, h}), map.Apply({w, 0})};
  float xMin = corners[0].x, xMax = xMin, yMin = corners[0].y, yMax = yMin;
  for (const Vector2& c : corners) {
    xMin = std::min(xMin, c.x), xMax = std::max(xMax, c.x);
    yMin = std::min(yMin, c.y), yMax = std::max(yMax, c.y);
  }
  if (!std::isfinite(xMin) || !std::isfinite(xMax) || !std::isfinite(yMin) || !std::isfinite(yMax)) return;
  // The box is rounded outwards and the upper bounds are exclusive: x from 2.3 to 5.2 scans pixels
  // 2 to 5, and the test in the loop decides which are really covered.
  const int x0 = std::max(0, static_cast<int>(std::floor(std::max(xMin, -1.0f))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::max(yMin, -1.0f))));
  const int x1 = std::min(clip.width, static_cast<int>(std::ceil(std::min(xMax, static_cast<float>(clip.width)))));
  const int y1 = std::min(clip.height, static_cast<int>(std::ceil(std::min(yMax, static_cast<float>(clip.height)))));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // The half-open range leaves a centre exactly on the far edge to a neighbouring frame that
      // starts there, so translucent neighbours do not blend twice along the seam.
      const Vector2 p = map.Invert({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      if (p.x >= 0 && p.x < w && p.y >= 0 && p.y < h) shade(x, y, p);
    }
  }
}

// ---- images -------------------------------------------------------------------

bool HasPixels(const Sprite* sprite) {
  // SampleSprite indexes without checks and relies on this size test. The cast comes first so that
  // the product is not computed in int.
  return sprite && sprite->width > 0 && sprite->height > 0 &&
         sprite->rgba.size() >= static_cast<std::size_t>(sprite->width) * sprite->height * 4;
}

// Bilinear with clamped edges; (u, v) in the sprite's pixels, v up from its
// bottom row, though its rows are stored from the top.
Rgba SampleSprite(const Sprite& s, float u, float v) {
  // Texel centres sit at half units. For u = 2.25, fx is 1.75, so texel 1 weighs 0.25 and texel 2
  // weighs 0.75.
  const float fx = u - 0.5f;
  // Flips v to the stored row order: v = height - 0.5, the centre of the top row, gives fy = 0.
  const float fy = static_cast<float>(s.height) - v - 0.5f;
  const int ix = static_cast<int>(std::floor(fx));
  const int iy = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(ix);
  const float ty = fy - static_cast<float>(iy);
  Rgba out{0, 0, 0, 0};
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      const float weight = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
      // Beyond an edge both neighbours become the edge texel, so the border keeps its full colour
      // instead of fading.
      const int px = std::clamp(ix + dx, 0, s.width - 1);
      const int py = std::clamp(iy + dy, 0, s.height - 1);
      const std::uint8_t* t = &s.rgba[(static_cast<std::size_t>(py) * s.width + px) * 4];
      out.r += weight * t[0], out.g += weight * t[1], out.b += weight * t[2], out.a += weight * t[3];
    }
  }
  constexpr float kByte = 255.0f;
  return {out.r / kByte, out.g / kByte, out.b / kByte, out.a / kByte};
}

void DrawImage(const Image& image, float alpha, Texture2D& target, const Clip& clip) {
  const RectTransform* rt = image.rectTransform();
  if (!rt) return;
  const std::array<Vector3, 4> c = rt->GetWorldCorners();
  // Corner 0 is the origin, the side to corner 3 is u and the side to corner 1 is v, so the whole
  // rectangle is the unit square whatever its size or rotation.
  const Affine quad = MakeAffine(c[0].xy(), c[3].xy() - c[0].xy(), c[1].xy() - c[0].xy());
  const Color tint = image.color;
  const Sprite* sprite = image.sprite.get();
  // Without usable pixels the rectangle is filled with the plain tint.
  if (!HasPixels(sprite)) {
    const Rgba flat{tint.r, tint.g, tint.b, tint.a * alpha};
    ForEachCoveredPixel(quad, 1, 1, clip, [&](int x, int y, Vector2) { Blend(target, x, y, flat); });
    return;
  }
  const float w = static_cast<float>(sprite->width);
  const float h = static_cast<float>(sprite->height);
  ForEachCoveredPixel(quad, 1, 1, clip, [&](int x, int y, Vector2 uv) {
    const Rgba t = SampleSprite(*sprite, uv.x * w, uv.y * h);
    Blend(target, x, y, {t.r * tint.r, t.g * tint.g, t.b * tint.b, t.a * tint.a * alpha});
  });
}

// ---- texts --------------------------------------------------------------------

struct GlyphBitmap {
  // Both stay 0 for a glyph that could not be rendered or has no ink, such as a space; DrawText
  // skips those.
  int width = 0, rows = 0;
  int left = 0, top = 0;  // from the pen origin to the bitmap's top-left, y up
  std::vector<std::uint8_t> coverage;  // rows from the top
};

// FreeType faces of our own for drawing: Font keeps its face for metrics
// only, so the same file is opened again here and picked by family name.
class GlyphCache {
 public:
  GlyphCache() {
    // With a null library FaceFor finds no face, and every glyph stays empty.
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~GlyphCache() {
    // Faces belong to the library, so they are closed before it. A family without a face has a
    // null entry.
    for (auto& [family, face] : faces_) {
      if (face) FT_Done_Face(face);
    }
    if (library_) FT_Done_FreeType(library_);
  }
  // A copy would release the same FreeType handles twice.
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // Never returns null. The pointer stays valid while the cache lives, since map nodes do not move
  // and nothing is evicted; each new pixel size of a glyph therefore adds an entry for good.
  const GlyphBitmap* Get(const Font& font, char32_t codepoint, int pixelSize) {
    const auto key = std::make_tuple(font.familyName(), codepoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    // The entry is made before rendering, so a failed glyph is remembered as empty and not tried
    // again.
    GlyphBitmap& glyph = glyphs_[key];
    if (FT_Face face = FaceFor(font)) Rasterise(face, codepoint, pixelSize, glyph);
    return &glyph;
  }

 private:
  FT_Face FaceFor(const Font& font) {
    const std::string& family = font.familyName();
    if (auto it = faces_.find(family); it != faces_.end()) return it->second;
    // Stored as null before the search, so a family that is not found is neither searched for nor
    // warned about a second time.
    FT_Face& chosen = faces_[family];
    if (!library_ || !font.loaded()) return chosen;
    FT_Face probe = nullptr;
    // Index -1 opens no particular face and only tells how many the file holds.
    if (FT_New_Face(library_, Font::kDefaultPath, -1, &probe) != 0) return chosen;
    const FT_Long count = probe->num_faces;
    FT_Done_Face(probe);
    for (FT_Long index = 0; index < count && !chosen; ++index) {
      FT_Face candidate = nullptr;
      if (FT_New_Face(library_, Font::kDefaultPath, index, &candidate) != 0) continue;
      // FreeType may leave either name null, so both are checked before they are compared.
      if (candidate->family_name && candidate->style_name && family == candidate->family_name &&
          std::strcmp(candidate->style_name, "Regular") == 0) {
        chosen = candidate;
      } else {
        FT_Done_Face(candidate);
      }
    }
    if (!chosen) Debug::LogWarning("ui draw: no face of " + family + " in " + Font::kDefaultPath + "; its text is not drawn");
    return chosen;
  }

  static void Rasterise(FT_Face face, char32_t codepoint, int pixelSize, GlyphBitmap& out) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return;
    // The glyph slot is overwritten by the next load on this face, so the coverage is copied out
    // below.
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.rows = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.rows, 0);
    for (int r = 0; r < out.rows; ++r) {
      // Rows lie pitch bytes apart, which can be more than the width; the copy packs them tightly.
      const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
      for (int x = 0; x < out.width; ++x) {
        std::uint8_t value = 0;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
          value = row[x];
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
          // Eight pixels to a byte, leftmost in the highest bit: x = 10 reads byte 1 with mask
          // 0x20.
          value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
        out.coverage[static_cast<std::size_t>(r) * out.width + x] = value;
      }
    }
  }

  FT_Library library_ = nullptr;
  std::map<std::string, FT_Face> faces_;
  std::map<std::tuple<std::string, char32_t, int>, GlyphBitmap> glyphs_;
};

GlyphCache& Glyphs() {
  static GlyphCache cache;
  return cache;
}

// Bilinear, zero outside; (u, v) in bitmap pixels from its top-left.
float SampleCoverage(const GlyphBitmap& g, float u, float v) {
  const float fx = u - 0.5f;
  const float fy = v - 0.5f;
  const int ix = static_cast<int>(std::floor(fx));
  const int iy = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(ix);
  const float ty = fy - static_cast<float>(iy);
  float sum = 0;
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      const int px = ix + dx;
      const int py = iy + dy;
      // Neighbours outside count as zero, so the rim fades: at u = 0 column 0 contributes half its
      // coverage.
      if (px < 0 || py < 0 || px >= g.width || py >= g.rows) continue;
      sum += (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty) * g.coverage[static_cast<std::size_t>(py) * g.width + px];
    }
  }
  return sum / 255.0f;
}

void DrawText(const Text& text, float alpha, Texture2D& target, const Clip& clip) {
  const RectTransform* rt = text.rectTransform();
  if (!rt || text.text.empty()) return;
  const std::shared_ptr<Font> font = text.font ? text.font : Font::Default();
  if (!font->loaded()) return;
  rt->ForceUpdateRectTransforms();
  const Matrix4x4 toScreen = rt->localToWorldMatrix();
  // Mapping the local origin and one step along each axis, then subtracting the origin, leaves the
  // axes free of translation.
  const Vector2 o = toScreen.MultiplyPoint3x4({0, 0, 0}).xy();
  const Affine local = MakeAffine(o, toScreen.MultiplyPoint3x4({1, 0, 0}).xy() - o,
                                  toScreen.MultiplyPoint3x4({0, 1, 0}).xy() - o);
  if (!local.invertible()) return;
  // The sharper axis sets the raster size; the other is resampled.
  const Vector3 lossy = rt->lossyScale();
  const float scale = std::max(std::fabs(lossy.x), std::fabs(lossy.y));
  const Color tint = text.color;

  for (const PlacedGlyph& placed : text.LayoutGlyphs()) {
    if (placed.size <= 0) continue;
    // Size 20 at scale 2 is rastered at 40 pixels; a glyph that rounds to 0 is skipped.
    const float pixels = std::round(static_cast<float>(placed.size) * scale);
    if (!(pixels >= 1)) continue;
    // Larger glyphs use the capped bitmap, magnified. The cap is applied before the cast to keep
    // the value within int.
    const int pixelSize = static_cast<int>(std::min(pixels, static_cast<float>(kMaxGlyphPixels)));
    const GlyphBitmap* glyph = Glyphs().Get(*font, placed.codepoint, pixelSize);
    if (glyph->width == 0 || glyph->rows == 0) continue;
    // Bitmap pixels, x right and y down from its top-left, in the text's
    // local units.
    const float unit = static_cast<float>(placed.size) / static_cast<float>(pixelSize);
    const Vector2 topLeft = placed.origin + Vector2{static_cast<float>(glyph->left), static_cast<float>(glyph->top)} * unit;
    // ey is negated because bitmap rows run down while local y runs up.
    const Affine map = MakeAffine(local.Apply(topLeft), local.ex * unit, local.ey * -unit);
    ForEachCoveredPixel(map, static_cast<float>(glyph->width), static_cast<float>(glyph->rows), clip,
                        [&](int x, int y, Vector2 p) {
                          const float coverage = SampleCoverage(*glyph, p.x, p.y);
                          Blend(target, x, y, {tint.r, tint.g, tint.b, tint.a * alpha * coverage});
                        });
  }
}

// ---- the walk -----------------------------------------------------------------

void Draw(GameObject& g, bool inCanvas, Texture2D& target, const Clip& clip) {
  // Returning here hides the whole subtree, not just this object.
  if (!g.activeSelf() || g.destroyPending()) return;
  // Once an enabled Canvas is met, everything below counts as inside it and deeper ones are not
  // consulted. Below a disabled one the search goes on.
  if (!inCanvas) {
    Canvas* canvas = g.GetComponent<Canvas>();
    inCanvas = canvas && canvas->enabled();
  }
  if (inCanvas) {
    const float alpha = CanvasGroup::EffectiveAlpha(&g);
    // Zero alpha skips only this object's graphics; each child's alpha is worked out separately.
    if (alpha > 0) {
      for (Graphic* graphic : g.GetComponents<Graphic>()) {
        if (!graphic->enabled()) continue;
        if (auto* image = dynamic_cast<Image*>(graphic)) {
          DrawImage(*image, alpha, target, clip);
        } else if (auto* text = dynamic_cast<Text*>(graphic)) {
          DrawText(*text, alpha, target, clip);
        }
      }
    }
  }
  // Children come after their parent's own graphics and in order, so they cover it and later
  // siblings cover earlier ones.
  for (std::size_t i = 0; i < g.children().size(); ++i) Draw(*g.children()[i], inCanvas, target, clip);
}

}  // namespace

void DrawCanvases(Texture2D& target) {
  Engine* engine = Engine::Current();
  if (!engine || target.empty()) return;
  // The smaller size wins on each axis: a target smaller than the screen is cropped, not scaled.
  const Clip clip{std::min(target.width(), Screen::width()), std::min(target.height(), Screen::height())};
  if (clip.width <= 0 || clip.height <= 0) return;
  for (const auto& scene : engine->scenes()) {
    if (!scene->isLoaded()) continue;
    // Roots start outside any canvas, so graphics with no enabled Canvas on or above them are not
    // drawn.
    for (GameObject* root : scene->GetRootGameObjects()) Draw(*root, false, target, clip);
  }
}

}  // namespace orolume::platform::ui
