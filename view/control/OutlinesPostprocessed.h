#pragma once
#include <memory>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render.h"

namespace orolume {

class FOVSlider;

// On the terrain camera: before it renders it takes the AR camera's
// projection, widened or narrowed by the field-of-view offset, so that the
// terrain lines up with the live image; after it renders, its image is drawn
// through the outline material.
class OutlinesPostprocessed : public platform::CameraHook {
 public:
  std::shared_ptr<platform::Material> postprocessMaterial;
  platform::Ref<platform::Camera> cam;
  platform::Ref<platform::Camera> ARCamera;
  platform::Ref<FOVSlider> fovSlider;

  // The AR camera's vertical field of view, degrees, from its projection.
  static float FieldOfView(const platform::Matrix4x4& projection);
  // The AR projection with the vertical field of view moved by `offset` degrees.
  static platform::Matrix4x4 SyncedProjection(const platform::Matrix4x4& ar, float aspect, float offset);

  void Start() override;
  // Projection sync, before the terrain camera renders.
  void OnPreRender() override;
  // The outline draw, after it has rendered.
  bool OnRenderImage(const platform::Texture2D& source, platform::Texture2D& destination) override;
};

}  // namespace orolume
