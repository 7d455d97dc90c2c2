#include "platform/services/gallery.h"

#include <fcntl.h>
#include <jpeglib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/device/Device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace orolume::platform {
namespace {

namespace fs = std::filesystem;

// Empty when `name` stays a single entry inside its folder.
std::string CheckName(const char* what, const std::string& name) {
  const std::string label = std::string(what) + " name";
  if (name.empty()) return label + " is empty";
  if (name.find('\0') != std::string::npos) return label + " holds a NUL character";
  if (name == "." || name == "..") return label + " \"" + name + "\" leaves the album";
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
  jpeg_mem_dest(&job.cinfo, &job.buffer, &job.size);
  job.cinfo.image_width = static_cast<JDIMENSION>(image.width());
  job.cinfo.image_height = static_cast<JDIMENSION>(image.height());
  job.cinfo.input_components = 3;
  job.cinfo.in_color_space = JCS_RGB;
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
  job.cinfo.err = jpeg_std_error(&job.errors);
  job.errors.error_exit = OnJpegError;
  job.cinfo.client_data = &job;
  std::vector<JSAMPLE> row(static_cast<std::size_t>(image.width() > 0 ? image.width() : 0) * 3);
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

// Writes every byte and makes it durable, so the name never points at half a
// photo after a crash. With `failHalfway` it stops as a full disk would.
int WriteDurably(int fd, const std::vector<unsigned char>& bytes, bool failHalfway) {
  const std::size_t limit = failHalfway ? bytes.size() / 2 : bytes.size();
  std::size_t done = 0;
  while (done < limit) {
    const ssize_t n = ::write(fd, bytes.data() + done, limit - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  if (failHalfway) return ENOSPC;
  if (::fsync(fd) != 0) return errno;
  return 0;
}

// Gives `from` the name `to` unless `to` exists; 0 or the errno.
int MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // Filesystems without that flag: a hard link refuses an existing name too.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

// A save writes its photo under a hidden temporary name first and holds a lock
// on it until the photo has its own name; a save that was killed in between
// leaves such a file behind, unlocked.
constexpr const char* kTemporaryPrefix = ".saving-";
constexpr std::size_t kTemporaryRandom = 6;  // the characters mkstemp fills in
constexpr int kTemporaryAttempts = 3;

bool IsTemporaryName(const std::string& name) {
  const std::string_view prefix(kTemporaryPrefix);
  if (name.size() != prefix.size() + kTemporaryRandom || name.compare(0, prefix.size(), prefix) != 0) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the temporary files of killed saves from the album. Links and
// anything that is not a plain file are left alone, and so is the file of a
// save in progress, which is locked.
void RemoveStaleTemporaries(const fs::path& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!IsTemporaryName(name)) continue;
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {};
    struct stat named {};
    // Named and opened must be one file: the name may have moved on since it was listed.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named)) {
      if (::unlinkat(dir, name.c_str(), 0) != 0) {
        Debug::LogWarning("gallery: cannot remove " + (folder / name).string() + ": " + std::strerror(errno));
      }
    }
    ::close(fd);
  }
  ::close(dir);
}

// Creates and locks a temporary file in `folder`; the descriptor, or -1 with
// errno set. The lock is taken after the name exists, so a cleaner of another
// process may remove the file in between; then a new one is made.
int CreateTemporary(const fs::path& folder, std::string& path) {
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    path = (folder / (std::string(kTemporaryPrefix) + std::string(kTemporaryRandom, 'X'))).string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0) return -1;
    struct stat opened {};
    struct stat named {};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        SameFile(opened, named)) {
      return fd;
    }
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

std::string Candidate(const std::string& fileName, int attempt) {
  if (attempt == 0) return fileName;
  const fs::path name(fileName);
  return name.stem().string() + "-" + std::to_string(attempt) + name.extension().string();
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

  RemoveStaleTemporaries(folder);

  // Hidden, so that a gallery scan never lists a photo still being written.
  std::string temporary;
  const int fd = CreateTemporary(folder, temporary);
  if (fd < 0) {
    error = "cannot write in " + folder.string() + ": " + std::strerror(errno);
    return {};
  }
  // Shares the lock, which then lasts until the photo has its name; the
  // writing descriptor is closed first, so its errors are still seen.
  const int lock = ::dup(fd);
  // mkstemp makes the file private; photos are for every app to see.
  int failure = lock >= 0 ? 0 : errno;
  if (failure == 0) failure = ::fchmod(fd, 0644) == 0 ? 0 : errno;
  if (failure == 0) failure = WriteDurably(fd, jpeg, device.gallery.failSave);
  if (::close(fd) != 0 && failure == 0) failure = errno;
  std::string path;
  if (failure != 0) {
    ::unlink(temporary.c_str());
    error = "cannot write " + (folder / fileName).string() + ": " + std::strerror(failure);
  } else {
    for (int attempt = 0;; ++attempt) {
      const std::string candidate = (folder / Candidate(fileName, attempt)).string();
      failure = MoveWithoutReplacing(temporary, candidate);
      if (failure == 0) path = candidate;
      if (failure != EEXIST) break;
    }
    if (path.empty()) {
      ::unlink(temporary.c_str());
      error = "cannot name " + (folder / fileName).string() + ": " + std::strerror(failure);
    }
  }
  if (lock >= 0) ::close(lock);
  return path;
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
  return answer;
}

}  // namespace orolume::platform
