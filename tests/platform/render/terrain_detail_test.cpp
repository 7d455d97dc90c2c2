// The terrain's levels of detail: the cell errors that the renderer chooses
// its level by.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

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

}  // namespace
}  // namespace orolume::platform
