#include "platform/world/terrain.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <vector>

#include "platform/core/engine.h"
#include "platform/device/Device.h"

namespace orolume::platform {
namespace {

class TerrainTest : public ::testing::Test {
 protected:
  Terrain* MakeTile(Vector3 origin, int resolution, float size, std::vector<float> heights) {
    GameObject* go = GameObject::Create("Tile");
    go->transform()->SetPosition(origin);
    Terrain* terrain = go->AddComponent<Terrain>();
    terrain->terrainData = TerrainData::Create(resolution, size, std::move(heights));
    return terrain;
  }

  device::Device device;
  Engine engine{device};
};

// One cell of 2 m with one corner raised by 1 m: the centre lies on the
// diagonal, so it reads the mean of the diagonal's two ends, and each
// triangle is flat unless it holds the raised corner.
TEST_F(TerrainTest, CellsSplitAlongTheSouthWestToNorthEastDiagonal) {
  struct Case {
    const char* raised;
    std::vector<float> heights;  // SW, SE, NW, NE
    float centre, southEastPoint, northWestPoint;
  } cases[] = {
      {"south-west", {1, 0, 0, 0}, 0.5f, 0.25f, 0.25f},
      {"north-east", {0, 0, 0, 1}, 0.5f, 0.25f, 0.25f},
      {"south-east", {0, 1, 0, 0}, 0.0f, 0.5f, 0.0f},
      {"north-west", {0, 0, 1, 0}, 0.0f, 0.0f, 0.5f},
  };
  for (const Case& c : cases) {
    Terrain* t = MakeTile({0, 0, 0}, 2, 2, c.heights);
    EXPECT_FLOAT_EQ(t->SampleHeight({1, 0, 1}), c.centre) << c.raised;
    EXPECT_FLOAT_EQ(t->SampleHeight({1.5f, 0, 0.5f}), c.southEastPoint) << c.raised;
    EXPECT_FLOAT_EQ(t->SampleHeight({0.5f, 0, 1.5f}), c.northWestPoint) << c.raised;
  }
}

TEST_F(TerrainTest, SamplesRowMajorHeightsFromTheTileOriginAndClampsOutside) {
  // 3 x 3 vertices, 10 m apart; the height names the vertex: 10 * row + col.
  Terrain* t = MakeTile({1000, 50, -2000}, 3, 20, {0, 1, 2, 10, 11, 12, 20, 21, 22});
  struct Case {
    Vector3 at;
    float height;
  } cases[] = {
      {{1010, 0, -2000}, 51},       // col 1, row 0
      {{1000, 999, -1990}, 60},     // col 0, row 1; the probe's y plays no part
      {{1020, 0, -1980}, 72},       // north-east corner
      {{1005, 0, -1995}, 55.5f},    // inside a cell
      {{900, 0, -1990}, 60},        // west of the tile: the west edge
      {{1030, 0, -3000}, 52},       // south-east of it: the corner
      {{1015, 0, -1000}, 71.5f},    // north of it: the north edge
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(t->SampleHeight(c.at), c.height) << c.at.x << "," << c.at.z;

  t->transform()->SetPosition({0, 0, 0});
  EXPECT_FLOAT_EQ(t->SampleHeight({10, 0, 10}), 11) << "the tile moves with its object";
}

TEST_F(TerrainTest, DataThatDoesNotFitItsResolutionIsRefused) {
  EXPECT_EQ(TerrainData::Create(3, 20, std::vector<float>(8)), nullptr);
  EXPECT_EQ(TerrainData::Create(1, 20, {0}), nullptr);
  EXPECT_EQ(TerrainData::Create(2, 0, {0, 0, 0, 0}), nullptr);
  EXPECT_FALSE(device.Lines(LogLevel::Error).empty());
  EXPECT_NE(TerrainData::Create(2, 20, {0, 0, 0, 0}), nullptr);
}

// The casts and the renderer order heights and index cells by them.
TEST_F(TerrainTest, HeightsThatAreNotFiniteAreRefused) {
  for (const float bad : {std::nanf(""), INFINITY, -INFINITY}) {
    EXPECT_EQ(TerrainData::Create(2, 20, {0, bad, 0, 0}), nullptr) << bad;
  }
  EXPECT_THAT(device.Lines(LogLevel::Error), ::testing::Contains(::testing::HasSubstr("height 1 is not a finite number")));
  EXPECT_NE(TerrainData::Create(2, 20, {0, 3e38f, -3e38f, 0}), nullptr) << "large but finite";
}

// Probes from nowhere read a height of the grid or NaN, never from outside it.
TEST_F(TerrainTest, ProbesThatAreNotNumbersStayOnTheGrid) {
  Terrain* t = MakeTile({0, 0, 0}, 3, 20, {0, 1, 2, 10, 11, 12, 20, 21, 22});
  EXPECT_TRUE(std::isnan(t->SampleHeight({std::nanf(""), 0, 5})));
  EXPECT_TRUE(std::isnan(t->SampleHeight({5, 0, std::nanf("")})));
  EXPECT_FLOAT_EQ(t->SampleHeight({INFINITY, 0, -INFINITY}), 2) << "the south-east corner";
}

}  // namespace
}  // namespace orolume::platform
