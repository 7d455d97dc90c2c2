#pragma once
#include "platform/object.h"

namespace orolume::platform {

// A camera: the viewpoint that the app projects through. Projection and
// drawing arrive with the renderer.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
};

}  // namespace orolume::platform
