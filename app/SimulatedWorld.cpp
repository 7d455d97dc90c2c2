#include "app/SimulatedWorld.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/object.h"
#include "platform/world/terrain.h"
#include "view/geo/CoordinateTransform.h"
#include "view/geo/WorldData.h"

namespace orolume::app {

namespace {

using platform::Vector2;
using platform::device::CameraWorld;

// The grid: 3 columns by 6 rows of square tiles, numbered row × 3 + column
// + 1 from the south-west; the scene's origin is the centre of tile 8.
constexpr int kColumns = 3;
constexpr int kRows = 6;
constexpr float kTileMetres = 81920;
constexpr int kOriginColumn = 1;
constexpr int kOriginRow = 2;
// Scene x and z from TWD97 easting and northing, metres.
constexpr float kEastingBase = 150980, kEastingShift = -100340;
constexpr float kNorthingBase = 2422140, kNorthingShift = -188520;

bool RealTile(int n) { return n >= 1 && n <= kColumns * kRows && n != 13 && n != 16 && n != 17; }

// The tile's grid, read once a path: a tile that the app has loaded lends
// its grid, so the world is held once.
std::shared_ptr<const platform::TerrainData> TileData(int n) {
  static std::map<std::string, std::shared_ptr<const platform::TerrainData>> read;
  const std::string path = TilePath(n);
  if (const auto it = read.find(path); it != read.end()) return it->second;
  std::shared_ptr<const platform::TerrainData> data;
  for (platform::Terrain* t : platform::FindObjectsOfType<platform::Terrain>()) {
    if (t->terrainData && t->gameObject()->name == std::to_string(n)) data = t->terrainData;
  }
  if (!data) {
    // A damaged file is the app's to report, as it loads the tile; the
    // camera just sees no ground there.
    TileHeights tile;
    if (!ReadTile(path, tile)) {
      data = platform::TerrainData::Create(tile.resolution, tile.size, std::move(tile.heights));
    }
  }
  read.emplace(path, data);
  return data;
}

}  // namespace

void SimulatedWorld::HandTo(platform::device::Device& device) {
  device.world.project = &SimulatedWorld::Project;
  device.world.tilesAround = &SimulatedWorld::TilesAround;
}

std::optional<Vector2> SimulatedWorld::Project(double latitude, double longitude) {
  if (!std::isfinite(latitude) || !std::isfinite(longitude)) return std::nullopt;
  const Vector2 twd97 = CoordinateTransform().Cal_lonlat_To_twd97(longitude, latitude);
  return Vector2{(twd97.x - kEastingBase) + kEastingShift, (twd97.y - kNorthingBase) + kNorthingShift};
}

std::vector<CameraWorld::Tile> SimulatedWorld::TilesAround(Vector2 at) {
  std::vector<CameraWorld::Tile> tiles;
  const int column = platform::Mathf::FloorToInt(at.x / kTileMetres + 0.5f) + kOriginColumn;
  const int row = platform::Mathf::FloorToInt(at.y / kTileMetres + 0.5f) + kOriginRow;
  for (int r = row - 1; r <= row + 1; ++r) {
    for (int c = column - 1; c <= column + 1; ++c) {
      if (c < 0 || r < 0 || c >= kColumns || r >= kRows) continue;
      const int n = r * kColumns + c + 1;
      if (!RealTile(n)) continue;
      if (auto data = TileData(n)) {
        tiles.push_back({std::move(data), {kTileMetres * static_cast<float>(c - kOriginColumn) - kTileMetres / 2, 0,
                                           kTileMetres * static_cast<float>(r - kOriginRow) - kTileMetres / 2}});
      }
    }
  }
  return tiles;
}

}  // namespace orolume::app
