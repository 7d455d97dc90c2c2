#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/tween.h"

namespace orolume::platform {
class Terrain;
}

namespace orolume {

class GPS;
class LoadingTerrain;

// The terrain world: turns longitude and latitude into scene coordinates,
// keeps the 3 × 3 tiles around the viewer loaded, finds the ground under a
// point and places the camera rig at a view height that follows the ground.
class Map : public platform::Component {
 public:
  // Every terrain that a loaded tile carries, in load order.
  static std::vector<platform::Ref<platform::Terrain>> usedTerrain;

  // The cells of the grid that hold a tile of their own, numbered
  // row * 3 + column + 1 from the south-west; every other cell shows the
  // placeholder. The build reads this line for the tiles it generates.
  static constexpr int kRealTiles[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 18};
  static constexpr bool IsRealTile(int n) {
    for (int tile : kRealTiles) {
      if (tile == n) return true;
    }
    return false;
  }

  // Grid constants.
  int terrainColumn = 3;
  int terrainRaw = 5;
  float size = 81920;
  int terrainXIndex = 1;
  int terrainYIndex = 2;
  float baseMinX = 150980;
  float minX = -100340;
  float baseMinY = 2422140;
  float minY = -188520;

  // Centre cells whose neighbourhood was requested, and cells taken up for loading.
  std::map<std::string, bool> terrainIndex;
  std::map<std::string, bool> terrainLoadedIndex;

  double lastLongitude = 0;
  double lastLatitude = 0;
  float lastAltitude = 0;
  platform::Vector3 location;
  bool checkAltitudeFailed = false;
  bool isZeroAltitude = false;
  bool alreadyInit = false;
  platform::Tween moveTween;

  // Scene references.
  platform::Ref<LoadingTerrain> loadTerrain;
  platform::Ref<platform::GameObject> emptyTerrain;
  platform::Ref<platform::Transform> follow;
  platform::Ref<GPS> gps;

  platform::Vector3 GetLocationValue(double lon, double lat, bool altitude);
  platform::Vector3 XYToLocation(float x, float y, bool altitude);
  float GetAltitude(float x, float y);
  platform::Vector3 GetLocation(double lon, double lat, bool altitude, std::function<void()> callback);
  void InitLocation(double lon, double lat, std::function<void()> callback,
                    std::function<void(float)> progressCallback);
  float UpdateLocation(double lon, double lat, float altitude);
  platform::Routine StartLoadTerrain(int name, std::function<void(int)> callback);
  int GetTerrain(int terrainColumnIndex, int terrainRawIndex) const;

  // The cell of a scene point, and its key.
  int CellColumn(float x) const;
  int CellRow(float z) const;
  static std::string CellKey(int column, int row);

 private:
  // One requested neighbourhood, stepping through its nine cells.
  struct Chain {
    int xIndex = 0;
    int yIndex = 0;
    int count = 0;
    std::string index;
    std::function<void()> callback;
  };
  static const int x[9];
  static const int y[9];

  void LoadTerrain(const std::shared_ptr<Chain>& chain);
  void OnTileArrived(const std::shared_ptr<Chain>& chain, int column, int row, int n);
  void LoadTerrainFinish(const std::shared_ptr<Chain>& chain, bool checkAltitude);
};

}  // namespace orolume
