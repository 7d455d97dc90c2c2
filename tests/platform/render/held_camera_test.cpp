// The camera image of a session switched off stands at the frame it stopped
// at, while the terrain camera still sees the terrain afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/render/render.h"
#include "platform/services/ar.h"
#include "platform/world/terrain.h"

namespace orolume::platform {
namespace {

// A 150 m hill north of a viewer who looks north at it; the session runs.
class HeldCameraTest : public ::testing::Test {
 protected:
  // 101 samples over 1000 m stand 10 m apart, with one on each edge.
  static constexpr int kResolution = 101;

  HeldCameraTest() {
    device.screen.width = 80;
    device.screen.height = 60;
    std::vector<float> heights(kResolution * kResolution);
    for (int r = 0; r < kResolution; ++r) {
      for (int c = 0; c < kResolution; ++c) {
        const float dx = c * 10.0f - 500, dz = r * 10.0f - 700;
        // A bell curve 60 m wide in its deviation, with its top at x 500, z 700. Column 50 of row
        // 70 gives both distances as 0 and so the full 150 m.
        heights[r * kResolution + c] = 150 * std::exp(-(dx * dx + dz * dz) / (2 * 60.0f * 60.0f));
      }
    }
    GameObject::Create("Tile")->AddComponent<Terrain>()->terrainData =
        TerrainData::Create(kResolution, 1000, std::move(heights));
    GameObject* eye = GameObject::Create("Camera");
    eye->AddComponent<Camera>();
    eye->AddComponent<CameraImageSource>();
    camera = eye->transform();
    camera->SetPosition({500, 10, 100});
    session = GameObject::Create("AR Session")->AddComponent<ARSessionComponent>();
  }

  std::vector<Color32> Screen() {
    // Draws anew before reading, so a picture compared later shows the current state and not the
    // last frame drawn.
    Renderer::Render();
    return Renderer::ReadScreen().pixels();
  }
  // Rows are 80 pixels long, so this is column 40 of row 30. It reads the depth of the last
  // render, so Screen() has to come first.
  float DepthAtCentre() const { return Renderer::depth()[30 * 80 + 40]; }

  device::Device device;
  Engine engine{device};
  Transform* camera = nullptr;
  ARSessionComponent* session = nullptr;
};

TEST_F(HeldCameraTest, TheImageStandsWhileTheSessionIsOffAndTheDepthFollowsTheCamera) {
  const std::vector<Color32> north = Screen();
  const float hillDepth = DepthAtCentre();
  ASSERT_TRUE(std::isfinite(hillDepth)) << "the hill fills the middle";

  session->SetEnabled(false);
  EXPECT_EQ(Screen(), north) << "the frame it stopped at";
  camera->SetRotation(Quaternion::Euler(-30, 180, 0));  // turned away, up at the sky
  EXPECT_EQ(Screen(), north) << "the image stands while the camera turns";
  // Sky has infinite depth. The held picture still shows the hill, so this tells the two apart.
  EXPECT_TRUE(std::isinf(DepthAtCentre())) << "the terrain camera looks where it is turned";

  session->SetEnabled(true);
  const std::vector<Color32> away = Screen();
  EXPECT_NE(away, north) << "switched on, the image is live again";
}

TEST_F(HeldCameraTest, EachStopHoldsItsOwnFrameThoughNothingWasDrawnBetween) {
  session->SetEnabled(false);
  const std::vector<Color32> north = Screen();
  session->SetEnabled(true);
  camera->SetRotation(Quaternion::Euler(-30, 180, 0));
  // Nothing is drawn between switching on and this stop, so the held view has to come from the
  // camera's pose at the stop; reusing the last drawn picture would show north again.
  session->SetEnabled(false);
  const std::vector<Color32> away = Screen();
  EXPECT_NE(away, north) << "the second stop shows where the camera was then";
  // Turning back to the first view would bring the north picture back if the image were live.
  camera->SetRotation(Quaternion::identity());
  EXPECT_EQ(Screen(), away);
}

}  // namespace
}  // namespace orolume::platform
