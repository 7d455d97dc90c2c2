// The phone's own camera: where it stands and how it is turned, from the
// world that was handed to the device, not from anything the app holds.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/device/Device.h"
#include "platform/world/terrain.h"

namespace orolume::platform {
namespace {

// A tile of 1 km rising 0.1 m per metre to the east, its south-west corner
// at (1000, 20, 2000); fixes project to a metre per thousandth of a degree.
class TrueCameraTest : public ::testing::Test {
 protected:
  static constexpr int kResolution = 11;

  TrueCameraTest() {
    std::vector<float> heights(kResolution * kResolution);
    for (int r = 0; r < kResolution; ++r) {
      for (int c = 0; c < kResolution; ++c) heights[r * kResolution + c] = 10.0f * c;
    }
    tile = TerrainData::Create(kResolution, 1000, std::move(heights));
    device.world.project = [](double lat, double lon) -> std::optional<Vector2> {
      if (lat > 80) return std::nullopt;
      return Vector2{static_cast<float>(lon * 1000), static_cast<float>(lat * 1000)};
    };
    device.world.tilesAround = [this](Vector2) {
      return std::vector<device::CameraWorld::Tile>{{tile, {1000, 20, 2000}}};
    };
  }

  std::shared_ptr<const TerrainData> tile;
  device::Device device;
};

TEST_F(TrueCameraTest, StandsAHandAboveTheWorldsGroundAtTheFixTurnedByThePose) {
  struct Case {
    float lat, lon;
    Vector3 position;
  } cases[] = {
      {2.5f, 1.25f, {1250, 20 + 25 + device::Device::kHandHeightMetres, 2500}},  // on the slope
      {2.5f, 0.5f, {500, device::Device::kHandHeightMetres, 2500}},              // off the tile: sea level
  };
  for (const Case& c : cases) {
    device.location.SetFix(c.lat, c.lon, 0, 5, 8);
    device.ar.yawOffset = 40;
    device.ar.fieldOfView = 48;
    device.SetPose({123, 10, 5});
    const std::optional<device::CameraView> camera = device.TrueCamera();
    ASSERT_TRUE(camera);
    EXPECT_NEAR(camera->position.x, c.position.x, 1e-3f);
    EXPECT_NEAR(camera->position.y, c.position.y, 1e-3f);
    EXPECT_NEAR(camera->position.z, c.position.z, 1e-3f);
    // The true heading, whatever direction the AR session started in.
    const Vector3 ahead = camera->rotation * Vector3::forward();
    EXPECT_NEAR(std::atan2(ahead.x, ahead.z) * Mathf::kRad2Deg, 123, 1e-3f);
    EXPECT_NEAR(std::asin(-ahead.y) * Mathf::kRad2Deg, 10, 1e-3f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 48);
    ASSERT_EQ(camera->tiles.size(), 1u);
  }
}

TEST_F(TrueCameraTest, NoneWithoutAWorldOrAtAFixOffIt) {
  device.location.SetFix(85, 1, 0, 5, 8);
  EXPECT_FALSE(device.TrueCamera()) << "the world has no place for the fix";
  device.location.SetFix(2.5f, 1.25f, 0, 5, 8);
  EXPECT_TRUE(device.TrueCamera());
  device.world = {};
  EXPECT_FALSE(device.TrueCamera()) << "no world handed in";
}

}  // namespace
}  // namespace orolume::platform
