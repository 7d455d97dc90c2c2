#pragma once
// The terrain world model of the renderer: the loaded tiles' heights,
// normals and levels of detail, placed where their objects stand, and the
// skips over ground that a ray cannot reach.
// Part of the renderer (render.cpp), and included there alone: the march's
// calls into the world model are the frame's hot path, and they stay inlined
// in that one translation unit. So its names stay in an unnamed namespace.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/render.h"
#include "platform/render/render_common.h"
#include "platform/world/terrain.h"

namespace orolume::platform {
namespace {

// The loaded tiles, placed where their objects stand.
class World {
 public:
  // The scene's loaded tiles.
  World() {
    for (Terrain* t : FindObjectsOfType<Terrain>()) {
      if (!t->isActiveAndEnabled() || !t->terrainData) continue;
      Add(*t->terrainData, t->transform()->position(), t->heightmapPixelError);
    }
  }
  // Tiles given by hand, for a view drawn off the scene.
  explicit World(const std::vector<Renderer::TerrainTile>& tiles) {
    for (const Renderer::TerrainTile& t : tiles) {
      if (t.data) Add(*t.data, t.position, t.pixelError);
    }
  }

  bool empty() const { return tiles_.empty(); }

  // The share of the distance so far that a march step may take, for screen
  // pixels `pixel` radians wide: a step along ground rising `kSteepest`
  // metres per metre or less moves its outline by at most the tiles' pixel
  // error. Never finer than kStepGrowth, which holds at the finest quality
  // on a phone's screen.
  float StepGrowth(float pixel) const {
    const float growth = pixel * minPixelError_ / kSteepest;
    return growth > kStepGrowth ? std::min(growth, kMaxStepGrowth) : kStepGrowth;
  }
  float maxHeight() const { return maxHeight_; }

  // -inf off every tile. In single precision on the grid's triangles: a
  // picture needs no more, and the march samples a million times a frame.
  float Height(float x, float z) {
    const Tile* t = TileAt(x, z);
    return t ? t->y0 + t->Local(x - t->x0, z - t->z0) : -kInf;
  }

  // A level of detail's cell under a sample: its level (0 for the grid
  // itself), its side and its box in world x and z.
  struct DetailCell {
    int level;
    float side, x0, z0, x1, z1;
  };

  // As Height, from the coarsest level of detail whose cell error under
  // (x, z), seen `run` metres away, spans at most the tile's pixel error of
  // screen pixels `pixel` radians wide. A level whose cells, sampled
  // kCellShare of a side apart, would not be sampled sparser than
  // `fineStep` gives way to the grid: it would cost as much and be less
  // exact. `allowed` brings the coarsest level that fitted the last sample
  // and takes this one's.
  float DetailHeight(float x, float z, float run, float pixel, float fineStep, int& allowed, DetailCell& cell) {
    cell.level = 0;
    const Tile* t = TileAt(x, z);
    if (!t) return -kInf;
    float gx, gz;
    int c, r;
    t->Grid(x - t->x0, z - t->z0, gx, gz, c, r);
    // In metres; a pixel error that is not a number allows none.
    const float bound = run * pixel * t->pixelError;
    // The errors grow with the level, so the walk starts where the last
    // sample stood and moves one way.
    int k = std::min(allowed, t->detailLevels - 1);
    while (k + 1 < t->detailLevels && t->Error(k + 1, c, r) <= bound) ++k;
    while (k > 0 && !(t->Error(k, c, r) <= bound)) --k;
    allowed = k;
    if (k == 0 || !(kCellShare * static_cast<float>(1 << k) * t->spacing > fineStep)) {
      return t->y0 + t->Fine(c, r, gx, gz);
    }
    return t->y0 + t->Coarse(k, c, r, gx, gz, cell);
  }

  Vector3 Normal(float x, float z) {
    const Tile* t = TileAt(x, z);
    if (!t) return Vector3::up();
    const float s = t->spacing;
    const float lx = x - t->x0, lz = z - t->z0;
    const float dx = (t->Local(lx + s, lz) - t->Local(lx - s, lz)) / (2 * s);
    const float dz = (t->Local(lx, lz + s) - t->Local(lx, lz - s)) / (2 * s);
    return Vector3(-dx, 1, -dz).normalized();
  }

  // How far the ray from the eye along (hx, hz), with inverses ihx and ihz,
  // may go from `run` with all the ground under it below the line rising
  // `slope` metres per metre from the eye: to where it leaves a block of
  // cells wholly below the line, or, where the line falls, to where the line
  // comes down to the block's top. `run` when no block lies below.
  float SkipBelow(Vector3 eye, float hx, float hz, float ihx, float ihz, float run, float slope) {
    const float x = eye.x + hx * run, z = eye.z + hz * run;
    const Tile* t = TileAt(x, z);
    if (!t) return run;
    const TerrainData& d = *t->data;
    const int cells = d.cells();
    const int cx = Mathf::Clamp(Mathf::FloatToInt((x - t->x0) * t->inverseSpacing), 0, cells - 1);
    const int cz = Mathf::Clamp(Mathf::FloatToInt((z - t->z0) * t->inverseSpacing), 0, cells - 1);
    const float line = eye.y + slope * run;
    float best = run;
    // Down to a single cell: near a summit the ground falls away under the
    // view, and each larger block holds the summit itself.
    for (int level = std::max(std::min(d.levels() - 1, 3), 0); level >= 0; --level) {
      const int shift = level * TerrainData::kLevelShift;
      const int bc = cx >> shift, br = cz >> shift;
      const float top = t->y0 + (level > 0 ? d.blockMax(level, bc, br) : t->CellMax(cx, cz));
      if (!(top < line)) continue;
      const float side = static_cast<float>(1 << shift) * t->spacing;
      const float bx0 = t->x0 + static_cast<float>(bc) * side, bz0 = t->z0 + static_cast<float>(br) * side;
      const float bx1 = std::min(bx0 + side, t->x1), bz1 = std::min(bz0 + side, t->z1);
      const float exitX = hx > 0 ? (bx1 - eye.x) * ihx : (hx < 0 ? (bx0 - eye.x) * ihx : kInf);
      const float exitZ = hz > 0 ? (bz1 - eye.z) * ihz : (hz < 0 ? (bz0 - eye.z) * ihz : kInf);
      float past = std::min(exitX, exitZ);
      if (slope < 0) past = std::min(past, (top - eye.y) / slope);
      if (past > best && std::isfinite(past)) best = past;
    }
    return best;
  }

  // Along the same ray from `run`, within the grid cell there, where the
  // ground first comes up to the same line. A cell's two triangles are
  // planes, so ground and line run straight between where the ray stands,
  // where it crosses the cell's diagonal and where it leaves the cell: the
  // place is exact. Where the cell leaves when the ground stays below; `run`
  // when it is not below there, or off the tiles.
  float SkipCell(Vector3 eye, float hx, float hz, float ihx, float ihz, float run, float slope) {
    const float x = eye.x + hx * run, z = eye.z + hz * run;
    const Tile* t = TileAt(x, z);
    if (!t) return run;
    float gx, gz;
    int c, r;
    t->Grid(x - t->x0, z - t->z0, gx, gz, c, r);
    const float cx0 = t->x0 + static_cast<float>(c) * t->spacing, cz0 = t->z0 + static_cast<float>(r) * t->spacing;
    const float cx1 = std::min(cx0 + t->spacing, t->x1), cz1 = std::min(cz0 + t->spacing, t->z1);
    const float exitX = hx > 0 ? (cx1 - eye.x) * ihx : (hx < 0 ? (cx0 - eye.x) * ihx : kInf);
    const float exitZ = hz > 0 ? (cz1 - eye.z) * ihz : (hz < 0 ? (cz0 - eye.z) * ihz : kInf);
    const float exit = std::min(exitX, exitZ);
    if (!(exit > run) || !std::isfinite(exit)) return run;
    const float c0 = static_cast<float>(c), r0 = static_cast<float>(r);
    // Ground less line at distance d, on this cell's planes.
    auto below = [&](float d) {
      const float px = Mathf::Clamp((eye.x + hx * d - t->x0) * t->inverseSpacing, c0, c0 + 1);
      const float pz = Mathf::Clamp((eye.z + hz * d - t->z0) * t->inverseSpacing, r0, r0 + 1);
      return t->y0 + t->Fine(c, r, px, pz) - eye.y - slope * d;
    };
    float from = run, gap = below(run);
    if (!(gap < 0)) return run;
    float points[2];
    int n = 0;
    // The diagonal is where the offsets into the cell east and north agree.
    const float rate = (hx - hz) * t->inverseSpacing;
    if (rate != 0) {
      const float diagonal = run - ((gx - c0) - (gz - r0)) / rate;
      if (diagonal > run && diagonal < exit) points[n++] = diagonal;
    }
    points[n++] = exit;
    for (int k = 0; k < n; ++k) {
      const float to = points[k], next = below(to);
      if (!(next < 0)) return from + (to - from) * gap / (gap - next);
      from = to;
      gap = next;
    }
    return exit;
  }

  // Where a horizontal ray from (x, z) along (hx, hz) is over the tiles'
  // bounding box; empty when it misses.
  std::pair<float, float> Span(float x, float z, float hx, float hz) const {
    float lo = 0, hi = kInf;
    auto slab = [&](float p, float dir, float a, float b) {
      if (std::fabs(dir) < 1e-9f) {
        if (p < a || p > b) hi = -1;
        return;
      }
      float t0 = (a - p) / dir, t1 = (b - p) / dir;
      if (t0 > t1) std::swap(t0, t1);
      lo = std::max(lo, t0);
      hi = std::min(hi, t1);
    };
    slab(x, hx, minX_, maxX_);
    slab(z, hz, minZ_, maxZ_);
    return {lo, hi};
  }

 private:
  void Add(const TerrainData& d, Vector3 o, float pixelError) {
    if (d.resolution < 2) return;
    // A tile beyond float range has no place to be drawn at, and would make
    // the march endless.
    if (!std::isfinite(o.x + d.size) || !std::isfinite(o.y + d.maxHeight()) || !std::isfinite(o.z + d.size) ||
        !std::isfinite(o.y + d.minHeight())) {
      return;
    }
    const float spacing = static_cast<float>(d.spacing());
    Tile tile{&d, d.heights.data(), d.resolution, spacing, 1 / spacing, o.x, o.y, o.z, o.x + d.size,
              o.z + d.size, pixelError, std::min(d.detailLevels(), kMaxDetailLevels), {}};
    for (int level = 1; level < tile.detailLevels; ++level) tile.errors[level] = d.detailErrors(level);
    tiles_.push_back(tile);
    // Where any tile allows no error, no step grows past the finest.
    minPixelError_ = pixelError > 0 ? std::min(minPixelError_, pixelError) : 0;
    minX_ = std::min(minX_, o.x);
    minZ_ = std::min(minZ_, o.z);
    maxX_ = std::max(maxX_, o.x + d.size);
    maxZ_ = std::max(maxZ_, o.z + d.size);
    maxHeight_ = std::max(maxHeight_, o.y + d.maxHeight());
  }

  struct Tile {
    const TerrainData* data;
    const float* heights;
    int resolution;
    float spacing, inverseSpacing;
    float x0, y0, z0, x1, z1;
    float pixelError;
    int detailLevels;
    // Each level's cell errors, row-major; none for level 0.
    std::array<const float*, kMaxDetailLevels> errors;
    bool Inside(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
    // The grid position of (x, z) from the south-west corner, and its cell.
    void Grid(float x, float z, float& gx, float& gz, int& c, int& r) const {
      const int cells = resolution - 1;
      // Clamped so that NaN lands on the last vertex: as in the cell lookup,
      // the cast that follows is always in range, at no cost per march step.
      const float last = static_cast<float>(cells);
      gx = x * inverseSpacing;
      gz = z * inverseSpacing;
      gx = gx < last ? gx : last;
      gz = gz < last ? gz : last;
      gx = gx > 0 ? gx : 0;
      gz = gz > 0 ? gz : 0;
      c = std::min(static_cast<int>(gx), cells - 1);
      r = std::min(static_cast<int>(gz), cells - 1);
    }
    // The highest corner of cell (c, r), and so of its two triangles.
    float CellMax(int c, int r) const {
      const float* row = heights + static_cast<std::size_t>(r) * resolution + c;
      return std::max(std::max(row[0], row[1]), std::max(row[resolution], row[resolution + 1]));
    }
    // Split along each cell's south-west to north-east diagonal, as the
    // colliders are.
    float Local(float x, float z) const {
      float gx, gz;
      int c, r;
      Grid(x, z, gx, gz, c, r);
      return Fine(c, r, gx, gz);
    }
    float Fine(int c, int r, float gx, float gz) const {
      const float fx = gx - static_cast<float>(c), fz = gz - static_cast<float>(r);
      const float* row = heights + static_cast<std::size_t>(r) * resolution + c;
      const float h00 = row[0], h11 = row[resolution + 1];
      if (fx >= fz) return h00 + fx * (row[1] - h00) + fz * (h11 - row[1]);
      return h00 + fz * (row[resolution] - h00) + fx * (h11 - row[resolution]);
    }
    // The error of the cell of `level` that holds fine cell (c, r).
    float Error(int level, int c, int r) const {
      const int side = (resolution - 1) >> level;
      return errors[static_cast<std::size_t>(level)][static_cast<std::size_t>(r >> level) * side + (c >> level)];
    }
    // The surface of `level` at grid point (gx, gz) in fine cell (c, r),
    // split as the fine cells are, and the level's cell there. Its vertices
    // are the fine grid's.
    float Coarse(int level, int c, int r, float gx, float gz, DetailCell& cell) const {
      const int step = 1 << level;
      const int cc = c >> level, cr = r >> level;
      const float side = static_cast<float>(step) * spacing;
      cell.level = level;
      cell.side = side;
      cell.x0 = x0 + static_cast<float>(cc) * side;
      cell.z0 = z0 + static_cast<float>(cr) * side;
      cell.x1 = std::min(cell.x0 + side, x1);
      cell.z1 = std::min(cell.z0 + side, z1);
      const float scale = 1.0f / static_cast<float>(step);
      const float fx = gx * scale - static_cast<float>(cc), fz = gz * scale - static_cast<float>(cr);
      const std::size_t up = static_cast<std::size_t>(step) * resolution;
      const float* row = heights + static_cast<std::size_t>(cr) * up + static_cast<std::size_t>(cc) * step;
      const float h00 = row[0], h10 = row[step], h01 = row[up], h11 = row[up + step];
      if (fx >= fz) return h00 + fx * (h10 - h00) + fz * (h11 - h10);
      return h00 + fz * (h01 - h00) + fx * (h11 - h01);
    }
  };

  const Tile* TileAt(float x, float z) {
    if (last_ < tiles_.size() && tiles_[last_].Inside(x, z)) return &tiles_[last_];
    for (std::size_t k = 0; k < tiles_.size(); ++k) {
      if (tiles_[k].Inside(x, z)) {
        last_ = k;
        return &tiles_[k];
      }
    }
    return nullptr;
  }

  std::vector<Tile> tiles_;
  std::size_t last_ = 0;
  float minX_ = kInf, minZ_ = kInf, maxX_ = -kInf, maxZ_ = -kInf;
  float maxHeight_ = -kInf;
  float minPixelError_ = kInf;
};

}  // namespace
}  // namespace orolume::platform
