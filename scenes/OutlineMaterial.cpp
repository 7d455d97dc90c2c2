// The outline material: white lines along the terrain's silhouettes, where a
// ridge stands in front of farther ground or the sky, drawn over the camera
// image (or the frozen frame) from the terrain camera's depth.
#include "scenes/OutlineMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "platform/render/material.h"

namespace orolume::scenes {

using platform::Color32;
using platform::ImagePassInput;
using platform::Material;
using platform::Texture2D;

namespace {

// A neighbour this much farther (share of the depth, plus metres) makes a
// silhouette; smooth ground seen at a grazing angle stays below it except
// within a few pixels of its horizon.
constexpr float kJumpShare = 0.12f;
constexpr float kJumpMetres = 25;
// The distance ruler's scale: "_Distance" is kilometres over 170.
constexpr float kDistanceUnit = 170000;
// Lines fade towards the viewing distance, to this share of their strength.
constexpr float kFarStrength = 0.35f;
// Without the contrast setting the lines are softer.
constexpr float kSoftStrength = 0.6f;
// The drop shadow under each line, as a share of the line's strength.
constexpr float kShadowStrength = 0.55f;
constexpr int kShadowDepth = 2;  // pixels below the line

std::uint8_t Mix(std::uint8_t from, std::uint8_t to, int weight) {  // weight 0..256
  return static_cast<std::uint8_t>((from * (256 - weight) + to * weight + 128) >> 8);
}

void DrawOutlines(const ImagePassInput& in, Texture2D& out) {
  const Material& m = in.material;
  const int w = in.source.width(), h = in.source.height();
  const std::size_t n = static_cast<std::size_t>(w) * h;

  // The frozen frame shows behind the lines while the view is frozen.
  const auto focus = m.GetFloat("_Focus") >= 0.5f ? m.GetTexture("_FocusTexture") : nullptr;
  const bool useFocus = focus && focus->width() == w && focus->height() == h;
  const std::vector<Color32>& base = useFocus ? focus->pixels() : in.source.pixels();
  std::memcpy(out.pixels().data(), base.data(), n * sizeof(Color32));

  const float alpha = std::clamp(m.GetFloat("_Alpha"), 0.0f, 1.0f);
  if (m.GetFloat("_HideOutLine") >= 0.5f || alpha <= 0 || w < 3 || h < 3) return;
  if (in.depth.size() != n) return;
  const float distance = m.GetFloat("_Distance") * kDistanceUnit;
  const float reach = distance > 0 ? distance : std::numeric_limits<float>::max();
  const float strength = alpha * (m.GetFloat("_Contrast") >= 0.5f ? 1.0f : kSoftStrength);
  const bool shadow = m.GetFloat("_Shadow") >= 0.5f;

  // Line weight per pixel, 0..256: on the near side of a jump in depth to
  // any of the four neighbours one or two pixels away, so lines are two
  // pixels wide whichever way the phone is turned.
  // Lines are few: their pixels are listed, and the weights kept all zero
  // between frames so that nothing full-screen is cleared.
  thread_local std::vector<std::uint16_t> line;
  thread_local std::vector<std::size_t> marked;
  if (line.size() != n) line.assign(n, 0);
  marked.clear();
  const float* depth = in.depth.data();
  auto mark = [&](std::size_t i, float d) {
    const float t = distance > 0 ? d / distance : 0;
    const auto weight = static_cast<std::uint16_t>(std::lround(strength * (1 - (1 - kFarStrength) * t) * 256));
    if (weight == 0) return;
    line[i] = weight;
    marked.push_back(i);
  };
  // Pixels two or more from every edge need no bounds checks.
  for (int y = 0; y < h; ++y) {
    const float* row = depth + static_cast<std::size_t>(y) * w;
    const std::size_t base = static_cast<std::size_t>(y) * w;
    const bool inner = y >= 2 && y + 2 < h;
    for (int x = 0; x < w; ++x) {
      const float d = row[x];
      if (!(d < reach)) continue;
      const float limit = d * (1 + kJumpShare) + kJumpMetres;
      float far;
      if (inner && x >= 2 && x + 2 < w) {
        far = std::max(std::max(std::max(row[x - 1], row[x - 2]), std::max(row[x + 1], row[x + 2])),
                       std::max(std::max(row[x + w], row[x + 2 * w]), std::max(row[x - w], row[x - 2 * w])));
      } else {
        far = 0;
        if (x >= 1) far = std::max(far, row[x - 1]);
        if (x >= 2) far = std::max(far, row[x - 2]);
        if (x + 1 < w) far = std::max(far, row[x + 1]);
        if (x + 2 < w) far = std::max(far, row[x + 2]);
        if (y + 1 < h) far = std::max(far, row[x + w]);
        if (y + 2 < h) far = std::max(far, row[x + 2 * w]);
        if (y >= 1) far = std::max(far, row[x - w]);
        if (y >= 2) far = std::max(far, row[x - 2 * w]);
      }
      if (far > limit) mark(base + x, d);
    }
  }
  Color32* pixels = out.pixels().data();
  if (shadow) {
    const std::size_t rowStride = static_cast<std::size_t>(w);
    for (const std::size_t i : marked) {
      for (int k = 1; k <= kShadowDepth; ++k) {
        const std::size_t offset = static_cast<std::size_t>(k) * rowStride;
        if (i < offset) break;
        const std::size_t below = i - offset;
        if (line[below]) continue;
        const int weight = static_cast<int>(line[i] * kShadowStrength);
        Color32& p = pixels[below];
        p = {Mix(p.r, 0, weight), Mix(p.g, 0, weight), Mix(p.b, 0, weight), p.a};
      }
    }
  }
  for (const std::size_t i : marked) {
    Color32& p = pixels[i];
    p = {Mix(p.r, 255, line[i]), Mix(p.g, 255, line[i]), Mix(p.b, 255, line[i]), p.a};
  }
  for (const std::size_t i : marked) line[i] = 0;
}

}  // namespace

std::shared_ptr<Material> MakeOutlineMaterial() {
  auto material = std::make_shared<Material>();
  material->pass = DrawOutlines;
  // What the display settings and the distance ruler write once they load.
  material->SetFloat("_Alpha", 1);
  material->SetFloat("_Contrast", 1);
  material->SetFloat("_Shadow", 1);
  material->SetFloat("_Distance", 100.0f / 170.0f);
  material->SetFloat("_Focus", 0);
  material->SetFloat("_HideOutLine", 0);
  return material;
}

}  // namespace orolume::scenes
