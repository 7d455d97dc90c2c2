/*
 * Turns a longitude and latitude into a point in the terrain world, loads the nine cells around it
 * and moves the view there. UpdateLocation places the point, and GetLocation starts one chain of
 * loads for each new centre cell. The chain goes round LoadTerrain, StartLoadTerrain,
 * OnTileArrived and LoadTerrainFinish, one cell at a time. Heights come from a ray against tiles
 * already in place, so a point with no ground yet is flagged and placed again as tiles arrive.
 */
#include "view/geo/Map.h"

#include <cmath>
#include <limits>

#include "frame/Setting.h"
#include "frame/Timeout.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/world/physics.h"
#include "platform/world/terrain.h"
#include "view/control/HeightBar.h"
#include "view/geo/CoordinateTransform.h"
#include "view/geo/GPS.h"
#include "view/geo/LoadingTerrain.h"
#include "view/peaks/Peak.h"

namespace orolume {

using namespace platform;

std::vector<Ref<Terrain>> Map::usedTerrain;

// Centre, west, north-west, north, north-east, east, south-east, south, south-west.
const int Map::x[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};
const int Map::y[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1};

namespace {

// The tile number of a cell that has no scene to load; OnTileArrived fills such a cell with
// emptyTerrain.
constexpr int kPlaceholder = 13;
constexpr int kTerrainLayerMask = 1 << 8;
constexpr float kRayStartHeight = 4000;     // metres; ground at or above is not found
constexpr float kRigMoveSeconds = 0.95f;
constexpr float kAltitudeDeadBand = 20;     // metres above ground that keep the view on it
constexpr float kAltitudeBlendSpan = 100;   // metres over which the view rises to the altitude

// A new quality step, set in the frame layer below, reaches the tiles already
// loaded.
[[maybe_unused]] const bool kSettingsSeeTheTiles = (Setting::loadedTerrains = &Map::usedTerrain, true);

}  // namespace

Vector3 Map::GetLocationValue(double lon, double lat, bool altitude) {
  CoordinateTransform transform;
  const Vector2 twd97 = transform.Cal_lonlat_To_twd97(lon, lat);
  return XYToLocation(twd97.x, twd97.y, altitude);
}

// A shift without scaling: a point 500 m east of baseMinX lands 500 units past minX, and the
// northing becomes z.
Vector3 Map::XYToLocation(float easting, float northing, bool altitude) {
  const float sx = (easting - baseMinX) + minX;
  const float sz = (northing - baseMinY) + minY;
  return {sx, altitude ? GetAltitude(sx, sz) : 0.0f, sz};
}

// A miss returns 0, which real ground can also give, so checkAltitudeFailed tells the two apart.
// This method only raises the flag; UpdateLocation clears it.
float Map::GetAltitude(float px, float pz) {
  RaycastHit hit;
  const Vector3 down = transform()->rotation() * Vector3::down();
  if (Physics::Raycast({px, kRayStartHeight, pz}, down, hit, std::numeric_limits<float>::infinity(),
                       kTerrainLayerMask)) {
    return hit.point.y;
  }
  checkAltitudeFailed = true;
  return 0;
}

// The grid is centred on x = 0. With 4 columns of size 1000, px = -1500 gives (-1500 + 2000) /
// 1000 = 0.5, so column 0. The floor keeps a point just west of the grid at -1, where truncation
// would put it in column 0.
int Map::CellColumn(float px) const {
  return Mathf::FloorToInt((px + size * (static_cast<float>(terrainColumn) * 0.5f)) / size);
}

int Map::CellRow(float pz) const {
  return Mathf::FloorToInt((pz + size * (static_cast<float>(terrainRaw) * 0.5f)) / size);
}

std::string Map::CellKey(int column, int row) { return std::to_string(column) + "_" + std::to_string(row); }

int Map::GetTerrain(int column, int row) const {
  if (column < 0 || row < 0 || column >= terrainColumn || row > terrainRaw) return kPlaceholder;
  // Numbers start at 1 and run along the rows: with 10 columns, row 2 and column 3 give tile 24.
  const int n = row * terrainColumn + column + 1;
  return IsRealTile(n) ? n : kPlaceholder;
}

// Returns without waiting for the tiles. The callback belongs to the chain, so it is dropped when
// this centre cell has already started one.
Vector3 Map::GetLocation(double lon, double lat, bool altitude, std::function<void()> callback) {
  const Vector3 p = GetLocationValue(lon, lat, altitude);
  const int column = CellColumn(p.x);
  const int row = CellRow(p.z);
  const std::string key = CellKey(column, row);
  if (terrainIndex.count(key)) return p;
  terrainIndex[key] = true;
  auto chain = std::make_shared<Chain>();
  chain->xIndex = column;
  chain->yIndex = row;
  chain->callback = std::move(callback);
  LoadTerrain(chain);
  return p;
}

void Map::LoadTerrain(const std::shared_ptr<Chain>& chain) {
  // Asked for at every step because another chain that ends closes the same spinner; Open does
  // nothing while it is showing.
  if (loadTerrain) loadTerrain->Open();
  const int column = chain->xIndex + x[chain->count];
  const int row = chain->yIndex + y[chain->count];
  chain->index = CellKey(column, row);
  if (terrainLoadedIndex.count(chain->index)) {
    LoadTerrainFinish(chain, false);
    return;
  }
  // Marked at the request, not on arrival, so overlapping chains do not load a cell twice. A cell
  // that fails keeps its mark and is not tried again.
  terrainLoadedIndex[chain->index] = true;
  const int n = GetTerrain(column, row);
  Ref<Map> self(this);
  StartCoroutine(StartLoadTerrain(n, [self, chain, column, row](int tile) {
    if (self) self->OnTileArrived(chain, column, row, tile);
  }));
}

Routine Map::StartLoadTerrain(int name, std::function<void(int)> callback) {
  if (name == kPlaceholder) {
    co_await WaitForEndOfFrame();
    callback(kPlaceholder);
    co_return;
  }
  std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(std::to_string(name));
  if (!operation) {
    // A tile whose scene cannot be loaded leaves a hole; a placeholder keeps
    // the chain going.
    Debug::LogError("terrain: tile " + std::to_string(name) + " cannot be loaded; its cell stays empty");
    co_await WaitForEndOfFrame();
    callback(kPlaceholder);
    co_return;
  }
  while (!operation->isDone) co_await WaitForEndOfFrame();
  callback(name);
}

void Map::OnTileArrived(const std::shared_ptr<Chain>& chain, int column, int row, int n) {
  GameObject* root = nullptr;
  if (n != kPlaceholder) {
    const std::string name = std::to_string(n);
    if (Scene* scene = SceneManager::GetSceneByName(name)) {
      for (GameObject* g : scene->GetRootGameObjects()) {
        if (g->name == name) root = g;
      }
    }
    if (!root) {
      // A tile scene without its root would otherwise end the chain here.
      Debug::LogError("terrain: tile " + name + " holds no root object \"" + name + "\"; its cell stays empty");
      n = kPlaceholder;
    }
  }
  if (!root) root = GameObject::Instantiate(emptyTerrain.get());
  if (root) {
    root->transform()->SetPosition({size * static_cast<float>(column - terrainXIndex) - size / 2, 0,
                                    size * static_cast<float>(row - terrainYIndex) - size / 2});
    if (Terrain* terrain = root->GetComponent<Terrain>()) {
      usedTerrain.emplace_back(terrain);
      // Tiles that arrive after a quality change get the current step here.
      terrain->heightmapPixelError = static_cast<float>(Setting::quality);
    }
  }
  if (Peak* peak = GetComponent<Peak>()) peak->SetPeakRange(n);
  LoadTerrainFinish(chain, true);
}

void Map::LoadTerrainFinish(const std::shared_ptr<Chain>& chain, bool checkAltitude) {
  Ref<Map> self(this);
  // Deferring the step keeps a run of cells already marked from nesting LoadTerrain calls inside
  // each other.
  Timeout::Set(
      [self, chain, checkAltitude] {
        if (!self) return;
        Map& map = *self;
        chain->count += 1;
        // The offsets begin with the centre, so the callback runs before the eight neighbours are
        // handled.
        if (chain->count == 1 && chain->callback) chain->callback();
        if (chain->count > 8) {
          if (map.loadTerrain) map.loadTerrain->Close();
        } else {
          map.LoadTerrain(chain);
        }
        // The retry finds its centre cell already in terrainIndex, so it starts no further chain.
        if (checkAltitude && map.isZeroAltitude) {
          map.UpdateLocation(map.lastLongitude, map.lastLatitude, map.lastAltitude);
          if (map.gps) map.gps->UpdateAltitude();
        }
      },
      0);
}

// Both callbacks must be set. Progress jumps from 0 to 1 when the centre cell is done.
void Map::InitLocation(double lon, double lat, std::function<void()> callback,
                       std::function<void(float)> progressCallback) {
  progressCallback(0);
  GetLocation(lon, lat, false, [callback, progressCallback] {
    Timeout::Set(
        [callback, progressCallback] {
          progressCallback(1);
          callback();
        },
        0);
  });
}

float Map::UpdateLocation(double lon, double lat, float altitude) {
  lastLatitude = lat;
  lastLongitude = lon;
  // Must come before GetLocation, whose ray may raise it again.
  checkAltitudeFailed = false;
  const Vector3 p = GetLocation(lon, lat, true, nullptr);
  location.x = p.x;
  location.z = p.z;
  const float ground = p.y;
  lastAltitude = altitude;
  isZeroAltitude = checkAltitudeFailed;

  if (altitude > 0 && altitude - ground > 0) {
    const float d = altitude - ground;
    // With ground at 1000 and altitude 1050, d is 50 and the factor (50 - 20) / 100 = 0.3, so the
    // view sits at 1015. Up to 20 m it stays on the ground; from 120 m it takes the full altitude.
    location.y = ground + d * std::min(1.0f, std::max(0.0f, std::abs(d) - kAltitudeDeadBand) / kAltitudeBlendSpan);
  } else {
    location.y = ground;
  }

  if (follow) {
    if (!alreadyInit) {
      follow->SetPosition(location);
    } else {
      // A move still running is dropped, so two tweens never pull the rig towards different
      // points.
      moveTween.Kill();
      moveTween = Tween::Move(follow.get(), location, kRigMoveSeconds)
                      .SetEase(Ease::OutQuad)
                      .OnUpdate([] { HeightBar::ClampAltitude(); });
    }
  }
  alreadyInit = true;
  return ground;
}

}  // namespace orolume
