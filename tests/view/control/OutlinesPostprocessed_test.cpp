/*
 * Tests how the terrain camera is kept in line with the AR camera, first as plain matrix
 * arithmetic and then through the renderer. The component gives its own camera the AR projection
 * before that camera renders, and afterwards runs the material's pass with the camera's world
 * matrix. Switching it off stops both.
 */
#include "view/control/OutlinesPostprocessed.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "view/control/FOVSlider.h"

namespace orolume {
namespace {

using namespace platform;

TEST(OutlinesProjection, NoOffsetKeepsEveryEntry) {
  Matrix4x4 ar = Matrix4x4::Perspective(60, 0.46f, 0.3f, 1000);
  ar.m(0, 2) = 0.013f;  // an off-centre term
  // Compared exactly: with no offset the matrix must come back as it was. Rebuilding it from angle
  // and aspect would lose the off-centre term.
  EXPECT_EQ(OutlinesPostprocessed::SyncedProjection(ar, 0.46f, 0), ar);
}

TEST(OutlinesProjection, AnOffsetWidensOnlyTheTwoScaleTerms) {
  Matrix4x4 ar = Matrix4x4::Perspective(60, 0.5f, 0.3f, 1000);
  ar.m(0, 2) = 0.02f;
  ar.m(1, 2) = -0.01f;
  const Matrix4x4 p = OutlinesPostprocessed::SyncedProjection(ar, 0.5f, 5);
  // 60 degrees plus the offset of 5 is 65, half of which is 32.5, so the vertical term is about
  // 1.570 and the horizontal one, divided by the aspect of 0.5, about 3.139.
  const float expected = 1 / std::tan(32.5f * 3.14159265f / 180);
  EXPECT_NEAR(p.m(1, 1), expected, 1e-5);
  EXPECT_NEAR(p.m(0, 0), expected / 0.5f, 1e-5);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      if ((r == 0 && c == 0) || (r == 1 && c == 1)) continue;
      EXPECT_EQ(p.m(r, c), ar.m(r, c)) << r << "," << c;
    }
  }
}

// Through the renderer: the sync before the terrain camera renders, the
// camera-to-world matrix and the blit after, and neither while switched off.
TEST(OutlinesPass, SyncsThenDrawsOnlyWhileOn) {
  device::Device device;
  device.screen.width = 8;
  device.screen.height = 6;
  Engine engine(device);
  GameObject* arNode = GameObject::Create("AR Camera");
  auto* ar = arNode->AddComponent<Camera>();
  arNode->AddComponent<CameraImageSource>();
  ar->SetProjectionMatrix(Matrix4x4::Perspective(55, 0.46f, 0.1f, 500));
  GameObject* terrainNode = GameObject::Create("Terrain Camera", arNode);
  // The tilt makes this camera's world matrix differ from its parent's, so the matrix seen in the
  // pass shows which camera it came from.
  terrainNode->transform()->SetLocalEulerAngles({-10, 0, 0});
  auto* terrain = terrainNode->AddComponent<Camera>();
  terrainNode->AddComponent<TerrainDepthSource>();
  auto* outlines = terrainNode->AddComponent<OutlinesPostprocessed>();
  outlines->cam = terrain;
  outlines->ARCamera = ar;
  auto material = std::make_shared<Material>();
  int draws = 0;
  Matrix4x4 seen;
  // Stands in for the shader: it counts the draws, keeps the matrix it was given and copies the
  // picture through.
  material->pass = [&](const ImagePassInput& in, Texture2D& out) {
    ++draws;
    seen = in.material.GetMatrix("_CamToWorld");
    out.pixels() = in.source.pixels();
  };
  outlines->postprocessMaterial = material;
  // A frame runs before the first render so that the component can ask its camera for depth and
  // normals.
  engine.Frame();
  EXPECT_EQ(terrain->depthTextureMode & Camera::kDepthNormals, Camera::kDepthNormals);

  Renderer::Render();
  EXPECT_EQ(terrain->projectionMatrix(), ar->projectionMatrix());
  EXPECT_NEAR(OutlinesPostprocessed::FieldOfView(terrain->projectionMatrix()), 55, 1e-3);
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(seen, terrain->cameraToWorldMatrix());

  const Matrix4x4 kept = terrain->projectionMatrix();
  outlines->SetEnabled(false);
  // The AR camera goes from 55 to 40 degrees while the component is off, so a sync that still ran
  // would change the kept projection.
  ar->SetProjectionMatrix(Matrix4x4::Perspective(40, 0.46f, 0.1f, 500));
  Renderer::Render();
  EXPECT_EQ(terrain->projectionMatrix(), kept);
  EXPECT_EQ(draws, 1);
}

}  // namespace
}  // namespace orolume
