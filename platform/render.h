#pragma once
// The renderer: the simulated camera image of the loaded terrain, the terrain
// camera's depth and normals, the image passes, then the UI, into one screen
// texture per frame.
#include <functional>
#include <vector>

#include "platform/camera.h"
#include "platform/material.h"
#include "platform/object.h"
#include "platform/texture.h"

namespace orolume::platform {

// Marks the camera on the same object as the phone's camera: the terrain is
// drawn as it would see it.
class CameraImageSource : public Component {};

// Marks the camera on the same object as the one whose depth and normals the
// image passes read. Without one, the camera image's camera serves.
class TerrainDepthSource : public Component {};

// An image pass on the camera of its object (the camera image's or the
// terrain camera). Passes run while enabled and their material has a pass.
class ImageEffect : public Component {
 public:
  Material* material = nullptr;
};

class Renderer {
 public:
  // Makes the next rendering phase draw a frame.
  static void RequestFrame();
  // The last frame drawn. Draws one now when there is none yet, or when asked
  // during the end of a frame that has not been drawn.
  static const Texture2D& ReadScreen();
  // Draws a frame now.
  static void Render();

  // Called before `camera` is used for a frame, so that the app can set its
  // pose and projection. Handlers of destroyed cameras are dropped.
  static void OnPreRender(Camera* camera, std::function<void()> handler);

  // The terrain camera's output of the last frame, one entry per screen pixel.
  static const std::vector<float>& depth();
  static const std::vector<Vector3>& normals();
};

}  // namespace orolume::platform
