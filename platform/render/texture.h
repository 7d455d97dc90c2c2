/*
 * Keeps a grid of colours in one contiguous vector, row after row, so callers can address single
 * pixels or walk the whole vector through pixels().
 */
#pragma once
// A picture in memory: RGBA8 pixels, row 0 at the bottom, as the screen's
// pixel coordinates run.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace orolume::platform {

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color32&) const = default;
};

class Texture2D {
 public:
  Texture2D() = default;
  // New pixels are opaque black, from Color32's defaults.
  Texture2D(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }

  Color32 GetPixel(int x, int y) const { return pixels_[Index(x, y)]; }
  void SetPixel(int x, int y, Color32 c) { pixels_[Index(x, y)] = c; }
  std::vector<Color32>& pixels() { return pixels_; }
  const std::vector<Color32>& pixels() const { return pixels_; }
  void Fill(Color32 c) { pixels_.assign(pixels_.size(), c); }

 private:
  // Pixel (1, 2) of a picture 4 wide is entry 2 * 4 + 1 = 9. Nothing checks the range, so callers
  // keep x and y inside the size.
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  int width_ = 0;
  int height_ = 0;
  std::vector<Color32> pixels_;
};

}  // namespace orolume::platform
