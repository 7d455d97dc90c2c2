#pragma once
#include <optional>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace orolume::platform {

// A full-screen camera. It looks along its transform's forward axis (+z);
// its projection is the usual clip-space one, built from the vertical field of
// view and the aspect of the screen unless one is set.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  // Which extra textures the camera renders for its image passes; the
  // renderer draws depth and normals whatever this holds.
  static constexpr int kDepth = 1;
  static constexpr int kDepthNormals = 2;
  int depthTextureMode = 0;

  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  Matrix4x4 projectionMatrix() const;
  void SetProjectionMatrix(const Matrix4x4& projection) { projection_ = projection; }
  void ResetProjectionMatrix() { projection_.reset(); }

  // World to the camera's view space (right-handed, looking down −z), and back.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

  // Pixels from the screen's bottom-left corner; z is the distance in front of
  // the camera along its view axis (negative behind it).
  Vector3 WorldToScreenPoint(const Vector3& world) const;

  // The camera's view, projection and screen size taken once, for a caller
  // that projects many points while nothing moves: the same results as
  // WorldToScreenPoint, without working the matrices out for every point.
  struct ScreenProjection {
    Matrix4x4 worldToCamera;
    Matrix4x4 projection;
    float width = 0, height = 0;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
  };
  ScreenProjection screenProjection() const;

  // A scene with a camera takes part in the frame's rendering phase.
  void Awake() override;

 private:
  std::optional<Matrix4x4> projection_;
};

}  // namespace orolume::platform
