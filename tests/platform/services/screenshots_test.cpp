/*
 * Checks that Screenshots::Save writes a picture as a PNG into the device's screenshots folder,
 * and that a refused, failed or killed save leaves no picture behind. Each test gets a temporary
 * root, a device whose folder points into it, and an engine built on that device. Saved files are
 * decoded again and compared with the picture, or the folder's contents are looked at directly. An
 * empty returned path means failure, and the reason is then read from the device's log.
 */
#include "platform/services/screenshots.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "tests/support/FileLimit.h"
#include "tests/support/Png.h"
#include "tests/support/TempFolder.h"

namespace orolume::platform {
namespace {

namespace fs = std::filesystem;

// A picture whose every pixel tells where it lies, so that a flipped or
// shifted file shows.
Texture2D Gradient(int w, int h) {
  // Red is x * 9 and green is y * 7, so pixel (11, 7) is {99, 49, 200, 255}. The values stay
  // distinct up to x = 28 and y = 36; larger pictures would wrap around in the byte casts.
  Texture2D image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      image.SetPixel(x, y, {static_cast<std::uint8_t>(x * 9), static_cast<std::uint8_t>(y * 7), 200, 255});
    }
  }
  return image;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ScreenshotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = temp_.path();
    // The folder is only named here, not created, so a first save has to make it.
    folder_ = root_ / "shots";
    device.screenshots.folder = folder_.string();
  }

  testing::TempFolder temp_{"screenshots"};
  fs::path root_;
  fs::path folder_;
  // Declared before the engine, which is built from it, so the device is also destroyed after the
  // engine.
  device::Device device;
  Engine engine{device};
};

TEST_F(ScreenshotsTest, ThePictureArrivesAsAPngInTheFolderMadeForIt) {
  const Texture2D image = Gradient(12, 8);
  const std::string path = Screenshots::Save(image, "shot.png");
  ASSERT_EQ(path, (folder_ / "shot.png").string());
  EXPECT_EQ(device.screenshots.saved, std::vector<std::string>{path});
  const testing::DecodedPng file = testing::DecodePng(path);
  ASSERT_EQ(file.width, 12);
  ASSERT_EQ(file.height, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 12; ++x) ASSERT_EQ(file.At(x, y), image.GetPixel(x, y)) << x << "," << y;
  }
}

// Neither an earlier screenshot nor a link planted under the name is
// written over or through.
TEST_F(ScreenshotsTest, AnExistingNameIsNeverReplacedNorALinkFollowed) {
  // The link has to lie in the folder before the first save, so the test makes the folder itself.
  fs::create_directories(folder_);
  const fs::path outside = root_ / "outside.txt";
  std::ofstream(outside) << "keep";
  fs::create_symlink(outside, folder_ / "shot-1.png");

  // The first save finds shot.png free. The second finds it taken, then shot-1.png taken by the
  // link, and ends at shot-2.png.
  const std::string first = Screenshots::Save(Gradient(4, 4), "shot.png");
  const std::string second = Screenshots::Save(Gradient(4, 4), "shot.png");
  EXPECT_EQ(first, (folder_ / "shot.png").string());
  EXPECT_EQ(second, (folder_ / "shot-2.png").string());
  EXPECT_EQ(ReadAll(outside), "keep");
  EXPECT_EQ(testing::DecodePng(second).width, 4);
}

TEST_F(ScreenshotsTest, AFailedSaveWritesNothingAndSaysWhy) {
  struct Case {
    std::string name;
    std::string folder;  // empty: the test's folder
    std::string says;
  } cases[] = {
      {"", "", "the file name is empty"},
      {".", "", "leaves the folder"},
      {"..", "", "leaves the folder"},
      {"../up.png", "", "holds a path separator"},
      {"a\\b.png", "", "holds a path separator"},
      {std::string("a\0b", 3), "", "NUL"},
      // A file where the folder should be: the folder cannot be made, even by root.
      {"shot.png", "blocked/shots", "cannot create"},
      {"shot.png", "none", "the device has no screenshots folder"},
  };
  std::ofstream(root_ / "blocked") << "a file";
  for (const Case& c : cases) {
    // Emptied for each case, so that the single error expected below belongs to this save.
    device.log.clear();
    // An empty entry picks the usual folder, "none" gives the device an empty folder name, and
    // anything else is taken below the root.
    device.screenshots.folder =
        c.folder.empty() ? folder_.string() : c.folder == "none" ? std::string() : (root_ / c.folder).string();
    EXPECT_EQ(Screenshots::Save(Gradient(4, 4), c.name), "") << c.says;
    const std::vector<std::string> errors = device.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << c.says;
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
  }
  EXPECT_TRUE(device.screenshots.saved.empty());
  EXPECT_FALSE(fs::exists(root_ / "up.png"));
  EXPECT_TRUE(!fs::exists(folder_) || fs::is_empty(folder_));
}

// A full disk or a kill in the middle of a screenshot never leaves part of a
// picture under a name, and the next screenshot takes the name itself.
TEST_F(ScreenshotsTest, AFullDiskOrAKillMidWriteLeavesNoPartOfAPicture) {
  using ::orolume::testing::PastTheLimit;
  constexpr std::size_t kLimitBytes = 4096;  // well under the picture's PNG
  const Texture2D picture = ::orolume::testing::Noise(64, 64);
  for (const PastTheLimit past : {PastTheLimit::kWriteFails, PastTheLimit::kProcessKilled}) {
    SCOPED_TRACE(past == PastTheLimit::kWriteFails ? "full disk" : "killed");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The lambda is true when a path came back; exit status 1 stands for a save that returned an
    // empty path.
    const int status = ::orolume::testing::WriteWithFileLimit(
        kLimitBytes, past, [&] { return !Screenshots::Save(picture, "shot.png").empty(); });
    if (past == PastTheLimit::kWriteFails) {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 1) << "reported as failed";
      EXPECT_TRUE(fs::is_empty(folder_)) << "no temporary file left";
    } else {
      EXPECT_TRUE(WIFSIGNALED(status));
    }
    EXPECT_FALSE(fs::exists(folder_ / "shot.png"));

    // Getting shot.png rather than a numbered name shows that the broken attempt did not use up
    // the name.
    EXPECT_EQ(Screenshots::Save(picture, "shot.png"), (folder_ / "shot.png").string());
    EXPECT_EQ(testing::DecodePng((folder_ / "shot.png").string()).width, 64);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
        << "the killed screenshot's temporary file is gone";
  }
}

}  // namespace
}  // namespace orolume::platform
