/*
 * Matches the terrain camera to the AR camera, then outlines its image. OnPreRender reads the AR
 * projection afresh, reports its field of view to the slider and applies the slider's offset;
 * OnRenderImage later draws the result through the material.
 */
#include "view/control/OutlinesPostprocessed.h"

#include <cmath>

#include "view/control/FOVSlider.h"

namespace orolume {

using namespace platform;

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kTwoRadToDeg = 114.59156f;
}  // namespace

// An entry of 1 means 90 degrees: twice atan(1).
float OutlinesPostprocessed::FieldOfView(const Matrix4x4& p) { return 2 * std::atan(1 / p.m(1, 1)) * kRadToDeg; }

Matrix4x4 OutlinesPostprocessed::SyncedProjection(const Matrix4x4& ar, float aspect, float offset) {
  if (offset == 0) return ar;
  // The divisor also halves the angle: 60 degrees plus an offset of 30 gives tan(45) = 1.
  const float t = std::tan((FieldOfView(ar) + offset) / kTwoRadToDeg);
  Matrix4x4 p = ar;
  p.m(0, 0) = 1 / t / aspect;
  p.m(1, 1) = 1 / t;
  return p;
}

void OutlinesPostprocessed::Start() {
  if (cam) cam->depthTextureMode |= Camera::kDepthNormals;
}

void OutlinesPostprocessed::OnPreRender() {
  if (!cam || !ARCamera) return;
  const Matrix4x4 ar = ARCamera->projectionMatrix();
  if (fovSlider) fovSlider->UpdateFOV(FieldOfView(ar));
  cam->SetProjectionMatrix(SyncedProjection(ar, ARCamera->aspect(), FOVSlider::value));
}

bool OutlinesPostprocessed::OnRenderImage(const Texture2D& source, Texture2D& destination) {
  if (postprocessMaterial && cam) postprocessMaterial->SetMatrix("_CamToWorld", cam->cameraToWorldMatrix());
  Graphics::Blit(source, destination, postprocessMaterial.get());
  return true;
}

}  // namespace orolume
