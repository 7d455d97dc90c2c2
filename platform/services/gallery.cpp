/*
 * Encodes a texture as a JPEG in memory and writes it into an album folder once the device's
 * permission answer is granted. Control runs through name checks, encoding and folder creation to
 * the file write, so a bad name or a failed encode leaves the disk untouched. Helpers hand
 * failures back as text in `error`, and the public entry turns an empty path into a log line and a
 * false callback. libjpeg errors travel by longjmp and end inside EncodeJpeg.
 */
#include "platform/services/gallery.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/whole_file.h"
#include "platform/device/Device.h"

namespace orolume::platform {
namespace {

namespace fs = std::filesystem;

// Empty when `name` stays a single entry inside its folder.
std::string CheckName(const char* what, const std::string& name) {
  // With `what` as "album" and `name` as "a/b", the result reads: album name "a/b" holds a path
  // separator.
  const std::string label = std::string(what) + " name";
  if (name.empty()) return label + " is empty";
  if (name.find('\0') != std::string::npos) return label + " holds a NUL character";
  if (name == "." || name == "..") return label + " \"" + name + "\" leaves the album";
  // Joining a name that starts with "/" onto an fs::path would replace the folder before it, so
  // separators must be refused before Save builds its path.
  if (name.find_first_of("/\\") != std::string::npos) return label + " \"" + name + "\" holds a path separator";
  return {};
}

// libjpeg reports errors by calling error_exit, which must not return; the
// jump brings control back to the encoder with the message. Everything the
// encoder touches after setjmp lives here, so the jump clobbers nothing.
struct JpegJob {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX] = {};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
  auto* job = static_cast<JpegJob*>(cinfo->client_data);
  (*cinfo->err->format_message)(cinfo, job->message);
  std::longjmp(job->jump, 1);
}

// Image files run top row first, the texture bottom row first.
void Compress(JpegJob& job, const Texture2D& image, std::vector<JSAMPLE>& row) {
  jpeg_create_compress(&job.cinfo);
  // Given a null buffer and size 0, libjpeg allocates the output with malloc, which is why
  // EncodeJpeg releases it with free.
  jpeg_mem_dest(&job.cinfo, &job.buffer, &job.size);
  job.cinfo.image_width = static_cast<JDIMENSION>(image.width());
  job.cinfo.image_height = static_cast<JDIMENSION>(image.height());
  job.cinfo.input_components = 3;
  job.cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; they also reset the quality, so
  // that is set afterwards.
  jpeg_set_defaults(&job.cinfo);
  jpeg_set_quality(&job.cinfo, 100, TRUE);
  jpeg_start_compress(&job.cinfo, TRUE);
  for (int y = image.height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.width(); ++x) {
      const Color32 c = image.GetPixel(x, y);
      row[3 * static_cast<std::size_t>(x)] = c.r;
      row[3 * static_cast<std::size_t>(x) + 1] = c.g;
      row[3 * static_cast<std::size_t>(x) + 2] = c.b;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&job.cinfo, rows, 1);
  }
  jpeg_finish_compress(&job.cinfo);
}

bool EncodeJpeg(const Texture2D& image, std::vector<unsigned char>& out, std::string& error) {
  JpegJob job;
  // jpeg_create_compress clears the struct but keeps `err` and `client_data`, so its own errors
  // already reach OnJpegError.
  job.cinfo.err = jpeg_std_error(&job.errors);
  job.errors.error_exit = OnJpegError;
  job.cinfo.client_data = &job;
  std::vector<JSAMPLE> row(static_cast<std::size_t>(image.width() > 0 ? image.width() : 0) * 3);
  // The direct call yields 0 and goes on to Compress; a libjpeg error comes back here with 1.
  // `row` is built above this point because a jump past a vector's destructor would be undefined
  // behaviour.
  if (setjmp(job.jump) != 0) {
    error = std::string("cannot encode the JPEG: ") + job.message;
    jpeg_destroy_compress(&job.cinfo);
    std::free(job.buffer);
    return false;
  }
  Compress(job, image, row);
  out.assign(job.buffer, job.buffer + job.size);
  jpeg_destroy_compress(&job.cinfo);
  std::free(job.buffer);
  return true;
}

// The final path, or empty with `error` set.
std::string Save(device::Device& device, const Texture2D& image, const std::string& album,
                 const std::string& fileName, std::string& error) {
  if (device.app.picturesFolder.empty()) {
    error = "the device has no pictures folder";
    return {};
  }
  for (const auto& [what, name] : {std::pair{"album", &album}, std::pair{"file", &fileName}}) {
    error = CheckName(what, *name);
    if (!error.empty()) return {};
  }

  std::vector<unsigned char> jpeg;
  if (!EncodeJpeg(image, jpeg, error)) return {};

  const fs::path folder = fs::path(device.app.picturesFolder) / album;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot create " + folder.string() + ": " + ec.message();
    return {};
  }

  return WriteWholeFile(folder.string(), fileName, jpeg, ExistingFile::kKeep, error, device.gallery.failSave);
}

}  // namespace

int Gallery::SaveImageToGallery(const Texture2D& image, const std::string& album, const std::string& fileName,
                                SaveCallback callback) {
  Engine* engine = Engine::Current();
  if (!engine) {
    Debug::LogError("gallery: no device to save to");
    return kDenied;
  }
  device::Device& device = engine->device();
  const int answer = device.gallery.permission;
  if (answer != kGranted) return answer;

  std::string error;
  const std::string path = Save(device, image, album, fileName, error);
  if (path.empty()) {
    Debug::LogError("gallery: " + error);
  } else {
    device.gallery.saved.push_back(path);
  }
  if (callback) callback(!path.empty(), path);
  // Still kGranted when the save itself failed; only the callback and the log tell that.
  return answer;
}

}  // namespace orolume::platform
