/*
 * Encodes a texture as a PNG and writes it into the device's screenshots folder. Save finds the
 * device and passes its folder to Write, which checks the name, encodes, creates the folder and
 * writes, stopping at the first failure. An empty path stands for failure throughout, with the
 * reason carried in `error` until Save logs it.
 */
#include "platform/services/screenshots.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/whole_file.h"
#include "platform/device/Device.h"
#include "platform/render/image_io.h"

namespace orolume::platform {
namespace {

namespace fs = std::filesystem;

std::string CheckName(const std::string& name) {
  if (name.empty()) return "the file name is empty";
  if (name.find('\0') != std::string::npos) return "the file name holds a NUL character";
  if (name == "." || name == "..") return "the file name \"" + name + "\" leaves the folder";
  // A separator could lead the joined path into another folder, so "a/b.png" is refused rather
  // than split.
  if (name.find_first_of("/\\") != std::string::npos) return "the file name \"" + name + "\" holds a path separator";
  return {};
}

// The final path, or empty with `error` set.
std::string Write(const std::string& folderName, const Texture2D& image, const std::string& fileName,
                  std::string& error) {
  if (folderName.empty()) {
    error = "the device has no screenshots folder";
    return {};
  }
  error = CheckName(fileName);
  if (!error.empty()) return {};
  std::vector<unsigned char> png;
  // Encoding comes before the folder is created, so a failed encode leaves no empty folder behind.
  if (!EncodePng(image, png, &error)) return {};

  const fs::path folder(folderName);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot create " + folder.string() + ": " + ec.message();
    return {};
  }
  return WriteWholeFile(folder.string(), fileName, png, ExistingFile::kKeep, error);
}

}  // namespace

std::string Screenshots::Save(const Texture2D& image, const std::string& fileName) {
  Engine* engine = Engine::Current();
  if (!engine) {
    Debug::LogError("screenshots: no device to save to");
    return {};
  }
  device::Device& device = engine->device();
  std::string error;
  const std::string path = Write(device.screenshots.folder, image, fileName, error);
  if (path.empty()) {
    Debug::LogError("screenshots: " + error);
  } else {
    // Records the path that the write returned, which can differ from `fileName` because kKeep
    // leaves an existing file in place.
    device.screenshots.saved.push_back(path);
  }
  return path;
}

}  // namespace orolume::platform
