// Draws the UI's canvases into the screen texture, in the order of its
// sections ([SECTION] banners below; grep for them):
//   Blending and sampling   one pixel over another, in fixed point; bilinear
//                           samples of a sprite
//   Coverage                the screen pixels a turned, scaled rect covers,
//                           row by row, within the masks' clip
//   Images                  flat and sprite images, sliced borders and fills
//   Texts                   the glyph cache over FreeType, a text's glyphs and
//                           the icon font's glyphs
//   The walk                the object tree in drawing order, its masks, and
//                           the canvases and overlays of every loaded scene
#include "platform/ui/draw.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/services/screen.h"
#include "platform/ui/icon.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace orolume::platform::ui {
namespace {

// Past this a glyph costs more memory than any label on a phone is worth.
constexpr int kMaxGlyphPixels = 512;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// An affine map from some 2D frame to screen pixels, with its inverse.
struct Affine {
  Vector2 origin, ex, ey;
  float det = 0;

  bool invertible() const { return std::isfinite(det) && std::fabs(det) > 1e-12f; }
  Vector2 Apply(Vector2 p) const { return origin + ex * p.x + ey * p.y; }
  Vector2 Invert(Vector2 s) const {
    const Vector2 d = s - origin;
    return {Cross(d, ey) / det, Cross(ex, d) / det};
  }
};

Affine MakeAffine(Vector2 origin, Vector2 ex, Vector2 ey) { return {origin, ex, ey, Cross(ex, ey)}; }

Color32* RowOf(Texture2D& target, int y) {
  return target.pixels().data() + static_cast<std::size_t>(y) * target.width();
}

// [SECTION] Blending and sampling --------------------------------------------

// One byte of `src` (in [0, 1] once clamped) over `dst` at alpha `a` in
// (0, 1]: what every flat colour's table is made of.
std::uint8_t BlendByte(float src, float a, std::uint8_t dst) {
  const float v = std::clamp(src, 0.0f, 1.0f) * 255.0f * a + static_cast<float>(dst) * (1 - a);
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

// Sampled pixels blend in fixed point, which keeps float conversions out of
// the inner loops: bytes carry 8 fraction bits (255 is kFullByte), alpha 16
// (1 is kOpaque).
constexpr std::uint32_t kFullByte = 255u << 8;
constexpr std::uint32_t kOpaque = 1u << 16;

// `unit` clamped to [0, 1], as a byte.
std::uint32_t FixedByte(float unit) {
  return static_cast<std::uint32_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * static_cast<float>(kFullByte)));
}
// A tint in 16 fraction bits. Past 65536 nothing changes: the least sampled
// byte above zero saturates already.
std::uint64_t FixedFactor(float f) {
  return static_cast<std::uint64_t>(std::llround(std::clamp(f, 0.0f, 65536.0f) * 65536.0f));
}
std::uint32_t ScaleByte(std::uint32_t byte, std::uint64_t factor) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>((byte * factor) >> 16, kFullByte));
}
// Turns a sampled byte into alpha: kFullByte gives `scale`, saturated at
// opaque; clamped as FixedFactor is.
std::uint64_t AlphaFactor(float scale) {
  constexpr double kPerFullByte = 4294967296.0 / kFullByte;
  return static_cast<std::uint64_t>(std::llround(std::clamp(scale, 0.0f, 65536.0f) * kPerFullByte));
}
std::uint32_t AlphaOf(std::uint32_t byte, std::uint64_t factor) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>((byte * factor + (1u << 15)) >> 16, kOpaque));
}

// Two channels at once in the 32-bit lanes of a word: r with b, g with a.
// Every sum below stays under 2^32 per lane, so no lane carries into the next.
struct Lanes {
  std::uint64_t rb, ga;
};
constexpr std::uint64_t kLow16 = 0x0000ffff0000ffffull;
std::uint64_t Pair(std::uint32_t low, std::uint32_t high) { return low | static_cast<std::uint64_t>(high) << 32; }

// `src` (bytes with their fractions) over `dst` at alpha `a`, rounded; alpha
// 0 gives `dst` back exactly.
inline void MixPixel(Color32& dst, const Lanes& src, std::uint32_t a) {
  constexpr std::uint64_t kHalf = 1ull << 23 | 1ull << 55;
  const std::uint64_t keep = kOpaque - a;
  const std::uint64_t rb = src.rb * a + (Pair(dst.r, dst.b) << 8) * keep + kHalf;
  const std::uint64_t ga = src.ga * a + (Pair(dst.g, dst.a) << 8) * keep + kHalf;
  dst = {static_cast<std::uint8_t>(rb >> 24), static_cast<std::uint8_t>(ga >> 24), static_cast<std::uint8_t>(rb >> 56),
         static_cast<std::uint8_t>(ga >> 56)};
}

// The same at alpha 1, as most of a sprite is: `src` rounded.
void PutPixel(Color32& dst, const Lanes& src) {
  constexpr std::uint64_t kHalf = 1ull << 7 | 1ull << 39;
  const std::uint64_t rb = src.rb + kHalf, ga = src.ga + kHalf;
  dst = {static_cast<std::uint8_t>(rb >> 8), static_cast<std::uint8_t>(ga >> 8), static_cast<std::uint8_t>(rb >> 40),
         static_cast<std::uint8_t>(ga >> 40)};
}

// Sample positions along a run: 32 fraction bits, so that the steps add up
// without drift; the upper 16 of them weight the bilinear taps. A pixel
// inside the frame is never near the limit, which only keeps a step across
// a sliver of a quad from overflowing.
std::int64_t FixedPosition(double v) {
  constexpr double kLimit = 1 << 29;
  return static_cast<std::int64_t>(std::clamp(v, -kLimit, kLimit) * 4294967296.0);
}
int TexelOf(std::int64_t p) { return static_cast<int>(p >> 32); }
std::uint32_t WeightOf(std::int64_t p) { return static_cast<std::uint32_t>(p >> 16) & 0xffff; }

// Bytes c00, c10 of the upper row and c01, c11 of the lower, weighted by the
// fractions fx, fy; the result has 8 fraction bits. Per lane when given lanes.
template <class Word>
Word Bilinear(Word c00, Word c10, Word c01, Word c11, std::uint32_t fx, std::uint32_t fy) {
  const auto mask = static_cast<Word>(kLow16);  // in a 32-bit word, the low lane alone
  const Word top = ((c00 * (65536 - fx) + c10 * fx) >> 8) & mask;
  const Word bottom = ((c01 * (65536 - fx) + c11 * fx) >> 8) & mask;
  return ((top * (65536 - fy) + bottom * fy) >> 16) & mask;
}

// The i in [0, n) for which p + i step lies in [lo, hi), as [first, last):
// one interval, as positions step evenly. Every value is within 2^61.
struct Steps {
  int first, last;
};
Steps StepsWithin(std::int64_t p, std::int64_t step, std::int64_t lo, std::int64_t hi, int n) {
  std::int64_t first = 0, last = n;
  if (step > 0) {
    if (p < lo) first = (lo - p + step - 1) / step;
    last = p < hi ? (hi - p + step - 1) / step : 0;
  } else if (step < 0) {
    if (p >= hi) first = (p - hi) / -step + 1;
    last = p >= lo ? (p - lo) / -step + 1 : 0;
  } else if (p < lo || p >= hi) {
    last = 0;
  }
  first = std::clamp<std::int64_t>(first, 0, n);
  return {static_cast<int>(first), static_cast<int>(std::clamp<std::int64_t>(last, first, n))};
}

Steps Intersect(Steps a, Steps b) {
  const int first = std::max(a.first, b.first);
  return {first, std::max(first, std::min(a.last, b.last))};
}

// Calls `shade(clamped, out[i], u + i du, v + i dv)` for i in [0, n), with
// std::false_type for clamped on the steps of `unclamped`.
template <class Shade>
void ForEachStep(std::int64_t u, std::int64_t du, std::int64_t v, std::int64_t dv, int n, Steps unclamped,
                 const Shade& shade, Color32* out) {
  const auto run = [&](auto clamped, int from, int to) {
    std::int64_t ui = u + from * du, vi = v + from * dv;
    for (int i = from; i < to; ++i, ui += du, vi += dv) shade(clamped, out[i], ui, vi);
  };
  run(std::true_type{}, 0, unclamped.first);
  run(std::false_type{}, unclamped.first, unclamped.last);
  run(std::true_type{}, unclamped.last, n);
}

// [SECTION] Coverage ---------------------------------------------------------

// A row's run of covered pixels, [x0, x1) on row y, with the frame point of
// x0's centre and the frame step from one pixel to the next.
struct Span {
  int y, x0, x1;
  Vector2 p, step;
};

// Screen pixels of slack around the quad when a row's run is solved for:
// far more than float error, so that the exact test at its ends only trims.
constexpr double kSlack = 1.0 / 16;

// A frame coordinate along a screen row, offset + perRow sy + slope sx,
// kept to [min, max].
struct Bound {
  double slope, perRow, offset, min, max;
  double inverse = slope != 0 ? 1 / slope : 0;

  // Narrows the screen x range [lo, hi] of row sy to where the coordinate
  // is within bounds; false when no x is.
  bool Narrow(double sy, double& lo, double& hi) const {
    const double a = offset + perRow * sy;
    if (slope == 0) return a >= min && a <= max;
    const double t0 = (min - a) * inverse;
    const double t1 = (max - a) * inverse;
    lo = std::max(lo, std::min(t0, t1));
    hi = std::min(hi, std::max(t0, t1));
    return lo <= hi;
  }
};

// The frame coordinates of screen points, as Bounds that keep a frame
// point within [0, w] x [0, h] with kSlack to spare.
std::array<Bound, 2> FrameBounds(const Affine& map, double w, double h) {
  // The frame point of screen (sx, sy), in double: p.x = (sx - ox) pxX + (sy - oy) pxY, and so p.y.
  const double det = map.det;
  const double ox = map.origin.x, oy = map.origin.y;
  const double pxX = map.ey.y / det, pxY = -map.ey.x / det;
  const double pyX = -map.ex.y / det, pyY = map.ex.x / det;
  const double slackX = kSlack * (std::fabs(pxX) + std::fabs(pxY));
  const double slackY = kSlack * (std::fabs(pyX) + std::fabs(pyY));
  return {Bound{pxX, pxY, -(ox * pxX + oy * pxY), -slackX, w + slackX},
          Bound{pyX, pyY, -(ox * pyX + oy * pyY), -slackY, h + slackY}};
}

// A mask's rectangle as the unit square of a map to the screen.
struct MaskArea {
  Affine map;
  std::array<Bound, 2> bounds;

  bool Keeps(Vector2 centre) const {
    const Vector2 p = map.Invert(centre);
    return p.x >= 0 && p.x < 1 && p.y >= 0 && p.y < 1;
  }
};

// The pixels that may be written: [x0, x1) x [y0, y1), the screen's within
// the target's and within the bounding box of every mask, and of those the
// ones whose centres lie inside every mask.
struct Clip {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::vector<MaskArea> masks;

  bool empty() const { return x0 >= x1 || y0 >= y1; }
  bool Keeps(Vector2 centre) const {
    return std::all_of(masks.begin(), masks.end(), [&](const MaskArea& m) { return m.Keeps(centre); });
  }
  bool Narrow(double sy, double& lo, double& hi) const {
    for (const MaskArea& m : masks) {
      if (!m.bounds[0].Narrow(sy, lo, hi) || !m.bounds[1].Narrow(sy, lo, hi)) return false;
    }
    return true;
  }
  // Adds a mask whose unit square `map` takes to the screen.
  void Add(const Affine& map) {
    if (!map.invertible()) {
      x1 = x0;  // a mask scaled flat holds no pixel
      return;
    }
    const Vector2 corners[4] = {map.Apply({0, 0}), map.Apply({0, 1}), map.Apply({1, 1}), map.Apply({1, 0})};
    float xMin = corners[0].x, xMax = xMin, yMin = corners[0].y, yMax = yMin;
    for (const Vector2& c : corners) {
      xMin = std::min(xMin, c.x), xMax = std::max(xMax, c.x);
      yMin = std::min(yMin, c.y), yMax = std::max(yMax, c.y);
    }
    if (!(xMin <= xMax) || !(yMin <= yMax) || !std::isfinite(xMax - xMin) || !std::isfinite(yMax - yMin)) {
      x1 = x0;
      return;
    }
    const auto clampedFloor = [](float v, int lo, int hi) {
      return static_cast<int>(std::clamp(std::floor(v), static_cast<float>(lo), static_cast<float>(hi)));
    };
    const auto clampedCeil = [](float v, int lo, int hi) {
      return static_cast<int>(std::clamp(std::ceil(v), static_cast<float>(lo), static_cast<float>(hi)));
    };
    const int nx0 = clampedFloor(xMin, x0, x1), nx1 = clampedCeil(xMax, x0, x1);
    const int ny0 = clampedFloor(yMin, y0, y1), ny1 = clampedCeil(yMax, y0, y1);
    x0 = nx0, x1 = nx1, y0 = ny0, y1 = ny1;
    masks.push_back({map, FrameBounds(map, 1, 1)});
  }
};

// Reused from quad to quad, so that drawing a frame allocates nothing.
std::vector<Span>& SpanBuffer() {
  thread_local std::vector<Span> spans;
  return spans;
}

// Calls `row(span)` for every row's run of pixels whose centres map to a p in
// [0, w) x [0, h) of the frame `map` takes to the screen. Each row's run is
// solved from the inverse map, then its ends are checked pixel by pixel with
// the exact test, so that edges fall where a per-pixel test puts them.
template <class Row>
void ForEachCoveredSpan(const Affine& map, float w, float h, const Clip& clip, Row row) {
  if (!map.invertible() || !(w > 0) || !(h > 0) || clip.empty()) return;
  const Vector2 corners[4] = {map.Apply({0, 0}), map.Apply({0, h}), map.Apply({w, h}), map.Apply({w, 0})};
  float xMin = corners[0].x, xMax = xMin, yMin = corners[0].y, yMax = yMin;
  for (const Vector2& c : corners) {
    xMin = std::min(xMin, c.x), xMax = std::max(xMax, c.x);
    yMin = std::min(yMin, c.y), yMax = std::max(yMax, c.y);
  }
  if (!std::isfinite(xMin) || !std::isfinite(xMax) || !std::isfinite(yMin) || !std::isfinite(yMax)) return;
  const auto clamped = [](float v, int lo, int hi) {
    return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
  };
  const int x0 = clamped(std::floor(xMin), clip.x0, clip.x1), x1 = clamped(std::ceil(xMax), clip.x0, clip.x1);
  const int y0 = clamped(std::floor(yMin), clip.y0, clip.y1), y1 = clamped(std::ceil(yMax), clip.y0, clip.y1);
  if (x0 >= x1) return;

  const auto centre = [](int x, int y) { return Vector2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}; };
  const bool masked = !clip.masks.empty();
  const auto covered = [&](int x, int y) {
    const Vector2 c = centre(x, y);
    const Vector2 p = map.Invert(c);
    return p.x >= 0 && p.x < w && p.y >= 0 && p.y < h && (!masked || clip.Keeps(c));
  };
  const auto [bx, by] = FrameBounds(map, w, h);
  const Vector2 step{map.ey.y / map.det, -map.ex.y / map.det};
  // The runs are found first and drawn after, so that the drawing's inner
  // loops keep their registers to themselves.
  std::vector<Span>& spans = SpanBuffer();
  spans.clear();
  for (int y = y0; y < y1; ++y) {
    const double sy = static_cast<double>(y) + 0.5;
    double lo = x0 + 0.5, hi = x1 - 0.5;  // pixel centres
    if (!bx.Narrow(sy, lo, hi) || !by.Narrow(sy, lo, hi) || (masked && !clip.Narrow(sy, lo, hi))) continue;
    int begin = static_cast<int>(std::ceil(lo - 0.5));
    int end = static_cast<int>(std::floor(hi - 0.5)) + 1;
    while (begin < end && !covered(begin, y)) ++begin;
    while (end > begin && !covered(end - 1, y)) --end;
    if (begin < end) spans.push_back(Span{y, begin, end, map.Invert(centre(begin, y)), step});
  }
  for (const Span& span : spans) row(span);
}

// [SECTION] Images -----------------------------------------------------------

bool HasPixels(const Sprite* sprite) {
  return sprite && sprite->width > 0 && sprite->height > 0 &&
         sprite->rgba.size() >= static_cast<std::size_t>(sprite->width) * sprite->height * 4;
}

// Fills n pixels with c by copying what is already filled: memcpy moves
// whole words, where a fill of Color32 stores byte by byte.
void FillRun(Color32* run, int n, Color32 c) {
  run[0] = c;
  for (int done = 1; done < n; done *= 2) {
    std::memcpy(run + done, run, sizeof(Color32) * static_cast<std::size_t>(std::min(done, n - done)));
  }
}

void DrawFlat(const Affine& quad, Color tint, float a, Texture2D& target, const Clip& clip) {
  if (a >= 1) {
    const Color32 c{BlendByte(tint.r, 1, 0), BlendByte(tint.g, 1, 0), BlendByte(tint.b, 1, 0), 255};
    ForEachCoveredSpan(quad, 1, 1, clip, [&](const Span& s) {
      Color32* out = RowOf(target, s.y);
      FillRun(out + s.x0, s.x1 - s.x0, c);
    });
    return;
  }
  // Each byte of the result depends on that byte of the target alone.
  std::array<std::array<std::uint8_t, 256>, 4> table;
  for (int d = 0; d < 256; ++d) {
    const auto dst = static_cast<std::uint8_t>(d);
    table[0][d] = BlendByte(tint.r, a, dst);
    table[1][d] = BlendByte(tint.g, a, dst);
    table[2][d] = BlendByte(tint.b, a, dst);
    table[3][d] = BlendByte(1, a, dst);
  }
  ForEachCoveredSpan(quad, 1, 1, clip, [&](const Span& s) {
    Color32* out = RowOf(target, s.y);
    for (int x = s.x0; x < s.x1; ++x) {
      Color32& p = out[x];
      p = {table[0][p.r], table[1][p.g], table[2][p.b], table[3][p.a]};
    }
  });
}

// Bilinear with clamped edges, tinted; the quad's (0, 0) is the sprite's
// bottom-left corner, though its rows are stored from the top.
void DrawSprite(const Sprite& sprite, const Affine& quad, Color tint, float alpha, Texture2D& target,
                const Clip& clip) {
  const int width = sprite.width, height = sprite.height;
  const double w = width, h = height;
  const std::uint8_t* texels = sprite.rgba.data();
  const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(width) * 4;
  const std::uint64_t red = FixedFactor(tint.r), green = FixedFactor(tint.g), blue = FixedFactor(tint.b);
  const std::uint64_t opacity = AlphaFactor(tint.a * alpha);
  // Where both taps of an axis fall inside the sprite without clamping,
  // within FixedPosition's range.
  constexpr int kMaxTexel = 1 << 29;
  const std::int64_t uEnd = static_cast<std::int64_t>(std::min(width - 1, kMaxTexel)) << 32;
  const std::int64_t vEnd = static_cast<std::int64_t>(std::min(height - 1, kMaxTexel)) << 32;

  const auto shade = [&](auto clamped, Color32& out, std::int64_t u, std::int64_t v) {
    int ix = TexelOf(u), iy = TexelOf(v), ix1 = ix + 1, iy1 = iy + 1;
    if constexpr (decltype(clamped)::value) {
      ix = std::clamp(ix, 0, width - 1), ix1 = std::clamp(ix1, 0, width - 1);
      iy = std::clamp(iy, 0, height - 1), iy1 = std::clamp(iy1, 0, height - 1);
    }
    const std::uint8_t* r0 = texels + static_cast<std::ptrdiff_t>(iy) * stride;
    const std::uint8_t* r1 = texels + static_cast<std::ptrdiff_t>(iy1) * stride;
    const std::ptrdiff_t c0 = static_cast<std::ptrdiff_t>(ix) * 4, c1 = static_cast<std::ptrdiff_t>(ix1) * 4;
    const std::uint8_t *t00 = r0 + c0, *t10 = r0 + c1, *t01 = r1 + c0, *t11 = r1 + c1;
    if ((t00[3] | t10[3] | t01[3] | t11[3]) == 0) return;  // clear, as a frame's middle is
    const std::uint32_t fx = WeightOf(u), fy = WeightOf(v);
    const auto lanes = [&](int low, int high) {
      return Bilinear(Pair(t00[low], t00[high]), Pair(t10[low], t10[high]), Pair(t01[low], t01[high]),
                      Pair(t11[low], t11[high]), fx, fy);
    };
    const std::uint64_t ga = lanes(1, 3);
    const std::uint64_t rb = lanes(0, 2);
    const auto low = [](std::uint64_t pair) { return static_cast<std::uint32_t>(pair & 0xffff); };
    const Lanes src{Pair(ScaleByte(low(rb), red), ScaleByte(static_cast<std::uint32_t>(rb >> 32), blue)),
                    Pair(ScaleByte(low(ga), green), kFullByte)};
    const std::uint32_t a = AlphaOf(static_cast<std::uint32_t>(ga >> 32), opacity);
    if (a == kOpaque) {
      PutPixel(out, src);
    } else {
      MixPixel(out, src, a);
    }
  };

  ForEachCoveredSpan(quad, 1, 1, clip, [&](const Span& s) {
    Color32* out = RowOf(target, s.y) + s.x0;
    const int n = s.x1 - s.x0;
    // Texel coordinates, from the top row, less half a texel.
    const std::int64_t u = FixedPosition(s.p.x * w - 0.5), v = FixedPosition(h - s.p.y * h - 0.5);
    const std::int64_t du = FixedPosition(s.step.x * w), dv = FixedPosition(-s.step.y * h);
    // Only the run's ends, at the sprite's outer half texel, need clamping.
    const Steps inU = StepsWithin(u, du, 0, uEnd, n), inV = StepsWithin(v, dv, 0, vEnd, n);
    ForEachStep(u, du, v, dv, n, Intersect(inU, inV), shade, out);
  });
}

// The texels [x0, x1) × [y0, y1) of `sprite`, rows from the top.
Sprite Region(const Sprite& sprite, int x0, int y0, int x1, int y1) {
  Sprite part;
  part.width = x1 - x0;
  part.height = y1 - y0;
  part.rgba.resize(static_cast<std::size_t>(part.width) * part.height * 4);
  for (int y = 0; y < part.height; ++y) {
    const std::uint8_t* from = &sprite.rgba[(static_cast<std::size_t>(y0 + y) * sprite.width + x0) * 4];
    std::memcpy(&part.rgba[static_cast<std::size_t>(y) * part.width * 4], from, static_cast<std::size_t>(part.width) * 4);
  }
  return part;
}

// Nine parts: the corners at their size, the edges stretched along their
// edge, the middle both ways. Borders wider than the rectangle shrink
// together until they meet.
void DrawSliced(const Sprite& sprite, const Affine& quad, const Rect& rect, Color tint, float alpha, Texture2D& target,
                const Clip& clip) {
  const int w = sprite.width, h = sprite.height;
  const int left = std::clamp(sprite.borderLeft, 0, w), right = std::clamp(sprite.borderRight, 0, w - left);
  const int bottom = std::clamp(sprite.borderBottom, 0, h), top = std::clamp(sprite.borderTop, 0, h - bottom);
  if (!(rect.width > 0) || !(rect.height > 0)) return;
  const float across = std::min(1.0f, rect.width / static_cast<float>(std::max(left + right, 1)));
  const float up = std::min(1.0f, rect.height / static_cast<float>(std::max(bottom + top, 1)));
  // Fractions of the quad, left to right and bottom to top, and the texel
  // columns and rows (from the top) that each band takes.
  const std::array<float, 4> fx{0, left * across / rect.width, 1 - right * across / rect.width, 1};
  const std::array<float, 4> fy{0, bottom * up / rect.height, 1 - top * up / rect.height, 1};
  const std::array<int, 4> tx{0, left, w - right, w};
  const std::array<int, 4> ty{h, h - bottom, top, 0};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (!(fx[i + 1] > fx[i]) || !(fy[j + 1] > fy[j]) || tx[i + 1] <= tx[i] || ty[j] <= ty[j + 1]) continue;
      const Sprite part = Region(sprite, tx[i], ty[j + 1], tx[i + 1], ty[j]);
      const Vector2 origin = quad.origin + quad.ex * fx[i] + quad.ey * fy[j];
      const Affine piece = MakeAffine(origin, quad.ex * (fx[i + 1] - fx[i]), quad.ey * (fy[j + 1] - fy[j]));
      DrawSprite(part, piece, tint, alpha, target, clip);
    }
  }
}

void DrawImage(const Image& image, float alpha, Texture2D& target, const Clip& clip) {
  const RectTransform* rt = image.rectTransform();
  const Color tint = image.color;
  // Nothing shows through a clear colour or group, sprite or not.
  if (!rt || !(tint.a * alpha > 0)) return;
  const std::array<Vector3, 4> c = rt->GetWorldCorners();
  const Affine quad = MakeAffine(c[0].xy(), c[3].xy() - c[0].xy(), c[1].xy() - c[0].xy());
  const Sprite* sprite = image.sprite.get();
  if (HasPixels(sprite) && image.type == Image::Type::Sliced) {
    DrawSliced(*sprite, quad, rt->rect(), tint, alpha, target, clip);
  } else if (HasPixels(sprite)) {
    DrawSprite(*sprite, quad, tint, alpha, target, clip);
  } else {
    DrawFlat(quad, tint, std::min(tint.a * alpha, 1.0f), target, clip);
  }
}

// [SECTION] Texts ------------------------------------------------------------

struct GlyphBitmap {
  int width = 0, rows = 0;
  int left = 0, top = 0;  // from the pen origin to the bitmap's top-left, y up
  // Rows from the top, inside a border of one zero texel: bilinear taps
  // past the edge read zeros without a test.
  std::vector<std::uint8_t> coverage;
  int stride() const { return width + 2; }
};

// FreeType faces of our own for drawing: Font keeps its face for metrics
// only, so the same face of the same file is opened again here.
class GlyphCache {
 public:
  // A font's face, null when it cannot be opened, and its glyphs by
  // codepoint and pixel size.
  struct Family {
    FT_Face face = nullptr;
    std::unordered_map<std::uint64_t, GlyphBitmap> glyphs;
  };

  GlyphCache() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~GlyphCache() {
    for (auto& [name, family] : families_) {
      if (family.face) FT_Done_Face(family.face);
    }
    if (library_) FT_Done_FreeType(library_);
  }
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  Family& For(const Font& font) {
    const std::string key = font.path() + '#' + std::to_string(font.faceIndex());
    if (auto it = families_.find(key); it != families_.end()) return it->second;
    Family& family = families_[key];
    family.face = OpenFace(font);
    return family;
  }

  static const GlyphBitmap& Get(Family& family, char32_t codepoint, int pixelSize) {
    const std::uint64_t key = static_cast<std::uint64_t>(codepoint) << 32 | static_cast<std::uint32_t>(pixelSize);
    if (auto it = family.glyphs.find(key); it != family.glyphs.end()) return it->second;
    GlyphBitmap& glyph = family.glyphs[key];
    if (family.face) Rasterise(family.face, codepoint, pixelSize, glyph);
    return glyph;
  }

 private:
  FT_Face OpenFace(const Font& font) {
    FT_Face face = nullptr;
    if (!library_ || !font.loaded()) return face;
    if (FT_New_Face(library_, font.path().c_str(), font.faceIndex(), &face) != 0) {
      Debug::LogWarning("ui draw: cannot open " + font.path() + " again; the text of " + font.familyName() +
                        " is not drawn");
      return nullptr;
    }
    return face;
  }

  static void Rasterise(FT_Face face, char32_t codepoint, int pixelSize, GlyphBitmap& out) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return;
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.rows = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    if (out.width == 0 || out.rows == 0) return;
    const int stride = out.stride();
    out.coverage.assign(static_cast<std::size_t>(stride) * (out.rows + 2), 0);
    for (int r = 0; r < out.rows; ++r) {
      const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
      std::uint8_t* dst = &out.coverage[static_cast<std::size_t>(r + 1) * stride + 1];
      for (int x = 0; x < out.width; ++x) {
        std::uint8_t value = 0;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
          value = row[x];
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
          value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
        dst[x] = value;
      }
    }
  }

  FT_Library library_ = nullptr;
  std::map<std::string, Family, std::less<>> families_;
};

GlyphCache& Glyphs() {
  static GlyphCache cache;
  return cache;
}

// The colour a text's glyphs blend, and the alpha factor for coverage.
struct Ink {
  Lanes colour;
  std::uint64_t opacity;
};

// Bilinear coverage, zero outside; the frame is the bitmap's pixels from its
// top-left.
void DrawGlyph(const GlyphBitmap& glyph, const Affine& map, const Ink& ink, Texture2D& target, const Clip& clip) {
  const int stride = glyph.stride();
  const std::uint8_t* coverage = glyph.coverage.data();
  const auto shade = [&](auto clamped, Color32& out, std::int64_t u, std::int64_t v) {
    int ix = TexelOf(u), iy = TexelOf(v);
    if constexpr (decltype(clamped)::value) {
      ix = std::clamp(ix, -1, glyph.width - 1);
      iy = std::clamp(iy, -1, glyph.rows - 1);
    }
    const std::uint8_t* t = coverage + static_cast<std::ptrdiff_t>(iy + 1) * stride + (ix + 1);
    const std::uint32_t c = Bilinear<std::uint32_t>(t[0], t[1], t[stride], t[stride + 1], WeightOf(u), WeightOf(v));
    if (c != 0) MixPixel(out, ink.colour, AlphaOf(c, ink.opacity));  // no write between strokes
  };
  // Where the taps fall in the bitmap or its border without clamping.
  const std::int64_t uMin = -(std::int64_t{1} << 32), uEnd = static_cast<std::int64_t>(glyph.width) << 32;
  const std::int64_t vMin = -(std::int64_t{1} << 32), vEnd = static_cast<std::int64_t>(glyph.rows) << 32;

  ForEachCoveredSpan(map, static_cast<float>(glyph.width), static_cast<float>(glyph.rows), clip, [&](const Span& s) {
    Color32* out = RowOf(target, s.y) + s.x0;
    const int n = s.x1 - s.x0;
    const std::int64_t u = FixedPosition(s.p.x - 0.5), v = FixedPosition(s.p.y - 0.5);
    const std::int64_t du = FixedPosition(s.step.x), dv = FixedPosition(s.step.y);
    // Inside the frame every tap is in the border; only rounding at a run's
    // ends can stray.
    const Steps inU = StepsWithin(u, du, uMin, uEnd, n), inV = StepsWithin(v, dv, vMin, vEnd, n);
    ForEachStep(u, du, v, dv, n, Intersect(inU, inV), shade, out);
  });
}

// What drawing a graphic's glyphs needs: the font's faces, its local units as
// screen pixels, and the scale that sets the raster size (the sharper axis;
// the other is resampled). None when the font or the placement is unusable.
struct GlyphFrame {
  GlyphCache::Family* family;
  Affine local;
  float scale;
};

std::optional<GlyphFrame> FrameOf(const RectTransform& rt, const Font& font) {
  if (!font.loaded()) return std::nullopt;  // reported once, when the font was opened
  GlyphCache::Family& family = Glyphs().For(font);
  if (!family.face) return std::nullopt;
  rt.ForceUpdateRectTransforms();
  const Matrix4x4 toScreen = rt.localToWorldMatrix();
  const Vector2 o = toScreen.MultiplyPoint3x4({0, 0, 0}).xy();
  const Affine local = MakeAffine(o, toScreen.MultiplyPoint3x4({1, 0, 0}).xy() - o,
                                  toScreen.MultiplyPoint3x4({0, 1, 0}).xy() - o);
  if (!local.invertible()) return std::nullopt;
  const Vector3 lossy = rt.lossyScale();
  return GlyphFrame{&family, local, std::max(std::fabs(lossy.x), std::fabs(lossy.y))};
}

void DrawText(const Text& text, float alpha, Texture2D& target, const Clip& clip) {
  const RectTransform* rt = text.rectTransform();
  const Color tint = text.color;
  if (!rt || text.text.empty() || !(tint.a * alpha > 0)) return;
  const std::shared_ptr<Font> font = text.font ? text.font : Font::Default();
  const std::optional<GlyphFrame> frame = FrameOf(*rt, *font);
  if (!frame) return;
  GlyphCache::Family& family = *frame->family;
  const Affine& local = frame->local;
  const float scale = frame->scale;
  const Ink ink{{Pair(FixedByte(tint.r), FixedByte(tint.b)), Pair(FixedByte(tint.g), kFullByte)},
                AlphaFactor(tint.a * alpha)};

  for (const PlacedGlyph& placed : text.LayoutGlyphs()) {
    if (placed.size <= 0) continue;
    const float pixels = std::round(static_cast<float>(placed.size) * scale);
    if (!(pixels >= 1)) continue;
    const int pixelSize = static_cast<int>(std::min(pixels, static_cast<float>(kMaxGlyphPixels)));
    const GlyphBitmap& glyph = GlyphCache::Get(family, placed.codepoint, pixelSize);
    if (glyph.width == 0 || glyph.rows == 0) continue;
    // Bitmap pixels, x right and y down from its top-left, in the text's
    // local units.
    const float unit = static_cast<float>(placed.size) / static_cast<float>(pixelSize);
    const Vector2 topLeft = placed.origin + Vector2{static_cast<float>(glyph.left), static_cast<float>(glyph.top)} * unit;
    const Affine map = MakeAffine(local.Apply(topLeft), local.ex * unit, local.ey * -unit);
    DrawGlyph(glyph, map, ink, target, clip);
  }
}

// The largest pixel size, from `height` down, at which the glyph's bitmap
// fits `width` by `height` pixels; glyphs are not square, so the em alone
// does not tell.
int FittingSize(GlyphCache::Family& family, char32_t codepoint, float width, float height) {
  constexpr int kRefits = 4;  // bitmaps round outwards, so a rescaled one may still spill by a pixel
  int size = static_cast<int>(std::min(std::floor(height), static_cast<float>(kMaxGlyphPixels)));
  for (int pass = 0; pass <= kRefits && size >= 1; ++pass) {
    const GlyphBitmap& glyph = GlyphCache::Get(family, codepoint, size);
    if (glyph.width == 0 || glyph.rows == 0) return size;
    const float fit = std::min(width / static_cast<float>(glyph.width), height / static_cast<float>(glyph.rows));
    if (fit >= 1) return size;
    size = std::min(size - 1, static_cast<int>(std::floor(static_cast<float>(size) * fit)));
  }
  return size;
}

void DrawIcon(const Icon& icon, float alpha, Texture2D& target, const Clip& clip) {
  const RectTransform* rt = icon.rectTransform();
  const Color tint = icon.color;
  if (!rt || !(tint.a * alpha > 0)) return;
  const std::shared_ptr<Font> font = icon.UsedFont();
  const std::optional<GlyphFrame> frame = FrameOf(*rt, *font);
  if (!frame) return;
  GlyphCache::Family& family = *frame->family;
  const Affine& local = frame->local;
  const float scale = frame->scale;
  const Rect area = rt->rect();
  if (!(scale > 0) || !(area.width > 0) || !(area.height > 0)) return;
  const char32_t codepoint = Icon::Codepoint(icon.name);
  const int pixelSize = FittingSize(family, codepoint, area.width * scale, area.height * scale);
  if (pixelSize < 1) return;
  const GlyphBitmap& glyph = GlyphCache::Get(family, codepoint, pixelSize);
  if (glyph.width == 0 || glyph.rows == 0) return;
  // The bitmap's own box is centred, not the em: icon glyphs sit unevenly
  // on the baseline.
  const float unit = 1 / scale;
  const Vector2 half{static_cast<float>(glyph.width) * unit / 2, static_cast<float>(glyph.rows) * unit / 2};
  const Vector2 topLeft = area.center() + Vector2{-half.x, half.y};
  const Affine map = MakeAffine(local.Apply(topLeft), local.ex * unit, local.ey * -unit);
  const Ink ink{{Pair(FixedByte(tint.r), FixedByte(tint.b)), Pair(FixedByte(tint.g), kFullByte)},
                AlphaFactor(tint.a * alpha)};
  DrawGlyph(glyph, map, ink, target, clip);
}

// [SECTION] The walk ---------------------------------------------------------

// `clip` narrowed by the masks on `g`, or null when it has none.
std::optional<Clip> MaskedBy(const GameObject& g, const Clip& clip) {
  std::optional<Clip> masked;
  for (RectMask2D* mask : g.GetComponents<RectMask2D>()) {
    const auto* rt = dynamic_cast<const RectTransform*>(g.transform());
    if (!mask->enabled() || !rt) continue;
    if (!masked) masked = clip;
    const std::array<Vector3, 4> c = rt->GetWorldCorners();
    masked->Add(MakeAffine(c[0].xy(), c[3].xy() - c[0].xy(), c[1].xy() - c[0].xy()));
  }
  return masked;
}

// `clip` narrowed to the rectangle of `g`, as a mask on it would narrow it.
Clip WithinRect(const GameObject& g, const Clip& clip) {
  Clip within = clip;
  if (const auto* rt = dynamic_cast<const RectTransform*>(g.transform())) {
    const std::array<Vector3, 4> c = rt->GetWorldCorners();
    within.Add(MakeAffine(c[0].xy(), c[3].xy() - c[0].xy(), c[1].xy() - c[0].xy()));
  }
  return within;
}

void DrawGraphics(const GameObject& g, Texture2D& target, const Clip& clip) {
  const float alpha = CanvasGroup::EffectiveAlpha(&g);
  if (!(alpha > 0)) return;
  for (Graphic* graphic : g.GetComponents<Graphic>()) {
    if (!graphic->enabled()) continue;
    if (auto* image = dynamic_cast<Image*>(graphic)) {
      DrawImage(*image, alpha, target, clip);
    } else if (auto* text = dynamic_cast<Text*>(graphic)) {
      if (text->overflow == Text::Overflow::Spill) {
        DrawText(*text, alpha, target, clip);
      } else {
        DrawText(*text, alpha, target, WithinRect(g, clip));
      }
    } else if (auto* icon = dynamic_cast<Icon*>(graphic)) {
      DrawIcon(*icon, alpha, target, clip);
    }
  }
}

void Draw(GameObject& g, bool inCanvas, Texture2D& target, const Clip& outer) {
  if (!g.activeSelf() || g.destroyPending()) return;
  if (!inCanvas) {
    Canvas* canvas = g.GetComponent<Canvas>();
    inCanvas = canvas && canvas->enabled();
  }
  const std::optional<Clip> masked = inCanvas ? MaskedBy(g, outer) : std::nullopt;
  const Clip& clip = masked ? *masked : outer;
  if (clip.empty()) return;  // the whole subtree is masked away
  if (inCanvas) DrawGraphics(g, target, clip);
  for (std::size_t i = 0; i < g.children().size(); ++i) Draw(*g.children()[i], inCanvas, target, clip);
}

}  // namespace

namespace {

void DrawRoots(Texture2D& target, bool overlays) {
  Engine* engine = Engine::Current();
  if (!engine || target.empty()) return;
  Clip clip;
  clip.x1 = std::min(target.width(), Screen::width());
  clip.y1 = std::min(target.height(), Screen::height());
  if (clip.empty()) return;
  for (const auto& scene : engine->scenes()) {
    if (!scene->isLoaded()) continue;
    for (GameObject* root : scene->GetRootGameObjects()) {
      if ((root->GetComponent<SystemOverlay>() != nullptr) == overlays) Draw(*root, false, target, clip);
    }
  }
}

}  // namespace

void DrawCanvases(Texture2D& target) { DrawRoots(target, false); }

void DrawOverlays(Texture2D& target) { DrawRoots(target, true); }

}  // namespace orolume::platform::ui
