// The terrain's levels of detail: the cell errors that the renderer chooses
// its level by, and what drawing at a pixel error does to the camera image,
// its cost and the depth that the outline pass reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/render/render.h"
#include "platform/world/terrain.h"

namespace orolume::platform {
namespace {

// A grid of `cells` cells a side, 10 m apart, flat but for the given heights.
std::shared_ptr<const TerrainData> Grid(int cells, std::vector<std::pair<std::pair<int, int>, float>> raised) {
  const int n = cells + 1;
  std::vector<float> heights(static_cast<std::size_t>(n) * n, 0.0f);
  for (const auto& [vertex, height] : raised) heights[static_cast<std::size_t>(vertex.second) * n + vertex.first] = height;
  return TerrainData::Create(n, 10.0f * static_cast<float>(cells), std::move(heights));
}

// Every level's errors, coarsest last, each row-major.
std::vector<std::vector<float>> Errors(const TerrainData& data) {
  std::vector<std::vector<float>> out;
  for (int level = 1; level < data.detailLevels(); ++level) {
    std::vector<float> errors;
    for (int r = 0; r < data.detailCells(level); ++r) {
      for (int c = 0; c < data.detailCells(level); ++c) errors.push_back(data.detailError(level, c, r));
    }
    out.push_back(std::move(errors));
  }
  return out;
}

// On a 4 x 4 grid, level 1 has 2 x 2 cells of 2 fine cells, level 2 one.
// The south-west to north-east diagonals of the coarse cells run through
// fine vertices (1, 1) and (3, 3); (1, 3) and (3, 1) lie on their other
// triangles' middles, and (2, 2) is a vertex of level 1 but not of level 2.
TEST(TerrainDetail, ACellsErrorIsTheLargestDeviationOfTheFineGridFromItsLevel) {
  using Errors2 = std::vector<std::vector<float>>;
  struct Case {
    const char* name;
    std::vector<std::pair<std::pair<int, int>, float>> raised;
    Errors2 errors;
  } cases[] = {
      {"flat", {}, {{0, 0, 0, 0}, {0}}},
      {"a fine vertex inside the south-west cell", {{{1, 1}, 6}}, {{6, 0, 0, 0}, {6}}},
      {"a fine vertex on a coarse edge counts in both cells", {{{2, 1}, 4}}, {{4, 4, 0, 0}, {4}}},
      // Level 1 holds it: each level-1 cell around it leans up to it, and
      // misses the flat fine vertices beside it by half its height; level 2
      // misses it whole.
      {"a vertex of level 1", {{{2, 2}, 8}}, {{4, 4, 4, 4}, {8}}},
      {"a dip counts as a rise", {{{3, 3}, -5}}, {{0, 0, 0, 5}, {5}}},
      // Both levels lean up to it along their diagonals, level 2 from
      // afar: it misses fine vertex (3, 3) by 6.
      {"a corner raised", {{{4, 4}, 8}}, {{0, 0, 0, 4}, {6}}},
  };
  for (const Case& c : cases) {
    const auto data = Grid(4, c.raised);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->detailLevels(), 3) << c.name;
    const Errors2 errors = Errors(*data);
    for (std::size_t level = 0; level < errors.size(); ++level) {
      for (std::size_t i = 0; i < errors[level].size(); ++i) {
        EXPECT_NEAR(errors[level][i], c.errors[level][i], 1e-4) << c.name << ", level " << level + 1 << ", cell " << i;
      }
    }
  }
}

TEST(TerrainDetail, LevelsHalveTheCellsWhileTheyDivideEvenly) {
  const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 1}, {6, 2}, {12, 3}, {1024, 11}};
  for (const auto& [cells, levels] : cases) {
    const auto data = Grid(cells, {});
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->detailLevels(), levels) << cells << " cells";
    for (int level = 1; level < data->detailLevels(); ++level) EXPECT_EQ(data->detailCells(level), cells >> level);
  }
  EXPECT_EQ(Grid(1024, {})->detailBytes(), 349525u * sizeof(float)) << "a third of a float per fine cell";
}

// A tilted plane is drawn exactly by every level; rough ground is not, and a
// coarser cell never claims to fit better than the finer cells inside it.
TEST(TerrainDetail, PlanesFitEveryLevelAndCoarserCellsNeverFitBetter) {
  constexpr int kCells = 64;
  std::vector<float> plane, rough;
  std::srand(7);
  for (int r = 0; r <= kCells; ++r) {
    for (int c = 0; c <= kCells; ++c) {
      plane.push_back(3.0f * static_cast<float>(c) - 2.0f * static_cast<float>(r) + 100);
      rough.push_back(static_cast<float>(std::rand() % 1000) / 10.0f + 20 * std::sin(static_cast<float>(c) / 5));
    }
  }
  const auto flat = TerrainData::Create(kCells + 1, 640, std::move(plane));
  for (const std::vector<float>& level : Errors(*flat)) {
    for (const float e : level) EXPECT_NEAR(e, 0, 1e-3);
  }
  const auto data = TerrainData::Create(kCells + 1, 640, std::move(rough));
  ASSERT_EQ(data->detailLevels(), 7);
  for (int level = 2; level < data->detailLevels(); ++level) {
    for (int r = 0; r < data->detailCells(level); ++r) {
      for (int c = 0; c < data->detailCells(level); ++c) {
        for (int k = 0; k < 4; ++k) {
          EXPECT_GE(data->detailError(level, c, r), data->detailError(level - 1, 2 * c + k % 2, 2 * r + k / 2))
              << "level " << level << ", cell " << c << "," << r;
        }
      }
    }
  }
  EXPECT_GT(data->detailError(1, 0, 0), 1) << "rough ground does not fit";
}

// Their slopes overflow into infinities of both signs, which the surface
// of the coarse cell meets as NaN.
TEST(TerrainDetail, HeightsNearTheFloatLimitNeverFit) {
  const auto data = Grid(8, {{{0, 0}, 3e38f}, {{2, 0}, -3e38f}, {{2, 2}, 3e38f}});
  ASSERT_NE(data, nullptr);
  for (int level = 1; level < data->detailLevels(); ++level) {
    EXPECT_EQ(data->detailError(level, 0, 0), std::numeric_limits<float>::infinity()) << "level " << level;
  }
  EXPECT_EQ(data->detailError(1, 3, 3), 0) << "a cell away from them";
}

// Ridges and valleys over 20 km on a grid of 80 m, as rough as the
// generated mountains, seen at the runner's default screen size from a spur
// near the south edge, looking north over them.
class DetailRenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1080, kHeight = 2340;
  static constexpr int kResolution = 257;
  static constexpr float kSpacing = 80;

  DetailRenderTest() {
    device.screen.width = kWidth;
    device.screen.height = kHeight;
    constexpr float kTau = 6.2831853f;
    std::vector<float> heights;
    for (int r = 0; r < kResolution; ++r) {
      for (int c = 0; c < kResolution; ++c) {
        const float x = static_cast<float>(c) * kSpacing, z = static_cast<float>(r) * kSpacing;
        // Ridges running east-north-east, a range rising to the north, side
        // spurs, and gullies.
        const float ridges = 0.5f + 0.5f * std::cos(kTau * (0.3f * x + z) / 7000);
        const float range = 0.3f + 0.7f * z / 20480;
        const float spurs = 0.5f + 0.5f * std::cos(kTau * x / 3100) * std::sin(kTau * z / 2300);
        const float gullies = std::sin(kTau * x / 1100) * std::sin(kTau * z / 900);
        heights.push_back(1400 * range * ridges * ridges + 400 * spurs + 10 * gullies);
      }
    }
    tile = GameObject::Create("Tile")->AddComponent<Terrain>();
    tile->terrainData = TerrainData::Create(kResolution, kSpacing * (kResolution - 1), std::move(heights));
    GameObject* eye = GameObject::Create("Camera");
    camera = eye->AddComponent<Camera>();
    eye->AddComponent<CameraImageSource>();
    const Vector3 spur{10240, 0, 1500};
    camera->transform()->SetPosition({spur.x, tile->SampleHeight(spur) + 30, spur.z});
    camera->transform()->SetEulerAngles({8, 0, 0});
  }

  struct Frame {
    std::vector<Color32> image;
    std::vector<float> depth;
    std::vector<Vector3> normals;
    std::size_t samples;
  };
  Frame Draw(float pixelError) {
    tile->heightmapPixelError = pixelError;
    Renderer::Render();
    return {Renderer::ReadScreen().pixels(), Renderer::depth(), Renderer::normals(), Renderer::terrainSamples()};
  }

  // The topmost row of each column that differs from the sky alone.
  std::vector<int> Skyline(const Frame& frame) {
    tile->gameObject()->SetActive(false);
    Renderer::Render();
    const std::vector<Color32> sky = Renderer::ReadScreen().pixels();
    tile->gameObject()->SetActive(true);
    std::vector<int> top(kWidth, -1);
    for (int x = 0; x < kWidth; ++x) {
      for (int y = kHeight - 1; y >= 0 && top[x] < 0; --y) {
        const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
        if (!(frame.image[i] == sky[i])) top[x] = y;
      }
    }
    return top;
  }

  device::Device device;
  Engine engine{device};
  Terrain* tile = nullptr;
  Camera* camera = nullptr;
};

// The quality steps' coarsest pixel error takes fewer samples than the
// finest one, and its skyline keeps to the fine one's: within the pixel
// error everywhere, and within a few pixels on the whole.
TEST_F(DetailRenderTest, ACoarserPixelErrorSamplesLessAndKeepsTheSkyline) {
  const Frame fine = Draw(5);
  const Frame coarse = Draw(17);
  EXPECT_LT(coarse.samples, fine.samples);
  EXPECT_GT(fine.samples, 0u);
  const std::vector<int> fineTop = Skyline(fine), coarseTop = Skyline(coarse);
  int worst = 0, moved = 0;
  double sum = 0;
  for (int x = 0; x < kWidth; ++x) {
    ASSERT_GT(fineTop[x], kHeight / 3) << "column " << x << ": the ridges stand against the sky";
    const int d = std::abs(coarseTop[x] - fineTop[x]);
    worst = std::max(worst, d);
    moved += d > 0;
    sum += d;
  }
  EXPECT_LE(worst, 17);
  EXPECT_LE(sum / kWidth, 3.0);
  EXPECT_GT(moved, 0) << "the coarse skyline is drawn from coarser levels";
}

// The terrain camera sees the terrain that is drawn: its depth follows the
// pixel error too, close to the grid's on the whole. Without a pixel error
// in force, image and depth are the grid's.
TEST_F(DetailRenderTest, TheDepthFollowsTheTerrainDrawnAndStaysCloseToTheGrid) {
  const Frame exact = Draw(std::nanf(""));
  for (const float pixelError : {5.0f, 17.0f, 200.0f, std::numeric_limits<float>::infinity()}) {
    const Frame frame = Draw(pixelError);
    EXPECT_FALSE(frame.image == exact.image) << pixelError;
    EXPECT_FALSE(frame.depth == exact.depth) << pixelError;
    std::size_t ground = 0, close = 0;
    for (std::size_t i = 0; i < exact.depth.size(); ++i) {
      if (!std::isfinite(exact.depth[i])) continue;
      ++ground;
      close += std::fabs(frame.depth[i] - exact.depth[i]) <= 0.03f * exact.depth[i];
    }
    ASSERT_GT(ground, exact.depth.size() / 3) << "the ridges fill the view's lower part";
    // The quality steps' errors; past them the terrain may be as coarse as it likes.
    if (pixelError <= 17) {
      EXPECT_GT(close, ground * 9 / 10) << pixelError;
    }
  }
  const Frame none = Draw(-3);
  EXPECT_TRUE(none.image == exact.image) << "a negative pixel error allows no error either";
  EXPECT_TRUE(none.depth == exact.depth);
}

// A view drawn off the screen, of tiles given by hand, is the camera image
// that the same camera would draw of them: the same without a level of
// detail, and close to it at each pixel error, where it may cross coarse
// cells in longer steps since it draws no depth. The frame's depth and
// normals stay as they were.
TEST_F(DetailRenderTest, AViewDrawnOffTheScreenIsTheCameraImageOfItsTiles) {
  Renderer::ViewPose pose;
  pose.position = camera->transform()->position();
  pose.rotation = camera->transform()->rotation();
  pose.fieldOfView = camera->fieldOfView;
  pose.nearClipPlane = camera->nearClipPlane;
  pose.farClipPlane = camera->farClipPlane;
  for (const float pixelError : {std::nanf(""), 5.0f, 17.0f}) {
    const Frame frame = Draw(pixelError);
    const Texture2D image = Renderer::RenderTerrain({{tile->terrainData, Vector3::zero(), pixelError}}, pose, kWidth, kHeight);
    ASSERT_EQ(image.pixels().size(), frame.image.size());
    if (std::isnan(pixelError)) {
      EXPECT_TRUE(image.pixels() == frame.image);
    } else {
      std::size_t same = 0;
      for (std::size_t i = 0; i < frame.image.size(); ++i) same += image.pixels()[i] == frame.image[i];
      EXPECT_GT(same, frame.image.size() * 9 / 10) << pixelError;
    }
    EXPECT_TRUE(Renderer::depth() == frame.depth) << pixelError;
    EXPECT_TRUE(Renderer::normals() == frame.normals) << pixelError;
  }
  // Moved by its position: the tile a kilometre east is the view from a
  // kilometre west.
  const Frame frame = Draw(std::nanf(""));
  Renderer::ViewPose west = pose;
  west.position.x -= 1000;
  const Texture2D moved =
      Renderer::RenderTerrain({{tile->terrainData, {-1000, 0, 0}, std::nanf("")}}, west, kWidth, kHeight);
  EXPECT_TRUE(moved.pixels() == frame.image);
  EXPECT_TRUE(Renderer::RenderTerrain({{tile->terrainData, {}, 5}}, pose, 0, kHeight).empty());
  EXPECT_FALSE(Renderer::RenderTerrain({}, pose, kWidth, kHeight).pixels() == frame.image) << "no tiles, only sky";
}

// A camera image apart from the terrain camera draws at the pixel error too.
TEST_F(DetailRenderTest, ACameraImageOfItsOwnSamplesLessWhenCoarser) {
  GameObject* terrainEye = GameObject::Create("Terrain camera");
  terrainEye->AddComponent<Camera>();
  terrainEye->AddComponent<TerrainDepthSource>();
  terrainEye->transform()->SetPosition(camera->transform()->position());
  terrainEye->transform()->SetEulerAngles({8, 20, 0});
  const Frame fine = Draw(5);
  const Frame coarse = Draw(17);
  EXPECT_LT(coarse.samples, fine.samples);
}

// Hidden ground is passed by whole cells and blocks; what rises out of it
// must still be drawn where it stands.
struct HiddenCase {
  const char* name;
  int eyeRow;  // the eye's grid row, at the tile's middle column
  float eyeHeight;
  float pitch;  // degrees down
  // Whole rows raised, from the first row to the last, to a height.
  std::vector<std::pair<std::pair<int, int>, float>> raisedRows;
  int rowOfInterest;  // the first row of the block to find on the screen
  bool skyAbove;  // nothing behind it rises as high
};
// Printed by name, so that the listed test names are the same in every build.
void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.name; }

class HiddenGround : public ::testing::TestWithParam<HiddenCase> {};

bool LooksLikeSky(Color32 c) { return c.b > c.g && c.b > c.r; }

TEST_P(HiddenGround, WhatRisesOutOfItIsDrawnWhereItStands) {
  const HiddenCase& c = GetParam();
  constexpr int kCells = 300, kSize = 200;
  std::vector<std::pair<std::pair<int, int>, float>> raised;
  for (const auto& [rows, height] : c.raisedRows) {
    for (int row = rows.first; row <= rows.second; ++row) {
      for (int col = 0; col <= kCells; ++col) raised.push_back({{col, row}, height});
    }
  }
  const auto data = Grid(kCells, raised);
  Renderer::ViewPose pose;
  pose.position = {1500, c.eyeHeight, 10.0f * static_cast<float>(c.eyeRow)};
  pose.rotation = Quaternion::Euler(c.pitch, 0, 0);
  pose.fieldOfView = 60;
  pose.farClipPlane = 10000;
  const Texture2D image = Renderer::RenderTerrain({{data, Vector3::zero(), 5}}, pose, kSize, kSize);
  ASSERT_EQ(image.width(), kSize);
  // The raised row's top, straight ahead, projected as a camera would.
  float height = 0;
  int lastRow = c.rowOfInterest;
  for (const auto& [rows, h] : c.raisedRows) {
    if (rows.first == c.rowOfInterest) {
      height = h;
      lastRow = rows.second;
    }
  }
  const float run = 10.0f * static_cast<float>(c.rowOfInterest - c.eyeRow);
  const float angle = std::atan2(height - c.eyeHeight, run) + c.pitch * Mathf::kDeg2Rad;
  const float focal = kSize / 2.0f / std::tan(30 * Mathf::kDeg2Rad);
  const int top = static_cast<int>(std::floor(kSize / 2.0f + focal * std::tan(angle)));
  ASSERT_GT(top, 2);
  ASSERT_LT(top, kSize - 3);
  EXPECT_FALSE(LooksLikeSky(image.GetPixel(kSize / 2, top - 1))) << c.name;
  if (c.skyAbove) {
    EXPECT_TRUE(LooksLikeSky(image.GetPixel(kSize / 2, top + 2))) << c.name;
  }
  // Without the block, the same place shows what lies behind it.
  std::vector<std::pair<std::pair<int, int>, float>> without;
  for (const auto& r : raised) {
    if (r.first.second < c.rowOfInterest || r.first.second > lastRow) without.push_back(r);
  }
  const Texture2D behind =
      Renderer::RenderTerrain({{Grid(kCells, without), Vector3::zero(), 5}}, pose, kSize, kSize);
  EXPECT_FALSE(image.GetPixel(kSize / 2, top - 1) == behind.GetPixel(kSize / 2, top - 1)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenGround,
    ::testing::Values(
        // Behind a near ridge, a farther and higher one shows over it.
        HiddenCase{"a ridge behind a ridge", 1, 10, 0, {{{50, 55}, 100}, {{200, 260}, 500}}, 200, true},
        // From high over a plain, looking down: the line falls, and a low
        // wall far out stands on the ground beyond the hidden near plain.
        HiddenCase{"a wall seen from above", 1, 400, 20, {{{150, 152}, 30}}, 150, false},
        // Close behind a low wall the ground is hidden, then a taller one.
        HiddenCase{"a wall close behind a wall", 100, 20, 0, {{{110, 111}, 30}, {{130, 135}, 60}}, 130, true}),
    [](const ::testing::TestParamInfo<HiddenCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace orolume::platform
