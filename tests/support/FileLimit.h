#pragma once
// Runs a write in a child process whose files may not grow past a limit: the
// write then fails as on a full disk, or the process is killed mid-write.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/render/texture.h"

namespace orolume::testing {

enum class PastTheLimit {
  kWriteFails,    // the write returns an error, as on a full disk
  kProcessKilled  // the process dies in the middle of the write
};

// The child's wait status; the child exits 0 when `write` returns true.
inline int WriteWithFileLimit(std::size_t bytes, PastTheLimit past, const std::function<bool()>& write) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (past == PastTheLimit::kWriteFails) ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    ::_exit(write() ? 0 : 1);
  }
  int status = -1;
  if (child > 0) ::waitpid(child, &status, 0);
  return status;
}

// A picture that compresses badly, so that its PNG runs to many kilobytes.
inline platform::Texture2D Noise(int w, int h) {
  platform::Texture2D image(w, h);
  std::uint32_t state = 12345;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      state = state * 1664525u + 1013904223u;
      image.SetPixel(x, y, {static_cast<std::uint8_t>(state >> 24), static_cast<std::uint8_t>(state >> 16),
                            static_cast<std::uint8_t>(state >> 8), 255});
    }
  }
  return image;
}

}  // namespace orolume::testing
