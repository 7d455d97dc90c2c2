#include "scenes/Artwork.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "frame/UI.h"

namespace orolume::scenes {

using platform::Color;
using platform::Sprite;

namespace {

constexpr float kPi = 3.14159265f;
// Samples per pixel along each axis, for smooth edges.
constexpr int kSamples = 4;

// A sprite `size` texels square whose colour at each point (x right, y up,
// both 0 to 1) `paint` gives; the samples of a texel are averaged.
std::shared_ptr<Sprite> Painted(const char* name, int size, const std::function<Color(float, float)>& paint) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->width = sprite->height = size;
  sprite->rgba.assign(static_cast<std::size_t>(size * size * 4), 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size);
          const float v = 1 - (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(size);
          const Color c = paint(u, v);
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      }
      std::uint8_t* p = &sprite->rgba[static_cast<std::size_t>((y * size + x) * 4)];
      // Colour unpremultiplied, so that a half-covered edge keeps its hue.
      const float n = a > 0 ? a : 1;
      p[0] = static_cast<std::uint8_t>(std::lround(255 * r / n));
      p[1] = static_cast<std::uint8_t>(std::lround(255 * g / n));
      p[2] = static_cast<std::uint8_t>(std::lround(255 * b / n));
      p[3] = static_cast<std::uint8_t>(std::lround(255 * a / (kSamples * kSamples)));
    }
  }
  return sprite;
}

constexpr int kMarkTexels = 256;
constexpr int kSpinnerTexels = 128;
constexpr float kSpinnerRing = 0.16f;   // of the radius
constexpr float kSpinnerArc = 0.8f;     // of the circle
constexpr int kFrameTexels = 16;
constexpr int kFrameRim = 6;            // texels, and units of the framed rectangle

// The ridge's height over the disc's lower edge at u, 0 to 1: a higher peak
// left of the middle and a lower one to its right.
float Ridge(float u) {
  const float high = 0.68f - 1.5f * std::fabs(u - 0.4f);
  const float low = 0.52f - 1.3f * std::fabs(u - 0.7f);
  return std::max({high, low, 0.2f});
}

}  // namespace

std::shared_ptr<const Sprite> MarkSprite() {
  const Color ground = UI::themeColor;
  const Color sky = Color::white();
  return Painted("AppMark", kMarkTexels, [&](float u, float v) {
    const float r = std::hypot(u - 0.5f, v - 0.5f);
    if (r > 0.5f) return Color::clear();
    return v > Ridge(u) ? sky : ground;
  });
}

std::shared_ptr<const Sprite> SpinnerSprite() {
  return Painted("TerrainSpinner", kSpinnerTexels, [](float u, float v) {
    const float dx = u - 0.5f, dy = v - 0.5f;
    const float r = std::hypot(dx, dy);
    if (r > 0.5f || r < 0.5f * (1 - kSpinnerRing)) return Color::clear();
    // Clockwise from the top: the head at 0, the tail fading behind it.
    float turn = std::atan2(dx, dy) / (2 * kPi);
    if (turn < 0) turn += 1;
    const float behind = 1 - turn;
    if (behind > kSpinnerArc) return Color::clear();
    return Color(1, 1, 1, 1 - behind / kSpinnerArc * 0.85f);
  });
}

std::shared_ptr<const Sprite> FrameSprite() {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "SelectionFrame";
  sprite->width = sprite->height = kFrameTexels;
  sprite->rgba.assign(static_cast<std::size_t>(kFrameTexels * kFrameTexels * 4), 255);
  for (int y = kFrameRim; y < kFrameTexels - kFrameRim; ++y) {
    for (int x = kFrameRim; x < kFrameTexels - kFrameRim; ++x) {
      sprite->rgba[static_cast<std::size_t>((y * kFrameTexels + x) * 4 + 3)] = 0;
    }
  }
  sprite->borderLeft = sprite->borderBottom = sprite->borderRight = sprite->borderTop = kFrameRim;
  return sprite;
}

}  // namespace orolume::scenes
