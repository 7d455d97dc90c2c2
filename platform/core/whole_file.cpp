#include "platform/core/whole_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/core/log.h"

namespace orolume::platform {
namespace {

namespace fs = std::filesystem;

// A write goes under a hidden temporary name first and holds a lock on it
// until the file has its own name; a write that was killed in between leaves
// such a file behind, unlocked.
constexpr const char* kTemporaryPrefix = ".saving-";
constexpr std::size_t kTemporaryRandom = 6;  // the characters mkstemp fills in
constexpr int kTemporaryAttempts = 3;
constexpr mode_t kFileMode = 0644;  // pictures are for every app to see
// Far more than anyone saves under one name; past it the folder is stuck.
constexpr int kMaxNameAttempts = 1000;

bool IsTemporaryName(const std::string& name) {
  const std::string_view prefix(kTemporaryPrefix);
  if (name.size() != prefix.size() + kTemporaryRandom || name.compare(0, prefix.size(), prefix) != 0) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the temporary files of killed writes from `folder`. Links and
// anything that is not a plain file are left alone, and so is the file of a
// write in progress, which is locked.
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
        Debug::LogWarning("cannot remove " + (folder / name).string() + ": " + std::strerror(errno));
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

// Writes every byte and makes it durable; 0 or the errno. With `failHalfway`
// it stops as a full disk would.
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

std::string Candidate(const std::string& fileName, int attempt) {
  if (attempt == 0) return fileName;
  const fs::path name(fileName);
  return name.stem().string() + "-" + std::to_string(attempt) + name.extension().string();
}

// Gives the written temporary file its name; the final path, or empty with `error` set.
std::string Name(const std::string& temporary, const fs::path& folder, const std::string& name,
                 ExistingFile existing, std::string& error) {
  const std::string wanted = (folder / name).string();
  if (existing == ExistingFile::kReplace) {
    if (::rename(temporary.c_str(), wanted.c_str()) == 0) return wanted;
    error = "cannot write " + wanted + ": " + std::strerror(errno);
    return {};
  }
  int failure = 0;
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const std::string candidate = (folder / Candidate(name, attempt)).string();
    failure = MoveWithoutReplacing(temporary, candidate);
    if (failure == 0) return candidate;
    if (failure != EEXIST) break;
  }
  error = "cannot name " + wanted + ": " +
          (failure == EEXIST ? "every name up to -" + std::to_string(kMaxNameAttempts - 1) + " is taken"
                             : std::string(std::strerror(failure)));
  return {};
}

}  // namespace

std::string WriteWholeFile(const std::string& folderName, const std::string& name,
                           const std::vector<unsigned char>& bytes, ExistingFile existing, std::string& error,
                           bool failHalfway) {
  const fs::path folder = folderName.empty() ? fs::path(".") : fs::path(folderName);
  RemoveStaleTemporaries(folder);

  // Hidden, so that a gallery scan never lists a file still being written.
  std::string temporary;
  const int fd = CreateTemporary(folder, temporary);
  if (fd < 0) {
    error = "cannot write " + (folder / name).string() + ": " + std::strerror(errno);
    return {};
  }
  // Shares the lock, which then lasts until the file has its name; the
  // writing descriptor is closed first, so its errors are still seen.
  const int lock = ::dup(fd);
  // mkstemp makes the file private.
  int failure = lock >= 0 ? 0 : errno;
  if (failure == 0) failure = ::fchmod(fd, kFileMode) == 0 ? 0 : errno;
  if (failure == 0) failure = WriteDurably(fd, bytes, failHalfway);
  if (::close(fd) != 0 && failure == 0) failure = errno;
  std::string path;
  if (failure != 0) {
    error = "cannot write " + (folder / name).string() + ": " + std::strerror(failure);
  } else {
    path = Name(temporary, folder, name, existing, error);
  }
  if (path.empty()) ::unlink(temporary.c_str());
  if (lock >= 0) ::close(lock);
  return path;
}

}  // namespace orolume::platform
