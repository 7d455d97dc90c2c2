#include "platform/world/terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/log.h"

namespace orolume::platform {

std::shared_ptr<const TerrainData> TerrainData::Create(int resolution, float size, std::vector<float> heights) {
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
  return data;
}

void TerrainData::Build() {
  const int n = cells();
  spacing_ = static_cast<double>(size) / n;
  const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
  minHeight_ = *lo;
  maxHeight_ = *hi;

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
    const int side = (fineSide + (1 << kLevelShift) - 1) >> kLevelShift;
    if (side == 1) break;
    std::vector<float> coarse(static_cast<std::size_t>(side) * side, -std::numeric_limits<float>::infinity());
    for (int r = 0; r < fineSide; ++r) {
      for (int c = 0; c < fineSide; ++c) {
        float& m = coarse[static_cast<std::size_t>(r >> kLevelShift) * side + (c >> kLevelShift)];
        m = std::max(m, fine[static_cast<std::size_t>(r) * fineSide + c]);
      }
    }
    maxima_.push_back(std::move(coarse));
    blocksPerSide_.push_back(side);
  }
}

double TerrainData::SurfaceHeight(double x, double z) const {
  const int n = cells();
  const double extent = n * spacing_;
  x = std::clamp(x, 0.0, extent);
  z = std::clamp(z, 0.0, extent);
  // NaN passes the clamps; the safe conversion puts it in the first cell.
  const int c = std::clamp(Mathf::FloatToInt(x / spacing_), 0, n - 1);
  const int r = std::clamp(Mathf::FloatToInt(z / spacing_), 0, n - 1);
  const double fx = (x - c * spacing_) / spacing_;
  const double fz = (z - r * spacing_) / spacing_;
  const double h00 = height(c, r), h11 = height(c + 1, r + 1);
  if (fx >= fz) {
    const double h10 = height(c + 1, r);
    return h00 + fx * (h10 - h00) + fz * (h11 - h10);
  }
  const double h01 = height(c, r + 1);
  return h00 + fz * (h01 - h00) + fx * (h11 - h01);
}

float Terrain::SampleHeight(Vector3 worldPosition) const {
  const Vector3 origin = transform()->position();
  if (!terrainData) return origin.y;
  const double x = static_cast<double>(worldPosition.x) - origin.x;
  const double z = static_cast<double>(worldPosition.z) - origin.z;
  return static_cast<float>(origin.y + terrainData->SurfaceHeight(x, z));
}

}  // namespace orolume::platform
