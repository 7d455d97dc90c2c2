/*
 * Saves textures through the gallery service and checks what reaches the disk, the callback, the
 * device's list of saved photos and the error log. The fixture places the simulated device's
 * pictures folder inside a temporary folder, and its save helper appends each callback to one
 * list. Results are read straight after the call, without running a frame, so the permission
 * answer or a forced failure has to be set on the device before saving. Tests that loop over rows
 * clear the shared lists themselves, or one row's result would count in the next.
 */
#include "platform/services/gallery.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "tests/support/Jpeg.h"
#include "tests/support/TempFolder.h"

namespace orolume::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Call {
  bool success;
  std::string path;
};

// Every entry of `folder`, hidden ones too, sorted; none when it is absent.
std::vector<std::string> Entries(const fs::path& folder) {
  // The error_code overload turns a missing folder into an empty range instead of an exception, so
  // this list cannot tell an absent folder from an empty one; use fs::exists where that matters.
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
  // Directory order is unspecified, while ElementsAre compares position by position.
  std::sort(names.begin(), names.end());
  return names;
}

using orolume::testing::DecodedJpeg;
using orolume::testing::DecodeJpeg;

std::string ReadBytes(const fs::path& path) { return orolume::testing::ReadBytes(path.string()); }

class GalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pictures folder is only named here, not created, so a save has to make it along with the
    // album. It sits one level below the root so that a file escaping from it can still be found.
    root_ = temp_.path();
    pictures_ = root_ / "Pictures";
    device.app.picturesFolder = pictures_.string();
  }

  // Returns the permission answer, not the outcome of the write: a failed save still gives
  // kGranted, and only the callback tells of the failure.
  int Save(const std::string& album, const std::string& fileName, const Texture2D& image = Texture2D(16, 16)) {
    return Gallery::SaveImageToGallery(image, album, fileName, [this](bool success, const std::string& path) {
      calls.push_back({success, path});
    });
  }

  // Regular files anywhere under the test's folder, outside the pictures too.
  std::vector<std::string> FilesUnderRoot() const {
    // Unsorted, so fit for checks of emptiness only. The iterator has no error_code here and
    // throws if the root is missing.
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      if (entry.is_regular_file()) files.push_back(entry.path().string());
    }
    return files;
  }

  // Members are destroyed in reverse order, so the folder outlives the engine and device; the
  // device has to precede the engine that is built on it.
  testing::TempFolder temp_{"gallery"};
  fs::path root_;
  fs::path pictures_;
  device::Device device;
  Engine engine{device};
  std::vector<Call> calls;
};

TEST_F(GalleryTest, OnlyAGrantedAnswerWritesAndCallsBack) {
  struct Row {
    int answer;
    bool writes;
  };
  for (const Row row : {Row{0, false}, Row{2, false}, Row{1, true}}) {
    SCOPED_TRACE(row.answer);
    // An album for each answer keeps the check for an absent folder independent of what another
    // row wrote.
    const std::string album = "Album" + std::to_string(row.answer);
    calls.clear();
    device.gallery.saved.clear();
    device.gallery.permission = row.answer;

    EXPECT_EQ(Save(album, "view.jpg"), row.answer);

    const std::string path = (pictures_ / album / "view.jpg").string();
    if (row.writes) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_TRUE(calls[0].success);
      EXPECT_EQ(calls[0].path, path);
      EXPECT_THAT(device.gallery.saved, ElementsAre(path));
      EXPECT_THAT(Entries(pictures_ / album), ElementsAre("view.jpg"));
    } else {
      // A refusal makes no callback at all, not one reporting failure, so a caller learns of it
      // from the return value alone.
      EXPECT_THAT(calls, IsEmpty());
      EXPECT_THAT(device.gallery.saved, IsEmpty());
      EXPECT_FALSE(fs::exists(pictures_ / album));
    }
  }
}

TEST_F(GalleryTest, AFailedWriteIsReportedAndLeavesNoFileBehind) {
  device.gallery.failSave = true;

  EXPECT_EQ(Save("Peaks", "view.jpg"), Gallery::kGranted);

  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].success);
  EXPECT_EQ(calls[0].path, "");
  EXPECT_THAT(device.gallery.saved, IsEmpty());
  EXPECT_THAT(Entries(pictures_ / "Peaks"), IsEmpty());
  // ElementsAre with a single matcher also demands that exactly one error was logged.
  EXPECT_THAT(device.Lines(LogLevel::Error), ElementsAre(::testing::HasSubstr("view.jpg")));
}

TEST_F(GalleryTest, WithoutAPicturesFolderTheSaveFails) {
  device.app.picturesFolder.clear();

  EXPECT_EQ(Save("Peaks", "view.jpg"), Gallery::kGranted);

  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].success);
  EXPECT_THAT(device.Lines(LogLevel::Error), ElementsAre(::testing::HasSubstr("pictures folder")));
  // Searched from the root, so a file written beside the missing pictures folder would show up
  // too.
  EXPECT_THAT(FilesUnderRoot(), IsEmpty());
}

TEST_F(GalleryTest, AnExistingNameIsKeptAndTheNewPhotoGetsASuffix) {
  fs::create_directories(pictures_ / "Peaks");
  // The temporary stream closes at the end of this statement, so the older photo is complete
  // before the first save looks at the folder.
  std::ofstream(pictures_ / "Peaks" / "view.jpg") << "older photo";

  Save("Peaks", "view.jpg");
  Save("Peaks", "view.jpg");

  ASSERT_EQ(calls.size(), 2u);
  // The first save finds view.jpg taken and gets -1; the second finds both names taken and gets
  // -2.
  EXPECT_EQ(calls[0].path, (pictures_ / "Peaks" / "view-1.jpg").string());
  EXPECT_EQ(calls[1].path, (pictures_ / "Peaks" / "view-2.jpg").string());
  EXPECT_EQ(ReadBytes(pictures_ / "Peaks" / "view.jpg"), "older photo");
  EXPECT_THAT(Entries(pictures_ / "Peaks"), ElementsAre("view-1.jpg", "view-2.jpg", "view.jpg"));
}

TEST_F(GalleryTest, NamesThatWouldLeaveTheAlbumAreRefused) {
  struct Row {
    std::string album;
    std::string fileName;
  };
  // Names with an embedded null need an explicit length, or the string would end at the null and
  // look harmless: 8 characters of view.jpg, the null and 4 of .txt make 13. Backslashes are
  // refused too, although POSIX file systems treat them as ordinary characters.
  const std::vector<Row> rows = {
      {"", "view.jpg"},       {"..", "view.jpg"},   {".", "view.jpg"},        {"a/b", "view.jpg"},
      {"/tmp", "view.jpg"},   {"a\\b", "view.jpg"}, {std::string("a\0b", 3), "view.jpg"},
      {"Peaks", ""},          {"Peaks", ".."},      {"Peaks", "../view.jpg"}, {"Peaks", "..\\view.jpg"},
      {"Peaks", std::string("view.jpg\0.txt", 13)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("album \"" + row.album + "\", file \"" + row.fileName + "\"");
    calls.clear();
    device.log.clear();

    EXPECT_EQ(Save(row.album, row.fileName), Gallery::kGranted);

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].success);
    EXPECT_THAT(device.Lines(LogLevel::Error), ElementsAre(::testing::HasSubstr("name")));
  }
  // The saved list is not cleared between rows, so this covers all of them.
  EXPECT_THAT(device.gallery.saved, IsEmpty());
  EXPECT_THAT(FilesUnderRoot(), IsEmpty());
}

TEST_F(GalleryTest, OpeningTheAlbumRemovesOnlyTheTemporariesOfKilledSaves) {
  const fs::path album = pictures_ / "Peaks";
  fs::create_directories(album);
  const auto write = [](const fs::path& path) { std::ofstream(path) << "half a photo"; };
  write(album / ".saving-Ab12Cd");  // a killed save's
  write(album / ".saving-Zz99Yy");  // a save in progress holds its lock
  // A flock belongs to the open file description, so this descriptor conflicts with one the save
  // opens itself, even within one process. It has to stay open until the save is done, since
  // closing it drops the lock.
  const int inProgress = ::open((album / ".saving-Zz99Yy").c_str(), O_RDONLY);
  ASSERT_GE(inProgress, 0);
  ASSERT_EQ(::flock(inProgress, LOCK_EX), 0);
  write(root_ / "outside.txt");
  // The link's name fits the pattern of a temporary, so only its being a link spares it; the same
  // goes for the directory below.
  fs::create_symlink(root_ / "outside.txt", album / ".saving-Lk00Lk");
  fs::create_directory(album / ".saving-Dir123");
  // Near misses, each off in one way: too short a suffix, something after it, a character that is
  // no letter or digit, no leading dot, and an unrelated name.
  for (const char* other : {".saving-abc", ".saving-Ab12Cd.jpg", ".saving-Ab12C!", "saving-Ab12Cd", "view.jpg"}) {
    write(album / other);
  }

  Save("Peaks", "new.jpg");

  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].success);
  EXPECT_THAT(Entries(album), ElementsAre(".saving-Ab12C!", ".saving-Ab12Cd.jpg", ".saving-Dir123", ".saving-Lk00Lk",
                                          ".saving-Zz99Yy", ".saving-abc", "new.jpg", "saving-Ab12Cd", "view.jpg"));
  EXPECT_EQ(ReadBytes(root_ / "outside.txt"), "half a photo") << "a link is not followed";
  ::close(inProgress);
}

// Solid blocks of one chroma block each, so JPEG's colour subsampling keeps
// their colours; the width differs from the height to catch swapped sizes.
TEST_F(GalleryTest, TheFileDecodesToTheTextureTopRowFirstWithoutAlpha) {
  // The alphas differ on purpose: red at alpha 0 would be lost if the save blended or
  // premultiplied the colour.
  const Color32 red{250, 10, 10, 0}, green{10, 240, 20, 128}, yellow{240, 230, 10, 255};
  const Color32 blue{20, 30, 230, 255}, white{255, 255, 255, 7}, black{0, 0, 0, 255};
  Texture2D image(48, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 48; ++x) {
      const bool top = y >= 16;  // row 0 is the bottom
      const int column = x / 16;
      const Color32 topRow[] = {red, green, yellow};
      const Color32 bottomRow[] = {blue, white, black};
      image.SetPixel(x, y, top ? topRow[column] : bottomRow[column]);
    }
  }

  Save("Peaks", "view.jpg", image);

  ASSERT_EQ(calls.size(), 1u);
  ASSERT_TRUE(calls[0].success);
  const DecodedJpeg file = DecodeJpeg(ReadBytes(calls[0].path));
  ASSERT_EQ(file.width, 48);
  ASSERT_EQ(file.height, 32);
  // File rows count from the top, texture rows from the bottom, so file row f is texture row 31 -
  // f. Probe (24, 24) reads texture row 7, in the lower half, and column 24 / 16 = 1, which is
  // white.
  struct Probe {
    int x, fileRow;
    Color32 expected;
  };
  for (const Probe& p : {Probe{0, 0, red}, Probe{24, 0, green}, Probe{47, 0, yellow}, Probe{8, 8, red},
                         Probe{0, 31, blue}, Probe{24, 24, white}, Probe{47, 31, black}}) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.fileRow));
    const Color32 got = file.At(p.x, p.fileRow);
    // JPEG is lossy even on solid blocks, hence a tolerance instead of equality.
    EXPECT_NEAR(got.r, p.expected.r, 6);
    EXPECT_NEAR(got.g, p.expected.g, 6);
    EXPECT_NEAR(got.b, p.expected.b, 6);
  }
}

}  // namespace
}  // namespace orolume::platform
