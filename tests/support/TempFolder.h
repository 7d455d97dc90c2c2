#pragma once
// A folder of a test's own under the system's temporary folder. Its name is
// made unique when the object is made, so that tests running side by side
// under ctest, or one after another in one process, never share a folder;
// it goes, with everything in it, when the object does.
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace orolume::testing {

class TempFolder {
 public:
  // `purpose` is part of the name, so that a folder left behind by a killed
  // run says which test made it.
  explicit TempFolder(const std::string& purpose = "test") {
    std::string pattern = (std::filesystem::temp_directory_path() / ("orolume-" + purpose + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
      throw std::runtime_error("cannot make the temporary folder " + pattern + ": " + std::strerror(errno));
    }
    path_ = pattern;
  }
  ~TempFolder() {
    // A failed test may leave anything in it; what cannot be removed stays
    // behind rather than turn the failure into a crash.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // A name inside the folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace orolume::testing
