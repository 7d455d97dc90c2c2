/*
 * Encodes a texture as PNG through libpng into a byte vector, and writes files from that finished
 * vector. A failed encode therefore returns before the target path is touched. Both functions
 * report failure by returning false, with the reason in the optional error string.
 */
#include "platform/render/image_io.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/core/whole_file.h"

namespace orolume::platform {

namespace {

void Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  // The pointer is the `out` vector that EncodePng registers with png_set_write_fn.
  auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

}  // namespace

bool EncodePng(const Texture2D& image, std::vector<unsigned char>& out, std::string* error) {
  out.clear();
  if (image.empty()) {
    Fail(error, "the image is empty");
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A null info covers both failed creations; the destroy call accepts a png that is null.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    Fail(error, "libpng could not start");
    return false;
  }
  // Built before the jump point so that nothing with a destructor is skipped.
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height()));
  const auto* pixels = reinterpret_cast<const png_byte*>(image.pixels().data());
  const std::size_t stride = static_cast<std::size_t>(image.width()) * sizeof(Color32);
  for (int y = 0; y < image.height(); ++y) {
    // Texture rows start at the bottom, PNG rows at the top: with height 3, row 0 points at pixel
    // row 2. The rows point into the image itself, so it must outlive the write.
    rows[static_cast<std::size_t>(y)] =
        const_cast<png_bytep>(pixels + static_cast<std::size_t>(image.height() - 1 - y) * stride);
  }
  // On an error libpng jumps back here and setjmp returns nonzero. Bytes already appended are
  // dropped, so a caller never gets a partial PNG.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    Fail(error, "libpng failed to encode");
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WritePng(const Texture2D& image, const std::string& path, std::string* error) {
  std::vector<unsigned char> bytes;
  if (!EncodePng(image, bytes, error)) return false;
  const std::filesystem::path file(path);
  std::string why;
  // An empty result from WriteWholeFile means failure, with the reason in `why`.
  if (WriteWholeFile(file.parent_path().string(), file.filename().string(), bytes, ExistingFile::kReplace, why)
          .empty()) {
    Fail(error, why);
    return false;
  }
  return true;
}

}  // namespace orolume::platform
