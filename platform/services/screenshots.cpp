/*
 * Encodes a texture as PNG and writes it under the first free name in the device's screenshots
 * folder. Save finds the device and does the logging and record keeping, while the helpers only
 * hand back a path or an error text. Encoding comes before any file work, so an image that cannot
 * be encoded leaves neither folder nor file behind.
 */
#include "platform/services/screenshots.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/Device.h"
#include "platform/render/image_io.h"

namespace orolume::platform {
namespace {

namespace fs = std::filesystem;

// Far more than a developer takes in one second; past it the folder is stuck.
constexpr int kMaxNameAttempts = 1000;

// Returns the reason for refusal, or an empty text for a usable name. The NUL test matters because
// open takes a C string and would cut the name short there.
std::string CheckName(const std::string& name) {
  if (name.empty()) return "the file name is empty";
  if (name.find('\0') != std::string::npos) return "the file name holds a NUL character";
  if (name == "." || name == "..") return "the file name \"" + name + "\" leaves the folder";
  if (name.find_first_of("/\\") != std::string::npos) return "the file name \"" + name + "\" holds a path separator";
  return {};
}

// The number goes before the last extension only: "shot.png" at attempt 2 gives "shot-2.png", and
// "a.tar.gz" at attempt 1 gives "a.tar-1.gz".
std::string Candidate(const std::string& fileName, int attempt) {
  if (attempt == 0) return fileName;
  const fs::path name(fileName);
  return name.stem().string() + "-" + std::to_string(attempt) + name.extension().string();
}

// Writes every byte and makes it durable; 0 or the errno.
int WriteAll(int fd, const std::vector<unsigned char>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than asked, so each round continues from `done`; an interrupted
    // call is simply repeated.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return ::fsync(fd) == 0 ? 0 : errno;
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
  if (!EncodePng(image, png, &error)) return {};

  const fs::path folder(folderName);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot create " + folder.string() + ": " + ec.message();
    return {};
  }
  // O_EXCL makes the existence check and the creation one step, so two savers cannot both claim a
  // name. Only EEXIST moves on to the next number; other errors end the save.
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const std::string path = (folder / Candidate(fileName, attempt)).string();
    // A new file only: an existing one, or a link, keeps its name and the next one is tried.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = "cannot write " + path + ": " + std::strerror(errno);
      return {};
    }
    int failure = WriteAll(fd, png);
    // Closing can also report a failed write, but an earlier errno is kept because it names the
    // first cause. On failure the partial file is removed, so its name is free again.
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
      ::unlink(path.c_str());
      error = "cannot write " + path + ": " + std::strerror(failure);
      return {};
    }
    return path;
  }
  error = "cannot name " + (folder / fileName).string() + ": every name up to -" +
          std::to_string(kMaxNameAttempts - 1) + " is taken";
  return {};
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
  // An empty path is the sole failure signal, so only files that were completely written join the
  // device's list.
  if (path.empty()) {
    Debug::LogError("screenshots: " + error);
  } else {
    device.screenshots.saved.push_back(path);
  }
  return path;
}

}  // namespace orolume::platform
