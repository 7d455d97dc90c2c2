/*
 * Checks photo capture in three parts: turning the screen image for the four holds, naming the
 * file, and whole captures on a simulated device. The first two call static functions directly.
 * The captures use a fixture that builds a small canvas, triggers the capture inside an engine
 * frame, and then looks at the screen image, the simulated gallery and the restored interface. The
 * GPS flags are static, so the name test sets them back to false when it is done.
 */
#include "view/control/TakePicture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <utility>

#include "frame/Toast.h"
#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/device/Device.h"
#include "platform/render/render.h"
#include "platform/services/location.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "view/geo/GPS.h"
#include "view/geo/GPSInfo.h"
#include "platform/services/location.h"
#include "tests/support/TempFolder.h"

namespace orolume {
namespace {

using namespace platform;

// A 3 × 2 screen whose pixels carry their own coordinates.
Texture2D Fixture() {
  Texture2D t(3, 2);
  for (int y = 0; y < 2; ++y) {
    // Red holds the column and green the row, so the six pixels all differ and a mirrored or
    // shifted result cannot match by chance.
    for (int x = 0; x < 3; ++x) t.SetPixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
  }
  return t;
}

TEST(TakePictureTurn, UprightForEveryHold) {
  const Texture2D screen = Fixture();
  struct Case {
    // The size expected after the turn: a landscape hold swaps 3 × 2 into 2 × 3.
    bool landscape, flip;
    int width, height;
    // Where the source pixel (x, y) lands.
    int (*toX)(int x, int y);
    // Example: in landscape the source pixel (2, 0) lands at (1, 2) without the flip and at (0, 0)
    // with it.
    int (*toY)(int x, int y);
  } cases[] = {
      {false, false, 3, 2, [](int x, int) { return x; }, [](int, int y) { return y; }},
      {false, true, 3, 2, [](int x, int) { return 2 - x; }, [](int, int y) { return 1 - y; }},
      {true, false, 2, 3, [](int, int y) { return 1 - y; }, [](int x, int) { return x; }},
      {true, true, 2, 3, [](int, int y) { return y; }, [](int x, int) { return 2 - x; }},
  };
  for (const Case& c : cases) {
    const Texture2D turned = TakePicture::Upright(screen, c.landscape, c.flip);
    // The size checks end the test on failure, because the loop below reads positions that exist
    // only in an image of the expected size.
    ASSERT_EQ(turned.width(), c.width) << c.landscape << c.flip;
    ASSERT_EQ(turned.height(), c.height) << c.landscape << c.flip;
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(turned.GetPixel(c.toX(x, y), c.toY(x, y)), screen.GetPixel(x, y))
            << c.landscape << c.flip << " pixel " << x << "," << y;
      }
    }
  }
}

TEST(TakePictureTurn, TheUprightHoldHandsTheFrameOnWithoutACopy) {
  Texture2D screen(1080, 2340);
  // The buffer's address is noted before the move; finding the same address in the result shows
  // that the storage was handed over, not copied.
  const Color32* pixels = screen.pixels().data();
  const Texture2D upright = TakePicture::Upright(std::move(screen), false, false);
  EXPECT_EQ(upright.pixels().data(), pixels);
  EXPECT_EQ(upright.width(), 1080);
  EXPECT_EQ(upright.height(), 2340);
}

TEST(TakePictureName, TimeThenPositionOnceTheServiceHasStarted) {
  device::Device device;
  // No frame runs between the three names below, so they share one time. Single digits are padded:
  // 9:05:02 gives 090502.
  device.wallClockStartMillis = LocalDateTime{2026, 3, 7, 9, 5, 2, 0}.ToMillis();
  Engine engine(device);
  EXPECT_EQ(TakePicture::FileName(), "20260307_090502.jpg") << "no coordinates before a successful start";
  GPS::alreadySuccess = true;
  // Both numbers are exact as floats, so the name shows them without trailing digits.
  device.location.SetFix(23.5f, 121.25f, 0, 5, 8);
  device.location.StartSequence({{LocationServiceStatus::Running, 0}});
  LocationService::Start(1, 1);
  EXPECT_EQ(TakePicture::FileName(), "20260307_090502_23.5_121.25.jpg");
  // The name now takes the typed position instead of the phone's fix, still at its default here,
  // and prints it with seven significant digits.
  GPS::custom = true;
  EXPECT_EQ(TakePicture::FileName(), "20260307_090502_23.47009_120.9573.jpg") << "the custom position in use";
  GPS::custom = false;
  GPS::alreadySuccess = false;
}

}  // namespace
}  // namespace orolume

namespace orolume {
namespace {

// A 40 × 30 pixel screen with a red square in a group the capture hides and a blue one that stays,
// so two pixels tell whether the hiding worked.
class CaptureTest : public ::testing::Test {
 protected:
  CaptureTest() {
    device.screen = {40, 30, 96, Rect{0, 0, 40, 30}};
    device.app.picturesFolder = folder;
    GameObject::Create("UI")->AddComponent<UI>();
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    hidden = Square("Hidden", canvas, {10, 10}, Color(1, 0, 0, 1));
    hiddenGroup = hidden->gameObject()->AddComponent<CanvasGroup>();
    kept = Square("Kept", canvas, {30, 10}, Color(0, 0, 1, 1));
    GameObject* button = GameObject::CreateUI("Photo", canvas);
    photo = button->AddComponent<TakePicture>();
    photo->hideUI = {hiddenGroup};
    photo->shutter = GameObject::CreateUI("Shutter", canvas)->AddComponent<CanvasGroup>();
    // Starts invisible, so an alpha of 1 later can only come from the capture.
    photo->shutter->alpha = 0;
    engine.Frame();
  }

  Image* Square(const char* name, GameObject* parent, Vector2 centre, Color color) {
    GameObject* g = GameObject::CreateUI(name, parent);
    auto* rt = static_cast<RectTransform*>(g->transform());
    // Both anchors sit at the parent's zero corner, so the position counts in pixels from there. A
    // square at {10, 10} spans 6 to 14 on both axes.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = centre;
    rt->sizeDelta = {8, 8};
    Image* image = g->AddComponent<Image>();
    image->color = color;
    return image;
  }

  // Clicks the button inside a frame, as the UI would.
  void Click() {
    // Scheduled for the engine's current time, so the call happens during the next frame and not
    // between frames.
    device.At(engine.nanos() / 1e9, [this](device::Device&) { photo->Capture(); });
    engine.Frame();
  }

  // Declaration order matters here: folder reads the path from temp, and engine takes device, so
  // each must be constructed after what it uses.
  testing::TempFolder temp{"photo"};
  const std::string folder = temp.path();
  device::Device device;
  Engine engine{device};
  Image* hidden = nullptr;
  CanvasGroup* hiddenGroup = nullptr;
  Image* kept = nullptr;
  TakePicture* photo = nullptr;
};

TEST_F(CaptureTest, TheHiddenGroupsAreAbsentFromThePhotoAndBackAfterIt) {
  Click();
  const Texture2D& shot = Renderer::ReadScreen();
  // Compares against pure red only, so the test does not depend on what colour lies behind the
  // square.
  EXPECT_NE(shot.GetPixel(10, 10), (Color32{255, 0, 0, 255})) << "the hidden group is not in the photo";
  EXPECT_EQ(shot.GetPixel(30, 10).b, 255) << "the rest of the interface is";
  ASSERT_EQ(device.gallery.saved.size(), 1u);
  EXPECT_NE(device.gallery.saved[0].find("/Orolume/"), std::string::npos);
  engine.Frame();
  EXPECT_FALSE(TakePicture::taking);
  EXPECT_EQ(hiddenGroup->alpha, 1.0f);
  EXPECT_EQ(photo->shutter->alpha, 1.0f) << "the shutter shows after the read-back";
  engine.Advance(1.1);
  EXPECT_EQ(photo->shutter->alpha, 0.0f) << "and fades over a second";
}

TEST_F(CaptureTest, TheGalleryAnswers) {
  struct Case {
    int permission;
    bool failSave;
    std::size_t saved;
    const char* toast;
  } cases[] = {
      {0, false, 0, ""},
      {2, false, 0, "尚未允許儲存裝置權限，無法儲存照片"},
      {1, false, 1, ""},
      {1, true, 0, "照片儲存失敗"},
      // Answers outside the three: the capture ends as a failed save, and the next click works.
      {3, false, 0, "照片儲存失敗"},
      {-1, false, 0, "照片儲存失敗"},
      {1, false, 1, ""},
  };
  // The cases share one scene, so the last row also shows that the failed captures before it left
  // nothing that blocks a new one.
  for (const Case& c : cases) {
    device.gallery.permission = c.permission;
    device.gallery.failSave = c.failSave;
    device.gallery.saved.clear();
    std::string shown;
    UI::toast = GameObject::CreateUI("Toast", nullptr)->AddComponent<Toast>();
    UI::toast->text = UI::toast->gameObject()->AddComponent<Text>();
    Click();
    engine.Frame();
    // Stays empty while the toast object is inactive, so an expected empty text means that no
    // toast was shown.
    if (UI::toast->gameObject()->activeSelf()) shown = UI::toast->text->text;
    EXPECT_EQ(device.gallery.saved.size(), c.saved) << c.permission << c.failSave;
    EXPECT_EQ(shown, c.toast) << c.permission << c.failSave;
    EXPECT_FALSE(TakePicture::taking) << "every answer finishes the capture";
    EXPECT_EQ(hiddenGroup->alpha, 1.0f);
    Destroy(UI::toast->gameObject());
    engine.Frame();
  }
}

TEST_F(CaptureTest, ASecondClickWhileSavingDoesNothing) {
  // Both calls sit in one callback with no frame between them, so the second meets a capture still
  // under way. A queued second capture would raise the count to 2.
  device.At(engine.nanos() / 1e9, [this](device::Device&) {
    photo->Capture();
    photo->Capture();
  });
  engine.Frames(2);
  EXPECT_EQ(device.gallery.saved.size(), 1u);
}

}  // namespace
}  // namespace orolume
