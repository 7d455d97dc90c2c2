/*
 * Checks how a StatusBar component themes the Android system bar and how its colours are packed. A
 * bar looks at the screen's safe area as frames pass; once a top inset appears it sets the static
 * StatusBar::show, turns full screen off, posts the Android work to the UI thread and removes
 * itself. The tests steer this through a simulated device: they change its screen data or make a
 * bridge method fail, step the engine, then read back window flags, colours and recorded calls.
 */
#include "frame/StatusBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/services/screen.h"

namespace orolume {
namespace {

using namespace platform;
using device::AndroidState;

constexpr int kWidth = 1080, kHeight = 2340;
constexpr float kTopInset = 80;

class StatusBarTest : public ::testing::Test {
 protected:
  StatusBarTest() {
    // The flag is static and outlives a fixture. Left true by an earlier test, it would make a new
    // bar skip its theming.
    StatusBar::show = false;
    device.screen = {kWidth, kHeight, 440, Rect{0, 0, kWidth, kHeight}};
  }

  StatusBar* AddBar(const char* name = "StatusBar") { return GameObject::Create(name)->AddComponent<StatusBar>(); }
  // The rectangle is x, y, width, height with y counted from the bottom, so shortening the height
  // opens the gap at the top: 2340 - 80 = 2260, leaving 80 px above.
  void ReportTopInset() { device.screen.safeArea = Rect{0, 0, kWidth, kHeight - kTopInset}; }
  // Calls are recorded as text with their arguments, so a match needs the exact spelling, quotes
  // included.
  bool Called(const std::string& call) const {
    return std::find(device.bridgeCalls.begin(), device.bridgeCalls.end(), call) != device.bridgeCalls.end();
  }

  // Must stay declared before the engine, which is built on a reference to it and is destroyed
  // first.
  device::Device device;
  Engine engine{device};
};

// The order is alpha, red, green, blue from the top byte down. For the rounding row, 0.499 × 255 =
// 127.2 gives 7F, 0.502 gives 128 or 80, 0.998 gives 254 or FE, and alpha 0.003 gives 0.77,
// rounded to 01.
TEST(StatusBarColour, PacksTheChannelsAsAndroidsColourInteger) {
  struct Case {
    Color colour;
    std::uint32_t argb;
  } cases[] = {
      {Color::clear(), 0x00000000u},
      {Color::FromBytes(0, 0, 0, 127), 0x7F000000u},
      // From alpha 128 on the top bit is set.
      {Color::FromBytes(0, 0, 0, 128), 0x80000000u},
      {Color::FromBytes(18, 52, 86, 255), 0xFF123456u},
      {Color::white(), 0xFFFFFFFFu},
      {Color::FromBytes(126, 188, 50, 200), 0xC87EBC32u},
      // Each channel rounds to the nearest step and stays within a byte.
      {Color(0.499f, 0.502f, 0.998f, 0.003f), 0x017F80FEu},
      {Color(1.5f, -0.2f, 0, 2), 0xFFFF0000u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StatusBar::ToARGB(c.colour), c.argb)
        << c.colour.r << ", " << c.colour.g << ", " << c.colour.b << ", " << c.colour.a;
  }
}

TEST_F(StatusBarTest, ThemesOnlyOnceTheScreenReportsATopInset) {
  // The safe area reaches the top: nothing yet, and the check goes on.
  StatusBar* bar = AddBar();
  engine.Advance(0.2);
  EXPECT_FALSE(StatusBar::show);
  EXPECT_TRUE(device.bridgeCalls.empty());
  EXPECT_TRUE(device.app.fullScreen);
  // The component is still attached, which is how the test sees that the check has not ended.
  EXPECT_EQ(GameObject::Find("StatusBar")->GetComponent<StatusBar>(), bar);

  // A bottom inset alone is no status bar.
  device.screen.safeArea = Rect{0, 100, kWidth, kHeight - 100};
  // Here y + height = 100 + 2240 = 2340, the full screen height, so the top inset is still 0.
  engine.Advance(0.1);
  EXPECT_FALSE(StatusBar::show);

  // The platform reports the top inset late: themed in that frame, done on
  // the UI thread at the next.
  ReportTopInset();
  engine.Frame();
  EXPECT_TRUE(StatusBar::show);
  EXPECT_FALSE(device.app.fullScreen);
  EXPECT_EQ(GameObject::Find("StatusBar")->GetComponent<StatusBar>(), nullptr) << "the component removed itself";
  engine.Frame();
  EXPECT_EQ(device.android.windowFlags,
            AndroidState::kFlagForceNotFullscreen | AndroidState::kFlagDrawsSystemBarBackgrounds);
  // The colour is an optional, so equality with 0 also proves that it was set; an empty optional
  // would not compare equal.
  EXPECT_EQ(device.android.statusBarColor, 0);
  ASSERT_TRUE(device.android.taskDescription);
  EXPECT_EQ(device.android.taskDescription->label, "Orolume") << "no label: the product name";
  EXPECT_EQ(device.android.taskDescription->icon, device.android.packageName);
  EXPECT_EQ(device.android.taskDescription->primaryColor, 0);
  EXPECT_TRUE(Called("window.clearFlags(1024)"));
  EXPECT_TRUE(Called("packageManager.getApplicationIcon(\"org.orolume.app\")"));
  EXPECT_EQ(device.android.liveReferences, 0);

  // A second bar, in this scene or a later one, leaves it at that.
  const std::size_t calls = device.bridgeCalls.size();
  AddBar("Again");
  engine.Advance(0.1);
  EXPECT_EQ(device.bridgeCalls.size(), calls);
}

TEST_F(StatusBarTest, ColoursReachAndroidWithTheirBitsAsTheyAre) {
  // The first argument ends up as the task's primary colour and the second as the status bar
  // colour. Both have the top bit set, so as Android's signed int they are negative: 0xFF000000
  // becomes -16777216.
  StatusBar::SetupAndroidTheme(0x80FF0000u, 0xFF000000u, std::string("山名"));
  engine.Frame();
  EXPECT_EQ(device.android.statusBarColor, static_cast<int>(0xFF000000u));
  ASSERT_TRUE(device.android.taskDescription);
  EXPECT_EQ(device.android.taskDescription->primaryColor, static_cast<int>(0x80FF0000u));
  EXPECT_EQ(device.android.taskDescription->label, "山名");
}

TEST_F(StatusBarTest, BelowApiLevel22OnlyTheWindowFlagsChange) {
  device.android.sdkInt = 21;
  ReportTopInset();
  AddBar();
  engine.Advance(0.1);
  EXPECT_EQ(device.android.windowFlags,
            AndroidState::kFlagForceNotFullscreen | AndroidState::kFlagDrawsSystemBarBackgrounds);
  // Empty, not 0: the colour call was not made at all, unlike the themed case where 0 is stored.
  EXPECT_FALSE(device.android.statusBarColor);
  EXPECT_FALSE(device.android.taskDescription);
  // No warning means the old level takes a planned branch and does not run into a caught failure.
  EXPECT_TRUE(device.Lines(LogLevel::Warning).empty());
}

TEST_F(StatusBarTest, AFailureLeavesTheRestAsItWasAndTheBarStillGoes) {
  // The rows follow the order of the work, so they show how far it got: a failure up to getWindow
  // leaves flags and colour alone, while one from getApplicationIcon on comes after both were
  // applied.
  struct Case {
    const char* failing;
    bool flagsChanged, coloured;
  } cases[] = {
      {"currentActivity", false, false},  // before the post: caught at the check
      {"runOnUiThread", false, false},
      {"getWindow", false, false},        // on the UI thread
      {"getApplicationIcon", true, true},
      {"setTaskDescription", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    StatusBar::show = false;
    // Starts from a value the theming replaces, so that any change can be told from none.
    device.android.windowFlags = AndroidState::kFlagFullscreen;
    device.android.statusBarColor.reset();
    device.android.taskDescription.reset();
    device.failingBridgeMethods = {c.failing};
    ReportTopInset();
    GameObject* holder = GameObject::Create(std::string("Bar ") + c.failing);
    holder->AddComponent<StatusBar>();
    // Long enough for both the check and the body posted to the UI thread.
    engine.Advance(0.1);
    EXPECT_TRUE(StatusBar::show);
    EXPECT_EQ(holder->GetComponent<StatusBar>(), nullptr);
    EXPECT_EQ(device.android.windowFlags != AndroidState::kFlagFullscreen, c.flagsChanged);
    EXPECT_EQ(device.android.statusBarColor.has_value(), c.coloured);
    // Empty in all five cases, because the description is the last thing set and each failure
    // comes before it is stored.
    EXPECT_FALSE(device.android.taskDescription);
    EXPECT_EQ(device.android.uiThreadFailures, 0) << "contained inside the body";
    EXPECT_EQ(device.android.liveReferences, 0);
  }
}

}  // namespace
}  // namespace orolume
