#pragma once
// Reading back the PNG files the app writes.
#include <png.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace orolume::testing {

struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;  // rows in file order, top first
  // A pixel with y from the bottom, as the screen counts.
  platform::Color32 At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

// Empty for a file that holds no PNG.
inline DecodedPng DecodePng(const std::string& path) {
  DecodedPng out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  image.format = PNG_FORMAT_RGBA;
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    out.rgba.clear();
    return out;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

}  // namespace orolume::testing
