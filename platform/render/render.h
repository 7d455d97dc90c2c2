#pragma once
// The renderer: the simulated camera image of the loaded terrain, the terrain
// camera's depth and normals, the image passes, then the UI, into one screen
// texture per frame.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/services/ar.h"

namespace orolume::platform {

class TerrainData;

// Marks the camera on the same object as the phone's camera: the terrain is
// drawn as it would see it, unless the device knows the world it stands in
// and draws the image from its own pose. Each marker is listed while it
// exists, so that the renderer finds its camera without a walk over the scene
// every frame.
class CameraImageSource : public Component {
 public:
  CameraImageSource();
  CameraImageSource(const CameraImageSource& other);
  ~CameraImageSource() override;
};

// Marks the camera on the same object as the one whose depth and normals the
// image passes read. Without one, the camera image's camera serves.
class TerrainDepthSource : public Component {
 public:
  TerrainDepthSource();
  TerrainDepthSource(const TerrainDepthSource& other);
  ~TerrainDepthSource() override;
};

// A component on a camera's object that takes part in that camera's
// frame: the camera image's camera or the terrain camera. Calls reach it
// while it is active and enabled.
class CameraHook : public Component {
 public:
  // Before the camera is used for a frame: its pose and projection may change.
  virtual void OnPreRender() {}
  // The camera's image pass: draws `source` into `destination`, which arrives
  // sized like it. Returns false when it drew nothing, and the image goes on
  // unchanged.
  virtual bool OnRenderImage(const Texture2D& source, Texture2D& destination) {
    (void)source;
    (void)destination;
    return false;
  }
};

// An image pass through a material, with nothing else to it.
class ImageEffect : public CameraHook {
 public:
  Material* material = nullptr;
  bool OnRenderImage(const Texture2D& source, Texture2D& destination) override;
};

struct Graphics {
  // Draws `source` into `destination` through the material's pass, which sees
  // the terrain camera's depth and normals of this frame; a plain copy
  // without a material or a pass.
  static void Blit(const Texture2D& source, Texture2D& destination, const Material* material);
};

class Renderer {
 public:
  // Joins the current engine's frames: from now on every frame syncs its
  // cameras, and draws when asked. Done by every camera as it wakes.
  static void Attach();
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

  // While the AR session stands switched off, the phone's camera that took
  // the frame the image holds (without its tiles); none when the image is
  // live, or the held frame was not the phone's.
  static std::optional<ARCameraView> HeldPhoneCamera();

  // The terrain camera's output of the last frame, one entry per screen pixel.
  static const std::vector<float>& depth();
  static const std::vector<Vector3>& normals();
  // The height samples of the terrain that the last frame's camera image
  // took (a phone's image kept from an earlier frame: when it was drawn); 0
  // when it drew none.
  static std::size_t terrainSamples();

  // A tile for a view drawn off the scene: its data, its south-west corner,
  // and the pixel error its levels of detail keep to.
  struct TerrainTile {
    std::shared_ptr<const TerrainData> data;
    Vector3 position;
    float pixelError = 5;
  };
  // Where such a view looks from, as a camera would.
  struct ViewPose {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
  };
  // The camera image of `tiles` alone, `width` × `height` pixels, with no
  // image passes or UI; the frame's screen, depth and normals stay as they
  // were. Empty for a size of 0.
  static Texture2D RenderTerrain(const std::vector<TerrainTile>& tiles, const ViewPose& pose, int width, int height);
};

}  // namespace orolume::platform
