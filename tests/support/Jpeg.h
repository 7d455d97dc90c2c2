/*
 * Decodes a JPEG with libjpeg into packed RGB rows that tests can sample. ReadBytes loads the
 * whole file, DecodeJpeg turns the bytes into a DecodedJpeg, and At picks pixels out of it.
 */
#pragma once
// Reading back the JPEG files the gallery writes.
#include <jpeglib.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace orolume::testing {

inline std::string ReadBytes(const std::string& path) {
  // A path that cannot be opened gives an empty string, for which DecodeJpeg returns a 0 by 0
  // image.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct DecodedJpeg {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // rows in file order, top first
  platform::Color32 At(int x, int fileRow) const {
    // At width 4, pixel (2, 1) starts at byte (1 * 4 + 2) * 3 = 18. The caller keeps x and fileRow
    // inside the image.
    const std::size_t i = (static_cast<std::size_t>(fileRow) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2], 255};
  }
};

// Empty for bytes that hold no JPEG.
inline DecodedJpeg DecodeJpeg(const std::string& bytes) {
  DecodedJpeg out;
  if (bytes.empty()) return out;
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  // Reading the header fills in defaults, so this has to come after it and before the start; the
  // buffer size relies on three bytes a pixel.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out.width = static_cast<int>(cinfo.output_width);
  out.height = static_cast<int>(cinfo.output_height);
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out.rgb.data() + static_cast<std::size_t>(cinfo.output_scanline) * out.width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

}  // namespace orolume::testing
