// The tile scenes "1" to "18": each holds one root named by its number, with
// the tile's terrain on the terrain layer. A tile whose file is missing or
// damaged holds no root; the terrain world then puts a placeholder there.
#include "scenes/TileScenes.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/world/physics.h"
#include "platform/world/terrain.h"
#include "scenes/Builder.h"
#include "view/geo/Map.h"
#include "view/geo/WorldData.h"

namespace orolume::scenes {

using namespace platform;

namespace {
constexpr int kTerrainLayer = 8;
}  // namespace

void BuildTileScene(int n) {
  TileHeights tile;
  if (auto error = ReadTile(TilePath(n), tile)) {
    Debug::LogError(*error + "; its cell stays empty");
    return;
  }
  auto data = TerrainData::Create(tile.resolution, tile.size, std::move(tile.heights));
  if (!data) {
    Debug::LogError("tile " + std::to_string(n) + ": " + TilePath(n) + ": the height grid is unusable; its cell stays empty");
    return;
  }
  GameObject* root = Node(std::to_string(n));
  root->layer = kTerrainLayer;
  root->AddComponent<Terrain>()->terrainData = std::move(data);
  root->AddComponent<TerrainCollider>();
}

void RegisterTileScenes() {
  for (int n : Map::kRealTiles) {
    SceneManager::Register(std::to_string(n), [n](Scene&) { BuildTileScene(n); });
  }
}

}  // namespace orolume::scenes
