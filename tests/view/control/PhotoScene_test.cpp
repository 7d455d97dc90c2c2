// A photo through the real main scene on a tiny phone, taken by a tap on the
// photo button: what the gallery gets next to what the screen showed before.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/render/render.h"
#include "platform/services/ar.h"
#include "platform/services/location.h"
#include "platform/ui/ui.h"
#include "startup/Loading.h"
#include "tests/support/Jpeg.h"
#include "tests/support/MainView.h"
#include "tests/support/TempFolder.h"
#include "view/control/TakePicture.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PeakPoint.h"

namespace orolume {
namespace {

using namespace platform;

constexpr int kW = 216, kH = 468;

// What the gallery got, read with y from the bottom as the screen counts.
struct Photo {
  testing::DecodedJpeg file;
  std::array<int, 3> At(int x, int y) const {
    const platform::Color32 c = file.At(x, file.height - 1 - y);
    return {c.r, c.g, c.b};
  }
};

int Difference(std::array<int, 3> a, Color32 b) {
  return std::abs(a[0] - b.r) + std::abs(a[1] - b.g) + std::abs(a[2] - b.b);
}

// The screen rectangle of a UI object, in whole pixels.
struct Box {
  int x0, y0, x1, y1;
};
Box ScreenBox(const RectTransform& rt) {
  const auto c = rt.GetWorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {std::max(0, static_cast<int>(x0) + 1), std::max(0, static_cast<int>(y0) + 1),
          std::min(kW, static_cast<int>(x1) - 1), std::min(kH, static_cast<int>(y1) - 1)};
}

class PhotoSceneTest : public ::testing::Test {
 protected:
  static testing::MainPhone Phone(const std::string& folder) {
    testing::MainPhone phone;
    phone.width = kW;
    phone.height = kH;
    phone.dpi = 88;
    phone.picturesFolder = folder;
    // No banner advert raises the footer between the frames compared: its user refused consent.
    phone.more = [](device::Device& d) { d.ads.userConsents = false; };
    // The highest summit, looking over a hundred peaks.
    phone.latitude = 23.2432108528011f;
    phone.longitude = 121.119224741391f;
    phone.heading = 200;
    return phone;
  }

  testing::TempFolder temp{"scene-photo"};
  testing::MainView view{Phone(temp.path())};
  device::Device& device = view.device;
  Engine& engine = view.engine;
};

TEST_F(PhotoSceneTest, ThePhotoHasTheLabelsAndNotTheBars) {
  view.Start();
  ASSERT_FALSE(Loading::open) << "the main view is up";
  auto* photo = FindObjectOfType<TakePicture>();
  const Peak* peak = FindObjectOfType<Peak>();
  ASSERT_TRUE(photo && peak);

  // Plates fully shown and wholly on screen.
  std::vector<Box> plates;
  for (int id : peak->visiblePeak) {
    const auto it = peak->availablePeak.find(id);
    if (it == peak->availablePeak.end() || !it->second.point) continue;
    const PeakPoint& label = *it->second.point;
    if (!label.gameObject()->activeSelf() || !label.visible || !label.label) continue;
    if (CanvasGroup::EffectiveAlpha(label.label->gameObject()) < 0.99f) continue;
    // The photo's dot stands where the view's dot does.
    const Rect dot = label.defaultPoint->rectTransform()->ScreenRect();
    const Rect photoDot = label.cameraPoint->rectTransform()->ScreenRect();
    EXPECT_NEAR(photoDot.center().x, dot.center().x, 0.5f) << id;
    EXPECT_NEAR(photoDot.center().y, dot.center().y, 0.5f) << id;
    const Box b = ScreenBox(*label.label->rectTransform());
    if (b.x1 - b.x0 >= 4 && b.y1 - b.y0 >= 4 && b.x0 > 0 && b.x1 < kW) plates.push_back(b);
  }
  ASSERT_GE(plates.size(), 3u);
  const Box button = ScreenBox(*static_cast<RectTransform*>(photo->transform()));
  const Box icon = ScreenBox(*photo->icon);

  Renderer::Render();
  const Texture2D before = Renderer::ReadScreen();
  // The camera glyph shows white on its dark disc: ink, not a blank box.
  std::vector<std::array<int, 2>> glyph;
  for (int y = icon.y0; y < icon.y1; ++y) {
    for (int x = icon.x0; x < icon.x1; ++x) {
      const Color32 c = before.GetPixel(x, y);
      if (c.r + c.g + c.b >= 3 * 220) glyph.push_back({x, y});
    }
  }
  const auto iconArea = static_cast<std::size_t>((icon.x1 - icon.x0) * (icon.y1 - icon.y0));
  ASSERT_GE(glyph.size(), iconArea / 20) << "the photo button shows its camera";
  ASSERT_LE(glyph.size(), iconArea / 2) << "and the disc around it";
  // How far `pixel(x, y)` lies from the screen before, over the glyph.
  const auto glyphDifference = [&](const auto& pixel) {
    long total = 0;
    for (const auto& [x, y] : glyph) total += Difference(pixel(x, y), before.GetPixel(x, y));
    return total / static_cast<long>(glyph.size());
  };

  // A finger on the button's centre, as a user takes a photo.
  device.Tap(engine.nanos() / 1e9, 0, {(button.x0 + button.x1) / 2.0f, (button.y0 + button.y1) / 2.0f});
  engine.Advance(0.1);
  ASSERT_EQ(device.gallery.saved.size(), 1u) << "the tap took a photo";
  const Photo shot{testing::DecodeJpeg(testing::ReadBytes(device.gallery.saved[0]))};
  ASSERT_EQ(shot.file.width, kW);
  ASSERT_EQ(shot.file.height, kH);

  EXPECT_GT(glyphDifference([&](int x, int y) { return shot.At(x, y); }), 120) << "the footer is hidden in the photo";

  // The plates darken what lies behind them; the photo keeps them where the
  // screen showed them.
  for (const Box& b : plates) {
    long total = 0, count = 0;
    for (int y = b.y0; y < b.y1; ++y) {
      for (int x = b.x0; x < b.x1; ++x, ++count) total += Difference(shot.At(x, y), before.GetPixel(x, y));
    }
    EXPECT_LT(total / count, 30) << "plate at " << b.x0 << "," << b.y0;
  }

  // The interface and the labels' dots come back once the save has answered.
  engine.Advance(1.5);
  EXPECT_FALSE(TakePicture::taking);
  for (const auto& group : photo->hideUI) EXPECT_EQ(group->alpha, 1.0f);
  Renderer::Render();
  const Texture2D after = Renderer::ReadScreen();
  const auto onScreen = [&](int x, int y) {
    const Color32 c = after.GetPixel(x, y);
    return std::array<int, 3>{c.r, c.g, c.b};
  };
  EXPECT_LT(glyphDifference(onScreen), 12) << "the footer is back";
}

}  // namespace
}  // namespace orolume
