#pragma once
// The default world as the simulated phone's camera sees it: the tiles of
// the world folder and where a fix lies on them. The engine and the device
// know no map projection, so the runner and the tests hand this in.
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/device/Device.h"

namespace orolume::app {

class SimulatedWorld {
 public:
  // Gives the device this world: from now on its camera sees it.
  static void HandTo(platform::device::Device& device);

  // A fix as scene x (east) and z (north): TWD97, then the grid's offsets.
  // None for a position that is not a number.
  static std::optional<platform::Vector2> Project(double latitude, double longitude);
  // The real tiles of the 3 × 3 cells around a scene point; cells off the
  // grid, without a tile of their own or whose file does not read hold
  // nothing.
  static std::vector<platform::device::CameraWorld::Tile> TilesAround(platform::Vector2 at);
};

}  // namespace orolume::app
