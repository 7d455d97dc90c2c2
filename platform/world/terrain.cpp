/*
 * Turns a square grid of heights into the data for casts and for coarser drawing, and answers
 * height queries on it. TerrainData::Create checks the input, fills the block maxima on the
 * calling thread, then starts a task that measures how far coarser grids stray from the full one.
 * The height and maxima arrays are complete when Create returns, while the error levels may still
 * be in the making, so they must be read through Detail(), which waits for them.
 * Terrain::SampleHeight moves a world position into the tile's frame and asks SurfaceHeight.
 */
#include "platform/world/terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "platform/core/log.h"

namespace orolume::platform {

std::shared_ptr<const TerrainData> TerrainData::Create(int resolution, float size, std::vector<float> heights) {
  // Written as !(size > 0) so that NaN is refused too. The product is taken in size_t because
  // 50000 vertices a side already overflow a 32-bit int.
  if (resolution < 2 || !(size > 0) || !std::isfinite(size) ||
      heights.size() != static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution)) {
    Debug::LogError("TerrainData: " + std::to_string(heights.size()) + " heights do not make a grid of " +
                    std::to_string(resolution) + " vertices a side");
    return nullptr;
  }
  // The casts and the renderer rely on ordered heights; NaN or infinity would
  // send their walks outside the grid.
  const auto bad = std::find_if(heights.begin(), heights.end(), [](float h) { return !std::isfinite(h); });
  if (bad != heights.end()) {
    Debug::LogError("TerrainData: height " + std::to_string(bad - heights.begin()) + " is not a finite number");
    return nullptr;
  }
  auto data = std::make_shared<TerrainData>();
  data->resolution = resolution;
  data->size = size;
  data->heights = std::move(heights);
  data->Build();
  TerrainData* raw = data.get();
  try {
    // The task holds a bare pointer, not a share. The last release of a future from std::async
    // blocks until its task ends, so dropping the tile early waits for the build.
    data->detailBuilt_ = std::async(std::launch::async, [raw] { raw->BuildDetail(); }).share();
  } catch (const std::system_error&) {
    // No thread to be had: the levels are built here and now instead.
    raw->BuildDetail();
  }
  return data;
}

const std::vector<std::vector<float>>& TerrainData::Detail() const {
  // The future is empty when no thread could be started; the levels were then built before Create
  // returned.
  if (detailBuilt_.valid()) detailBuilt_.wait();
  return detailErrors_;
}

void TerrainData::Build() {
  const int n = cells();
  spacing_ = static_cast<double>(size) / n;
  const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
  minHeight_ = *lo;
  maxHeight_ = *hi;

  // Level 0 holds the highest corner of each cell, which bounds both of its triangles from above.
  std::vector<float> cellMax(static_cast<std::size_t>(n) * n);
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      cellMax[static_cast<std::size_t>(r) * n + c] =
          std::max(std::max(height(c, r), height(c + 1, r)), std::max(height(c, r + 1), height(c + 1, r + 1)));
    }
  }
  maxima_.clear();
  blocksPerSide_.clear();
  maxima_.push_back(std::move(cellMax));
  blocksPerSide_.push_back(n);
  // Coarser levels stop once one block covers the tile: the tile's own height
  // range already does that job.
  while (blocksPerSide_.back() > 1) {
    const std::vector<float>& fine = maxima_.back();
    const int fineSide = blocksPerSide_.back();
    // Rounded up so a partial block at the far edge still counts: with a shift of 2, 9 cells give
    // (9 + 3) >> 2 = 3 blocks.
    const int side = (fineSide + (1 << kLevelShift) - 1) >> kLevelShift;
    if (side == 1) break;
    // Starts at minus infinity, since a block may lie wholly below zero.
    std::vector<float> coarse(static_cast<std::size_t>(side) * side, -std::numeric_limits<float>::infinity());
    for (int r = 0; r < fineSide; ++r) {
      for (int c = 0; c < fineSide; ++c) {
        float& m = coarse[static_cast<std::size_t>(r >> kLevelShift) * side + (c >> kLevelShift)];
        m = std::max(m, fine[static_cast<std::size_t>(r) * fineSide + c]);
      }
    }
    // Must follow the loop above: growing maxima_ may move the vector that `fine` refers to.
    maxima_.push_back(std::move(coarse));
    blocksPerSide_.push_back(side);
  }
}

void TerrainData::BuildDetail() {
  detailErrors_.clear();
  const int n = cells();
  constexpr float kNever = std::numeric_limits<float>::infinity();
  // A level exists only while its step divides the tile evenly: 12 cells give steps 2 and 4, an
  // odd count gives none. Level 1 is stored at index 0.
  for (int level = 1; (n & ((1 << level) - 1)) == 0; ++level) {
    const int step = 1 << level;
    const int side = n >> level;
    const float inverseStep = 1.0f / static_cast<float>(step);
    std::vector<float> errors(static_cast<std::size_t>(side) * side);
    for (int cr = 0; cr < side; ++cr) {
      for (int cc = 0; cc < side; ++cc) {
        const int c0 = cc * step, r0 = cr * step;
        const float h00 = height(c0, r0), h10 = height(c0 + step, r0), h01 = height(c0, r0 + step),
                    h11 = height(c0 + step, r0 + step);
        // Slopes are per fine cell, not per metre. With step 2, corners of 0 and h11 = 4,
        // eastAbove and northRight are 2, so the coarse centre is 2; a real height of 3 there is
        // an error of 1.
        const float east = (h10 - h00) * inverseStep, north = (h01 - h00) * inverseStep,
                    eastAbove = (h11 - h01) * inverseStep, northRight = (h11 - h10) * inverseStep;
        float worst = 0;
        // Heights near the float limit overflow the slopes; such a cell is
        // never coarse enough, and a NaN would read as no error at all.
        if (!std::isfinite(east + north + eastAbove + northRight)) worst = kNever;
        // The coarse triangles are unions of fine ones, so the two surfaces
        // differ most at a fine vertex. Along a fine row the north-west
        // triangle holds i < j, the south-east one the rest.
        for (int j = 0; j <= step && worst < kNever; ++j) {
          const float* row = heights.data() + static_cast<std::size_t>(r0 + j) * resolution + c0;
          const float northWest = h00 + static_cast<float>(j) * north;
          const float southEast = h00 + static_cast<float>(j) * northRight;
          for (int i = 0; i < j; ++i) {
            worst = std::max(worst, std::fabs(row[i] - (northWest + static_cast<float>(i) * eastAbove)));
          }
          for (int i = j; i <= step; ++i) {
            worst = std::max(worst, std::fabs(row[i] - (southEast + static_cast<float>(i) * east)));
          }
        }
        // Taking in the four finer cells keeps an error from shrinking as levels coarsen. For side
        // 4, cr 1 and cc 2, they are entries 20, 21, 28 and 29 of the finer level.
        if (level > 1) {
          const float* finer = detailErrors_.back().data();
          const std::size_t fineSide = static_cast<std::size_t>(side) * 2;
          for (std::size_t dr = 0; dr < 2; ++dr) {
            const float* two = finer + (2 * static_cast<std::size_t>(cr) + dr) * fineSide + 2 * cc;
            worst = std::max(worst, std::max(two[0], two[1]));
          }
        }
        errors[static_cast<std::size_t>(cr) * side + cc] = worst;
      }
    }
    detailErrors_.push_back(std::move(errors));
    if (side == 1) break;
  }
}

// Waits for the error levels if they are still being built.
std::size_t TerrainData::detailBytes() const {
  std::size_t bytes = 0;
  for (const std::vector<float>& level : Detail()) bytes += level.size() * sizeof(float);
  return bytes;
}

// Takes tile coordinates; a point off the tile gets the height of the nearest edge point.
double TerrainData::SurfaceHeight(double x, double z) const {
  const int n = cells();
  const double extent = n * spacing_;
  x = std::clamp(x, 0.0, extent);
  z = std::clamp(z, 0.0, extent);
  // NaN passes the clamps; the safe conversion puts it in the first cell.
  const int c = std::clamp(Mathf::FloatToInt(x / spacing_), 0, n - 1);
  // The upper bound puts the far edge in the last cell: with 4 cells of 2 m, z = 8 gives r = 3 and
  // fz = 1.
  const int r = std::clamp(Mathf::FloatToInt(z / spacing_), 0, n - 1);
  const double fx = (x - c * spacing_) / spacing_;
  const double fz = (z - r * spacing_) / spacing_;
  const double h00 = height(c, r), h11 = height(c + 1, r + 1);
  // Must split cells along the same diagonal as the casts, or sampled heights and hits would
  // disagree. With h00 = 0, h10 = 4, h11 = 8, fx = 0.75 and fz = 0.25, the height is 3 + 1 = 4.
  if (fx >= fz) {
    const double h10 = height(c + 1, r);
    return h00 + fx * (h10 - h00) + fz * (h11 - h10);
  }
  const double h01 = height(c, r + 1);
  return h00 + fz * (h01 - h00) + fx * (h11 - h01);
}

// Returns a world height. Only the object's position is applied, not its rotation or scale;
// without data the tile counts as flat at its origin.
float Terrain::SampleHeight(Vector3 worldPosition) const {
  const Vector3 origin = transform()->position();
  if (!terrainData) return origin.y;
  const double x = static_cast<double>(worldPosition.x) - origin.x;
  const double z = static_cast<double>(worldPosition.z) - origin.z;
  return static_cast<float>(origin.y + terrainData->SurfaceHeight(x, z));
}

}  // namespace orolume::platform
