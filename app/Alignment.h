#pragma once
// How far the labels stand from the summits they name, in the image of the
// phone's own camera: the promise of the app, measured.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/device/Device.h"

namespace orolume {
class Peak;
}

namespace orolume::app {

class Alignment {
 public:
  // A fix as scene x and z, as the world that the camera sees places it.
  using Projection = std::function<std::optional<platform::Vector2>(double latitude, double longitude)>;

  struct Label {
    int id = -1;
    platform::Vector2 dot;     // the label's dot, pixels from the bottom-left
    platform::Vector2 summit;  // where the camera shows the summit, pixels; meaningless when behind it
    bool summitInFront = false;
    float degrees = 0;  // between the two, seen from the camera
    float pixels = 0;   // between the two on the screen; infinite for a summit behind the camera
  };

  // Every label whose dot lies on the `width` × `height` screen, against its
  // summit: the catalogue's latitude and longitude through `project`, at
  // its altitude, seen by `camera`.
  static Alignment Measure(const Peak& peak, const platform::device::CameraView& camera, int width, int height,
                           const Projection& project);
  // One label's dot against one summit in scene coordinates, on a screen of
  // `width` × `height` pixels.
  static Label Compare(const platform::device::CameraView& camera, int width, int height, int id,
                       platform::Vector2 dot, platform::Vector3 summit);

  // The median and the worst of `labels`.
  static Alignment Of(std::vector<Label> labels);

  std::vector<Label> labels;
  float medianDegrees = 0;
  float worstDegrees = 0;
  float worstPixels = 0;  // of the label that is worst in degrees

  // "labels off their summits: median A°, worst B° (C px), over N labels".
  std::string Line() const;
};

}  // namespace orolume::app
