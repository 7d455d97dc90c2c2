/*
 * Checks how Map turns a position into grid cells, loads the nine tiles around it and sets the
 * height of the viewer. Two tests use a bare Map for the grid arithmetic; the others boot a small
 * world whose tile scenes hold flat ground, so that heights can be predicted. InitLocation or
 * UpdateLocation starts a chain of scene loads, and the tests advance the engine until it is done
 * before they look at tiles, placeholders, the spinner or the rig.
 */
#include "view/geo/Map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/Device.h"
#include "platform/world/physics.h"
#include "platform/world/terrain.h"
#include "view/control/HeightBar.h"
#include "view/geo/LoadingTerrain.h"
#include "view/peaks/Peak.h"

namespace orolume {
namespace {

using namespace platform;
using ::testing::ElementsAre;

constexpr double kDefaultLat = 23.47009;
constexpr double kDefaultLon = 120.95732;
constexpr int kResolution = 9;  // a coarse grid is enough to carry a ground height

// Tiles with flat ground at `ground` metres; "8" can be left without its root.
void RegisterTileScenes(float ground, bool tile8HasRoot = true) {
  // Number 13 is left out because it stands for an empty cell, and 16 and 17 because their cells
  // map to 13 too.
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 18}) {
    SceneManager::Register(std::to_string(n), [n, ground, tile8HasRoot](Scene&) {
      // The scene still loads, only with no objects in it, so the load succeeds and the lookup of
      // the root finds nothing.
      if (n == 8 && !tile8HasRoot) return;
      GameObject* root = GameObject::Create(std::to_string(n));
      root->layer = 8;
      Terrain* terrain = root->AddComponent<Terrain>();
      // 81920 is the width of one grid cell, so neighbouring tiles meet without a gap.
      terrain->terrainData =
          TerrainData::Create(kResolution, 81920, std::vector<float>(kResolution * kResolution, ground));
      root->AddComponent<TerrainCollider>();
    });
  }
}

class MapTest : public ::testing::Test {
 protected:
  // Each test calls this itself, since ground height and the missing root differ between tests.
  // The map and rig pointers stay null until Boot has run the scene's builder.
  void SetUpWorld(float ground = 1000, bool tile8HasRoot = true) {
    RegisterTileScenes(ground, tile8HasRoot);
    SceneManager::Register("World", [this](Scene&) {
      GameObject* world = GameObject::Create("Map");
      map = world->AddComponent<Map>();
      GameObject* spinner = GameObject::Create("LoadingTerrain");
      map->loadTerrain = spinner->AddComponent<LoadingTerrain>();
      map->emptyTerrain = GameObject::Create("EmptyTerrain");
      rig = GameObject::Create("Rig");
      map->follow = rig->transform();
    });
    engine.Boot("World");
  }

  // Tile numbers of the loaded tile scenes, in load order.
  std::vector<std::string> LoadedTiles() const {
    std::vector<std::string> names;
    // Index 0 is the World scene, which was booted first.
    for (int i = 1; i < SceneManager::sceneCount(); ++i) names.push_back(SceneManager::GetSceneAt(i)->name());
    return names;
  }

  int Placeholders() const {
    int count = 0;
    for (GameObject* g : SceneManager::GetActiveScene()->GetRootGameObjects()) {
      // The suffix marks instances, so the template object "EmptyTerrain" is not counted.
      count += g->name == "EmptyTerrain(Clone)";
    }
    return count;
  }

  device::Device device;
  Engine engine{device};
  Map* map = nullptr;
  GameObject* rig = nullptr;
};

TEST(MapGrid, TileNumbersOfCells) {
  // Made without an engine or a game object: the grid functions need nothing but the map's own
  // numbers.
  Map map;
  // Inside the grid a cell's number is row * 3 + column + 1, so column 1, row 2 gives 8. The cells
  // of 16 and 17 and everything outside the grid give 13. The range check has to come first: by
  // the formula alone, column 3 of row 0 would pass for tile 4.
  struct Case {
    int column, row, tile;
  } cases[] = {
      {0, 0, 1},   {1, 0, 2},   {2, 0, 3},   {1, 2, 8},  {2, 3, 12},  {0, 4, 13},  {1, 4, 14},  {2, 4, 15},
      {0, 5, 13},  {1, 5, 13},  {2, 5, 18},  {-1, 3, 13}, {1, 6, 13}, {3, 0, 13}, {0, -1, 13},
  };
  for (const Case& c : cases) EXPECT_EQ(map.GetTerrain(c.column, c.row), c.tile) << c.column << "_" << c.row;
}

TEST(MapGrid, CellsAndKeysOfScenePoints) {
  Map map;
  // The scene's origin is the middle of cell (1, 2), so that cell runs from -40960 up to but not
  // including 40960 on both axes. Rounding must go downward: -122880.1 lies just west of column 0,
  // and cutting toward zero would give column 0 instead of -1.
  EXPECT_EQ(map.CellColumn(0), 1);
  EXPECT_EQ(map.CellRow(0), 2);
  EXPECT_EQ(map.CellColumn(-40960.0f), 1);
  EXPECT_EQ(map.CellColumn(-40960.1f), 0);
  EXPECT_EQ(map.CellColumn(-122880.1f), -1);
  EXPECT_EQ(map.CellRow(40959.9f), 2);
  EXPECT_EQ(map.CellRow(40960.0f), 3);
  EXPECT_EQ(Map::CellKey(1, 2), "1_2");
  EXPECT_EQ(Map::CellKey(-1, 3), "-1_3");

  const Vector3 p = map.GetLocationValue(kDefaultLon, kDefaultLat, false);
  EXPECT_EQ(map.CellColumn(p.x), 1);
  EXPECT_EQ(map.CellRow(p.z), 2);
  EXPECT_EQ(p.y, 0.0f);
  const Vector3 east = map.GetLocationValue(123.3, 24.5, false);
  EXPECT_EQ(map.CellColumn(east.x), 4);
  EXPECT_EQ(map.CellRow(east.z), 3);
}

TEST_F(MapTest, NeighbourhoodLoadsCentreFirstThenClockwiseFromWest) {
  SetUpWorld();
  bool centreDone = false;
  std::vector<float> progress;
  map->InitLocation(kDefaultLon, kDefaultLat, [&] { centreDone = true; }, [&](float p) { progress.push_back(p); });
  // No frame has run yet, so the 0 is reported from within InitLocation itself.
  EXPECT_THAT(progress, ElementsAre(0.0f));
  EXPECT_TRUE(LoadingTerrain::open);
  engine.Advance(5);
  EXPECT_TRUE(centreDone);
  EXPECT_THAT(progress, ElementsAre(0.0f, 1.0f));
  // The centre is cell (1, 2), tile 8. West of it is 7, then come 10, 11 and 12 along the north, 9
  // in the east, and 6, 5 and 4 along the south.
  EXPECT_THAT(LoadedTiles(), ElementsAre("8", "7", "10", "11", "12", "9", "6", "5", "4"));
  EXPECT_EQ(Map::usedTerrain.size(), 9u);
  EXPECT_FALSE(LoadingTerrain::open);
  EXPECT_TRUE(LoadingTerrain::finish);
}

TEST_F(MapTest, TileRootsSitAtTheirCellsSouthWestCorner) {
  SetUpWorld();
  map->InitLocation(kDefaultLon, kDefaultLat, [] {}, [](float) {});
  engine.Advance(5);
  auto cornerOf = [](const std::string& tile) {
    return SceneManager::GetSceneByName(tile)->GetRootGameObjects()[0]->transform()->position();
  };
  // Tile 8 is centred on the origin, so its corner is half a cell away. Tile 12 is one column and
  // one row further, -40960 + 81920 = 40960 on both axes.
  EXPECT_EQ(cornerOf("8"), (Vector3{-40960, 0, -40960}));
  EXPECT_EQ(cornerOf("12"), (Vector3{40960, 0, 40960}));
  EXPECT_EQ(cornerOf("4"), (Vector3{-122880, 0, -122880}));
}

TEST_F(MapTest, EastOfTheGridEveryCellGetsItsOwnPlaceholder) {
  SetUpWorld();
  std::vector<std::int64_t> frames;
  // The point lies in cell (4, 3), so its neighbourhood covers columns 3 to 5, all outside the
  // grid. The nine cells share tile number 13, hence placeholders must be told apart by cell and
  // not by number. The centre callback still has to come, exactly once.
  map->InitLocation(123.3, 24.5, [&] { frames.push_back(Time::frameCount()); }, [](float) {});
  engine.Frames(40);
  EXPECT_TRUE(LoadedTiles().empty());
  EXPECT_EQ(Placeholders(), 9);
  EXPECT_FALSE(LoadingTerrain::open);
  ASSERT_EQ(frames.size(), 1u);
}

TEST_F(MapTest, NorthEdgeCellsMixPlaceholdersAndTile18) {
  SetUpWorld();
  // Cell (1, 4) is tile 14; of its northern row, (0, 5) and (1, 5) are empty.
  const Vector3 p = map->GetLocationValue(121.0, 25.1, false);
  ASSERT_EQ(map->CellColumn(p.x), 1);
  ASSERT_EQ(map->CellRow(p.z), 4);
  map->UpdateLocation(121.0, 25.1, 0);
  engine.Advance(5);
  EXPECT_THAT(LoadedTiles(), ElementsAre("14", "18", "15", "12", "11", "10"));
  // The third placeholder is the western neighbour, cell (0, 4), whose own number is 13.
  EXPECT_EQ(Placeholders(), 3);
}

TEST_F(MapTest, ASecondUpdateInTheSameCentreCellStartsNothing) {
  SetUpWorld();
  map->UpdateLocation(kDefaultLon, kDefaultLat, 0);
  engine.Advance(5);
  ASSERT_FALSE(LoadingTerrain::open);
  const auto loaded = LoadedTiles();
  // A hundredth of a degree is about a kilometre, far less than the 82 km width of a cell.
  map->UpdateLocation(kDefaultLon + 0.01, kDefaultLat + 0.01, 0);
  EXPECT_FALSE(LoadingTerrain::open) << "no spinner for a known neighbourhood";
  engine.Advance(2);
  EXPECT_EQ(LoadedTiles(), loaded);
}

TEST_F(MapTest, ViewHeightBlendsTowardTheAltitude) {
  SetUpWorld(1000);
  map->UpdateLocation(kDefaultLon, kDefaultLat, 0);
  engine.Advance(5);
  // With the ground at 1000, an altitude 10 above it is ignored, one 70 above counts by half
  // (1035) and one 120 above is taken in full. Altitudes below the ground leave the view on it.
  struct Case {
    float altitude, view;
  } cases[] = {{1010, 1000}, {1070, 1035}, {1120, 1120}, {1500, 1500}, {0, 1000}, {-5, 1000}, {900, 1000}};
  for (const Case& c : cases) {
    // No frame runs between the rows, so the view height must be set within the call itself.
    const float ground = map->UpdateLocation(kDefaultLon, kDefaultLat, c.altitude);
    EXPECT_EQ(ground, 1000.0f) << "the ground comes back, not the view height";
    EXPECT_NEAR(map->location.y, c.view, 1e-3) << "altitude " << c.altitude;
  }
}

TEST_F(MapTest, AViewerPlacedBeforeItsGroundExistedIsPutOnIt) {
  SetUpWorld(1000);
  const float ground = map->UpdateLocation(kDefaultLon, kDefaultLat, 0);
  EXPECT_EQ(ground, 0.0f) << "nothing is loaded yet";
  EXPECT_TRUE(map->isZeroAltitude);
  // Only time passes here: the height is corrected when the ground arrives, without another
  // position update.
  engine.Advance(5);
  EXPECT_FALSE(map->isZeroAltitude);
  EXPECT_EQ(map->location.y, 1000.0f);
}

TEST_F(MapTest, TheRigJumpsFirstThenMovesOverAShortTween) {
  SetUpWorld(1000);
  map->UpdateLocation(kDefaultLon, kDefaultLat, 0);
  engine.Advance(5);
  const Vector3 first = rig->transform()->position();
  EXPECT_EQ(first.x, map->location.x);

  // A thousandth of a degree is about 100 m east, enough to tell the rig's place on the way from
  // both ends.
  map->UpdateLocation(kDefaultLon + 0.001, kDefaultLat, 0);
  const Vector3 target = map->location;
  engine.Advance(0.5);
  const float halfway = rig->transform()->position().x;
  EXPECT_GT(halfway, first.x);
  EXPECT_LT(halfway, target.x);
  map->UpdateLocation(kDefaultLon + 0.002, kDefaultLat, 0);
  engine.Advance(0.2);
  EXPECT_GT(rig->transform()->position().x, halfway) << "a new move starts from where the rig is";
  engine.Advance(1);
  // Exact equality is meant: the move has to finish on the target itself, not merely close to it.
  EXPECT_EQ(rig->transform()->position(), map->location);
}

TEST_F(MapTest, ATileSceneWithoutItsRootGetsAPlaceholder) {
  SetUpWorld(1000, false);
  map->InitLocation(kDefaultLon, kDefaultLat, [] {}, [](float) {});
  engine.Advance(5);
  EXPECT_EQ(Placeholders(), 1);
  // The placeholder fills the centre cell but does not count as used terrain, so eight of the nine
  // remain.
  EXPECT_EQ(Map::usedTerrain.size(), 8u);
  EXPECT_THAT(device.Lines(LogLevel::Error), ::testing::Contains(::testing::HasSubstr("tile 8 holds no root")));
  EXPECT_FALSE(LoadingTerrain::open) << "the chain went on";
}

// The height bar may lower the view down to the datum under the rig; while
// the rig moves to lower ground that bound rises with it on every step of
// the move, not only once it has arrived.
TEST_F(MapTest, TheRigsMoveClampsTheHeightOffsetAtEveryStep) {
  SetUpWorld(1000);
  map->UpdateLocation(kDefaultLon, kDefaultLat, 0);
  engine.Advance(5);
  map->UpdateLocation(kDefaultLon, kDefaultLat, 1500);  // flying: the view rises to the altitude
  engine.Advance(2);
  ASSERT_EQ(rig->transform()->position().y, 1500.0f);
  // Set only once the rig has reached 1500, so the clamp is watched on the way down alone.
  HeightBar::rigRoot = rig->transform();
  HeightBar::direction = -1;
  HeightBar::altitude = -1450;

  map->UpdateLocation(kDefaultLon, kDefaultLat, 0);  // landed: back down to the ground at 1000
  float last = 1500;
  for (int step = 0; step < 8; ++step) {
    engine.Advance(0.1);
    const float height = rig->transform()->position().y;
    ASSERT_LT(height, last) << "step " << step << ": the rig is still moving down";
    last = height;
    // The offset cannot go below minus the rig's height. At 1480 the -1450 still fits, at 1200 it
    // is raised to -1200, and at the ground it ends at -1000.
    EXPECT_EQ(HeightBar::altitude, std::max(-1450.0f, -height)) << "step " << step << ", the rig at " << height;
  }
  engine.Advance(1);
  EXPECT_EQ(HeightBar::altitude, -1000.0f);

  // The static pointer refers to this test's rig, so it must be cleared before the fixture's
  // engine goes away.
  HeightBar::rigRoot = nullptr;
  HeightBar::direction = 0;
  HeightBar::altitude = 0;
}

}  // namespace
}  // namespace orolume
