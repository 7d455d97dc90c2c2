#pragma once
// Terrain tiles: a square height grid and the component that places it in the
// world.
//
// Triangulation: every cell between vertices (c, r), (c+1, r), (c, r+1) and
// (c+1, r+1) is split along its south-west to north-east diagonal, from (c, r)
// to (c+1, r+1). With fx, fz the position inside the cell (0..1, east and
// north), the south-east triangle {(c, r), (c+1, r), (c+1, r+1)} covers
// fx >= fz and the north-west triangle {(c, r), (c+1, r+1), (c, r+1)} covers
// fz >= fx. Height sampling and the physics casts share this split.
#include <future>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace orolume::platform {

struct TerrainData {
  int resolution = 0;  // vertices per side
  float size = 0;      // side in metres
  // Row-major, index row * resolution + col; col runs east (+x), row north (+z).
  std::vector<float> heights;

  // Checks the grid and builds the cast acceleration data. Returns null (and
  // logs) for a grid that does not fit its resolution or has a height that is
  // not finite.
  static std::shared_ptr<const TerrainData> Create(int resolution, float size, std::vector<float> heights);

  int cells() const { return resolution - 1; }
  double spacing() const { return spacing_; }
  float height(int col, int row) const { return heights[static_cast<std::size_t>(row) * resolution + col]; }
  // Height of the triangulated surface at (x, z) metres from the south-west
  // corner, clamped to the grid.
  double SurfaceHeight(double x, double z) const;

  // ---- cast acceleration, read by the physics ------------------------
  // Level 0 holds each cell's highest corner; level k holds the maximum over
  // blocks of 4^k x 4^k cells, up to the last level with more than one block
  // a side. Blocks at the north and east edges may be partial.
  static constexpr int kLevelShift = 2;
  int levels() const { return static_cast<int>(maxima_.size()); }
  int blocksPerSide(int level) const { return blocksPerSide_[static_cast<std::size_t>(level)]; }
  float blockMax(int level, int blockCol, int blockRow) const {
    return maxima_[static_cast<std::size_t>(level)]
                  [static_cast<std::size_t>(blockRow) * blocksPerSide(level) + blockCol];
  }
  float minHeight() const { return minHeight_; }
  float maxHeight() const { return maxHeight_; }

  // ---- level of detail, read by the renderer -------------------------
  // Level k keeps every 2^k-th vertex a side, triangulated as the fine grid,
  // for as long as the cells halve evenly; level 0 is the grid itself. A
  // level's cell error is the largest height deviation of the fine grid from
  // the level's surface within the cell, raised to the largest error of the
  // finer cells inside it, so a level that fits a place means every finer
  // one fits it too.
  //
  // The levels are worked out on a thread of their own once the grid is
  // made, since only the renderer reads them: a tile is ready for casts at
  // once, and the first of these calls waits for the levels.
  int detailLevels() const { return static_cast<int>(Detail().size()) + 1; }
  // Cells a side at `level`, 1 <= level < detailLevels(), their errors
  // row-major, and the error of one.
  int detailCells(int level) const { return cells() >> level; }
  const float* detailErrors(int level) const { return Detail()[static_cast<std::size_t>(level) - 1].data(); }
  float detailError(int level, int col, int row) const {
    return detailErrors(level)[static_cast<std::size_t>(row) * detailCells(level) + col];
  }
  // Bytes held by the cell errors of every level.
  std::size_t detailBytes() const;

  TerrainData() = default;
  // The level builder writes into this very object.
  TerrainData(const TerrainData&) = delete;
  TerrainData& operator=(const TerrainData&) = delete;

 private:
  void Build();
  void BuildDetail();
  const std::vector<std::vector<float>>& Detail() const;

  double spacing_ = 0;
  float minHeight_ = 0;
  float maxHeight_ = 0;
  std::vector<std::vector<float>> maxima_;
  std::vector<int> blocksPerSide_;
  std::vector<std::vector<float>> detailErrors_;  // levels 1 up
  // The level builder's end. Declared last, so that it is waited for before
  // anything it writes goes away.
  std::shared_future<void> detailBuilt_;
};

// A terrain tile. Its origin, the south-west corner, is its object's world
// position; rotation and scale of the object do not apply to it.
class Terrain : public Component {
 public:
  std::shared_ptr<const TerrainData> terrainData;
  // How far, in screen pixels, the drawn surface may stray from the grid: the
  // camera image draws each place from the coarsest level of detail whose
  // cell error, seen from the eye, stays within it. Larger is coarser and
  // takes fewer samples. The terrain camera's depth and the physics keep to
  // the grid itself.
  float heightmapPixelError = 5;

  // World y of the surface under (x, z); clamped to the tile's edge outside
  // it. Without data: the origin's y.
  float SampleHeight(Vector3 worldPosition) const;
};

}  // namespace orolume::platform
