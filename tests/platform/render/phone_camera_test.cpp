// With a world handed to the device, the camera image is that world seen
// from the phone's own pose; the terrain camera's depth stays the app's.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/render/render.h"
#include "platform/services/ar.h"
#include "platform/world/terrain.h"

namespace orolume::platform {
namespace {

constexpr int kWidth = 80, kHeight = 60;
constexpr int kResolution = 101;

// A 150 m hill 600 m north of (500, 100) on a tile of 1 km.
std::shared_ptr<const TerrainData> Hill() {
  std::vector<float> heights(kResolution * kResolution);
  for (int r = 0; r < kResolution; ++r) {
    for (int c = 0; c < kResolution; ++c) {
      const float dx = c * 10.0f - 500, dz = r * 10.0f - 700;
      heights[r * kResolution + c] = 150 * std::exp(-(dx * dx + dz * dz) / (2 * 60.0f * 60.0f));
    }
  }
  return TerrainData::Create(kResolution, 1000, std::move(heights));
}

// The app's AR camera stands at (500, 10, 100) and looks south, away from the
// hill; the phone stands at the fix, at (500, 100) in the world, and looks north.
class PhoneCameraTest : public ::testing::Test {
 protected:
  PhoneCameraTest() {
    device.screen.width = kWidth;
    device.screen.height = kHeight;
    device.location.SetFix(0.1f, 0.5f, 0, 5, 8);
    device.SetPose({0, 0, 0});
    device.world.project = [](double lat, double lon) -> std::optional<Vector2> {
      return Vector2{static_cast<float>(lon * 1000), static_cast<float>(lat * 1000)};
    };
    device.world.tilesAround = [this](Vector2) { return std::vector<device::CameraWorld::Tile>{{world, {}}}; };
    GameObject* eye = GameObject::Create("AR Camera");
    eye->AddComponent<Camera>();
    eye->AddComponent<CameraImageSource>();
    arCamera = eye->transform();
    arCamera->SetPosition({500, 10, 100});
    arCamera->SetRotation(Quaternion::Euler(0, 180, 0));
    session = GameObject::Create("AR Session")->AddComponent<ARSessionComponent>();
  }

  std::vector<Color32> Screen() {
    Renderer::Render();
    return Renderer::ReadScreen().pixels();
  }
  // The phone's view as a view drawn off the scene would show it.
  std::vector<Color32> WorldSeenFrom(float heading) const {
    Renderer::ViewPose pose;
    pose.position = {500, static_cast<float>(world->SurfaceHeight(500, 100)) + device::Device::kHandHeightMetres, 100};
    pose.rotation = Quaternion::Euler(0, heading, 0);
    return Renderer::RenderTerrain({{world, {}, 5}}, pose, kWidth, kHeight).pixels();
  }
  float DepthAtCentre() const { return Renderer::depth()[kHeight / 2 * kWidth + kWidth / 2]; }

  std::shared_ptr<const TerrainData> world = Hill();
  device::Device device;
  Engine engine{device};
  Transform* arCamera = nullptr;
  ARSessionComponent* session = nullptr;
};

TEST_F(PhoneCameraTest, TheImageIsTheWorldFromThePhonesPoseWhateverTheAppHasLoadedOrTurned) {
  const std::vector<Color32> north = WorldSeenFrom(0);
  ASSERT_NE(north, WorldSeenFrom(180)) << "the hill shows one way only";
  EXPECT_EQ(Screen(), north) << "the scene holds no terrain, and its camera looks south";
  EXPECT_TRUE(std::isinf(DepthAtCentre())) << "the depth is the app's: nothing loaded";

  // The app loads the hill and turns to it: the image does not change, the depth does.
  GameObject::Create("Tile")->AddComponent<Terrain>()->terrainData = world;
  arCamera->SetRotation(Quaternion::identity());
  EXPECT_EQ(Screen(), north);
  EXPECT_TRUE(std::isfinite(DepthAtCentre())) << "the app's terrain camera sees its hill";

  device.SetPose({180, 0, 0});
  EXPECT_EQ(Screen(), WorldSeenFrom(180)) << "the phone turns, the app's camera stays";
}

TEST_F(PhoneCameraTest, ASessionSwitchedOffHoldsThePhonesFrame) {
  const std::vector<Color32> north = Screen();
  session->SetEnabled(false);
  EXPECT_EQ(Screen(), north);
  device.SetPose({180, 0, 0});
  EXPECT_EQ(Screen(), north) << "the frame it stopped at, though the phone turned";
  const std::optional<device::CameraView> took = Renderer::HeldPhoneCamera();
  ASSERT_TRUE(took);
  const Vector3 ahead = took->rotation * Vector3::forward();
  EXPECT_NEAR(ahead.z, 1, 1e-5f) << "the camera that took the held frame looked north";
  session->SetEnabled(true);
  EXPECT_EQ(Screen(), WorldSeenFrom(180)) << "live again";
  EXPECT_FALSE(Renderer::HeldPhoneCamera());
}

TEST_F(PhoneCameraTest, WithoutAWorldTheAppsCameraDrawsTheImage) {
  device.world = {};
  GameObject::Create("Tile")->AddComponent<Terrain>()->terrainData = world;
  const std::vector<Color32> south = Screen();
  arCamera->SetRotation(Quaternion::identity());
  EXPECT_NE(Screen(), south) << "the image turns with the app's camera";
  EXPECT_TRUE(std::isfinite(DepthAtCentre()));
}

TEST_F(PhoneCameraTest, APhoneHeldStillKeepsItsImageUntilItsWorldChanges) {
  Screen();
  const std::size_t samples = Renderer::terrainSamples();
  ASSERT_GT(samples, 0u);
  EXPECT_EQ(Screen(), WorldSeenFrom(0));
  // Another world under the same pose: drawn afresh, not the kept image.
  std::vector<float> flat(kResolution * kResolution, 0.0f);
  world = TerrainData::Create(kResolution, 1000, std::move(flat));
  EXPECT_EQ(Screen(), WorldSeenFrom(0));
  EXPECT_NE(Renderer::terrainSamples(), samples);
}

}  // namespace
}  // namespace orolume::platform
