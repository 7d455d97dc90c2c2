/*
 * Projects world points to pixels: view matrix, projection, divide by w, then scaling to the size
 * Screen reports at the time of the call.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/render/render.h"
#include "platform/services/screen.h"

namespace orolume::platform {

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::aspect() const {
  const int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

void Camera::Awake() { Renderer::Attach(); }

Matrix4x4 Camera::projectionMatrix() const {
  if (projection_) return *projection_;
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // The scene is left-handed with the camera looking along +z; view space
  // looks down −z, so z turns over.
  return Matrix4x4::Scale({1, 1, -1}) * transform()->worldToLocalMatrix();
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return screenProjection().WorldToScreenPoint(world); }

Camera::ScreenProjection Camera::screenProjection() const {
  return {worldToCameraMatrix(), projectionMatrix(), static_cast<float>(pixelWidth()),
          static_cast<float>(pixelHeight())};
}

Vector3 Camera::ScreenProjection::WorldToScreenPoint(const Vector3& world) const {
  const Vector4 view = worldToCamera * Vector4(world, 1);
  const Vector4 clip = projection * view;
  // In a perspective view, w is 0 for a point level with the eye; the tiny divisor keeps the
  // division defined.
  const float w = clip.w != 0 ? clip.w : 1e-20f;
  const float x = (clip.x / w + 1) * 0.5f * width;
  const float y = (clip.y / w + 1) * 0.5f * height;
  // A point 5 units ahead has view.z = −5 and returns 5. Points behind the camera get an x and y
  // too, so callers must check the sign of z.
  return {x, y, -view.z};
}

}  // namespace orolume::platform
