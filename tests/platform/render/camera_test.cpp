/*
 * Checks how a camera maps world points to screen pixels and signed depth, and how its projection
 * is overridden and restored. Each test gets a new fixture, then moves, turns or reprojects its
 * camera. The 1000 by 2000 screen gives the aspect of 0.5 behind the expected values.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/device/Device.h"

namespace orolume::platform {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    device.screen.width = 1000;
    device.screen.height = 2000;
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->fieldOfView = 90;
  }
  // Declaration order matters: the engine takes the device, and both exist before the constructor
  // body creates the camera.
  device::Device device;
  Engine engine{device};
  Camera* camera = nullptr;
};

TEST_F(CameraTest, ProjectsThroughTheCentreAndTheEdgesOfTheView) {
  camera->transform()->SetPosition({10, 5, 0});
  // At depth 100 the half-height is 100 * tan(45°) = 100 m and the half-width 50 m, so x = 60, 50
  // m right of the eye, lands on pixel 1000.
  struct Case {
    Vector3 world;
    Vector3 screen;
  } cases[] = {
      {{10, 5, 100}, {500, 1000, 100}},   // straight ahead: the centre, 100 m deep
      {{10, 105, 100}, {500, 2000, 100}},  // 45° up at a 90° field of view: the top edge
      {{10, -95, 100}, {500, 0, 100}},
      {{60, 5, 100}, {1000, 1000, 100}},  // aspect 0.5: half as wide
      {{-40, 5, 100}, {0, 1000, 100}},
  };
  for (const Case& c : cases) {
    const Vector3 s = camera->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-2) << c.world.x << " " << c.world.y;
    EXPECT_NEAR(s.y, c.screen.y, 1e-2) << c.world.x << " " << c.world.y;
    EXPECT_NEAR(s.z, c.screen.z, 1e-3);
  }
  EXPECT_LT(camera->WorldToScreenPoint({10, 5, -50}).z, 0) << "behind the camera";
}

TEST_F(CameraTest, FollowsItsRotation) {
  camera->transform()->SetEulerAngles({0, 90, 0});  // facing east
  const Vector3 ahead = camera->WorldToScreenPoint({100, 0, 0});
  EXPECT_NEAR(ahead.x, 500, 1e-2);
  EXPECT_NEAR(ahead.z, 100, 1e-3);
  const Vector3 north = camera->WorldToScreenPoint({100, 0, 50});
  EXPECT_LT(north.x, 500) << "north is to the left when facing east";
  const Vector3 back = camera->cameraToWorldMatrix().MultiplyPoint3x4({0, 0, -100});
  EXPECT_NEAR(back.x, 100, 1e-3) << "view space looks down -z";
}

TEST_F(CameraTest, AGivenProjectionReplacesTheBuiltOne) {
  const Matrix4x4 narrow = Matrix4x4::Perspective(30, 0.5f, 0.3f, 1000);
  camera->SetProjectionMatrix(narrow);
  EXPECT_EQ(camera->projectionMatrix(), narrow);
  camera->ResetProjectionMatrix();
  // The fixture never sets 0.3 and 1000, so this also pins the camera's default near and far
  // planes.
  EXPECT_EQ(camera->projectionMatrix(), Matrix4x4::Perspective(90, 0.5f, 0.3f, 1000));
}

}  // namespace
}  // namespace orolume::platform
