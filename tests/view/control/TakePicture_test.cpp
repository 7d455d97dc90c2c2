#include "view/control/TakePicture.h"

#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/engine.h"
#include "platform/time.h"
#include "view/geo/GPS.h"
#include "view/geo/GPSInfo.h"
#include "platform/location.h"

namespace orolume {
namespace {

using namespace platform;

// A 3 × 2 screen whose pixels carry their own coordinates.
Texture2D Fixture() {
  Texture2D t(3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) t.SetPixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
  }
  return t;
}

TEST(TakePictureTurn, UprightForEveryHold) {
  const Texture2D screen = Fixture();
  struct Case {
    bool landscape, flip;
    int width, height;
    // Where the source pixel (x, y) lands.
    int (*toX)(int x, int y);
    int (*toY)(int x, int y);
  } cases[] = {
      {false, false, 3, 2, [](int x, int) { return x; }, [](int, int y) { return y; }},
      {false, true, 3, 2, [](int x, int) { return 2 - x; }, [](int, int y) { return 1 - y; }},
      {true, false, 2, 3, [](int, int y) { return 1 - y; }, [](int x, int) { return x; }},
      {true, true, 2, 3, [](int, int y) { return y; }, [](int x, int) { return 2 - x; }},
  };
  for (const Case& c : cases) {
    const Texture2D turned = TakePicture::Upright(screen, c.landscape, c.flip);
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

TEST(TakePictureName, TimeThenPositionOnceTheServiceHasStarted) {
  device::Device device;
  device.wallClockStartMillis = LocalDateTime{2026, 3, 7, 9, 5, 2, 0}.ToMillis();
  Engine engine(device);
  EXPECT_EQ(TakePicture::FileName(), "20260307_090502.jpg") << "no coordinates before a successful start";
  GPS::alreadySuccess = true;
  device.location.SetFix(23.5f, 121.25f, 0, 5, 8);
  device.location.StartSequence({{LocationServiceStatus::Running, 0}});
  LocationService::Start(1, 1);
  EXPECT_EQ(TakePicture::FileName(), "20260307_090502_23.5_121.25.jpg");
  GPS::custom = true;
  EXPECT_EQ(TakePicture::FileName(), "20260307_090502_23.47009_120.9573.jpg") << "the custom position in use";
  GPS::custom = false;
  GPS::alreadySuccess = false;
}

}  // namespace
}  // namespace orolume
