// The software renderer, in the order of its sections ([SECTION] banners
// below; grep for them):
//   Constants and shading                 sky, ground, haze and the march's steps
//   Terrain world model                   World: the loaded tiles' heights, normals
//                                         and levels of detail, placed in the scene
//   Views                                 View: a camera's rays and what it sees
//   Panorama march                        Panorama: the terrain from one eye by
//                                         azimuth and slope, marched column by column
//   Resolving the panorama into a view    Resolve: each screen pixel's colour, depth
//                                         and sample, from the panorama's cells
//   The frame's state and its helpers     the marked cameras, the phone's own view,
//                                         the state kept between frames, pre-render
//   Markers, read-back and image passes   the markers' lists, the screen read back,
//                                         Graphics::Blit, the held phone's camera,
//                                         the depth and the normals
//   Frame orchestration                   Renderer::Render: which camera draws the
//                                         image and the depth, the passes, the UI;
//                                         RenderTerrain for a view off the scene
// The world model and the march stay in this one translation unit: they are
// the frame's hot path, and their calls into each other are inlined here.
#include "platform/render/render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "platform/core/engine.h"
#include "platform/services/screen.h"
#include "platform/world/terrain.h"
#include "platform/ui/ui_draw.h"

namespace orolume::platform {

namespace {

// [SECTION] Constants and shading --------------------------------------------

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kPi = Mathf::kPI;
// Rays nearer the vertical than this (rise over run) all land in the top or
// bottom row; a steeper view is rare and only has to look plausible.
constexpr float kMaxTan = 20;
// The march starts this far out and never steps less; each step is at least
// this share of the distance so far, about a pixel's worth of ground.
constexpr float kMinStep = 1;
constexpr float kStepGrowth = 0.008f;
constexpr int kSkipCooldown = 8;
// The march steps longer where the pixel error allows (World::StepGrowth),
// keeping the outlines of slopes up to this steep within it; and never longer
// than this share of the distance.
constexpr float kSteepest = 0.625f;
constexpr float kMaxStepGrowth = 0.012f;
// A coarse level's cell is sampled at least this share of its side apart,
// and once past its far side.
constexpr float kCellShare = 0.5f;
// Levels of detail drawn, at most: a tile of 2^16 cells a side.
constexpr int kMaxDetailLevels = 17;
// Panorama cells, at most; a view this wide is drawn coarser.
constexpr std::size_t kMaxCells = std::size_t{6} << 20;
// The cell size, in radians, of a view that gives none.
constexpr float kFallbackPixel = 1e-3f;
constexpr std::uint32_t kSkyCell = std::numeric_limits<std::uint32_t>::max();
// Distance at which haze hides two thirds of the ground's own colour.
constexpr float kHazeMetres = 25000;

const Vector3 kSun = Vector3(0.45f, 0.75f, -0.35f).normalized();
constexpr Color kZenith(0.24f, 0.45f, 0.82f);
constexpr Color kHorizon(0.78f, 0.85f, 0.93f);
constexpr Color kGround(0.34f, 0.42f, 0.27f);
constexpr float kAmbient = 0.35f;

// Good to some 1e-5 rad, far below a pixel, at a fraction of std::atan2's cost.
float FastAtan2(float y, float x) {
  const float ax = std::fabs(x), ay = std::fabs(y);
  const float hi = std::max(ax, ay);
  if (hi == 0) return 0;
  const float a = std::min(ax, ay) / hi;
  const float s = a * a;
  float r = ((-0.0464964749f * s + 0.15931422f) * s - 0.327622764f) * s * a + a;
  if (ay > ax) r = kPi / 2 - r;
  if (x < 0) r = kPi - r;
  return y < 0 ? -r : r;
}

float WrapPi(float a) {
  while (a > kPi) a -= 2 * kPi;
  while (a <= -kPi) a += 2 * kPi;
  return a;
}

Color32 ToBytes(Color c) {
  // A NaN channel reads as black rather than as an undefined byte.
  auto b = [](float v) { return static_cast<std::uint8_t>(Mathf::FloatToInt(Mathf::Clamp01(v) * 255.0f + 0.5f)); };
  return {b(c.r), b(c.g), b(c.b), 255};
}

Color32 SkyColour(float sinElevation) { return ToBytes(Color::Lerp(kHorizon, kZenith, sinElevation * 2.5f)); }

Color32 GroundColour(Vector3 normal, float distance) {
  const float light = kAmbient + (1 - kAmbient) * std::max(0.0f, Vector3::Dot(normal, kSun));
  const Color lit(kGround.r * light, kGround.g * light, kGround.b * light);
  return ToBytes(Color::Lerp(lit, kHorizon, 1 - std::exp(-distance / kHazeMetres)));
}

// [SECTION] Terrain world model ----------------------------------------------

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

// [SECTION] Views ------------------------------------------------------------

// A camera's rays: the direction through normalised screen point (u, v), each
// in -1..1, is a + u·b + v·c, not unit length.
struct View {
  Matrix4x4 viewProjection;
  Vector3 eye, forward, a, b, c;
  int width, height;

  explicit View(const Camera& cam)
      : View(cam.projectionMatrix(), cam.worldToCameraMatrix(), cam.transform()->position(),
             cam.transform()->forward(), cam.pixelWidth(), cam.pixelHeight()) {}
  View(const Matrix4x4& projection, Matrix4x4 worldToCamera, Vector3 position, Vector3 facing, int pixelsWide,
       int pixelsHigh) {
    viewProjection = projection * worldToCamera;
    // Rays are unprojected about the eye: through the full matrix a narrow
    // view's horizontal extent cancels away against the eye's far-off position.
    worldToCamera.m(0, 3) = worldToCamera.m(1, 3) = worldToCamera.m(2, 3) = 0;
    const Matrix4x4 inverse = (projection * worldToCamera).inverse();
    eye = position;
    forward = facing;
    auto dir = [&](float u, float v) {
      const Vector4 p = inverse * Vector4(u, v, 1, 1);
      return Vector3(p.x, p.y, p.z);
    };
    a = dir(0, 0);
    b = dir(1, 0) - a;
    c = dir(0, 1) - a;
    if (Vector3::Dot(a, forward) < 0) {
      a = -a;
      b = -b;
      c = -c;
    }
    width = pixelsWide;
    height = pixelsHigh;
  }

  Vector3 Ray(float u, float v) const { return a + b * u + c * v; }
  bool Sees(Vector3 direction) const {
    const Vector4 clip = viewProjection * Vector4(eye + direction, 1);
    return clip.w > 0 && std::fabs(clip.x) <= clip.w && std::fabs(clip.y) <= clip.w;
  }
};

// [SECTION] Panorama march ---------------------------------------------------

// What the terrain looks like from one eye, by azimuth (columns) and by the
// rise over run of the ray (rows): each cell names the ground sample it sees,
// or the sky.
struct Panorama {
  struct Sample {
    float run;  // horizontal distance; infinite where the depth sees the sky
    Vector3 normal;
    Color32 colour;  // shaded and hazed as seen from the eye
  };
  float az0 = 0, azMin = 0, dAz = 1, tanMin = 0, dTan = 1;
  // The finest screen pixel of the views, in radians: the levels of detail
  // are chosen by the screen pixels, however coarse the cells.
  float pixelAngle = kFallbackPixel;
  int cols = 0, rows = 0;
  // Column-major, each column `stride` cells apart, a whole number of cache
  // lines: neighbouring pixels of a screen row read neighbouring columns, and
  // lookups across an odd spacing ran a fifth slower.
  static constexpr int kAlign = 16;
  int stride = 0;
  std::vector<std::uint32_t> cells;
  std::vector<Sample> samples;
  std::vector<Color32> sky;  // by row

  void Fit(const std::vector<const View*>& views) {
    const View& first = *views.front();
    const Vector3 centre = std::hypot(first.a.x, first.a.z) > 1e-6f * first.a.magnitude() ? first.a : first.c;
    az0 = FastAtan2(centre.x, centre.z);
    float lo = kInf, hi = -kInf, tlo = kInf, thi = -kInf, pixel = kInf;
    bool allAround = false;
    constexpr int kEdgeSamples = 24;
    for (const View* v : views) {
      const float mid = v->a.magnitude();
      // A degenerate axis (no extent, or NaN from a broken pose) tells nothing.
      for (const float p : {v->b.magnitude() * 2 / static_cast<float>(v->width) / mid,
                            v->c.magnitude() * 2 / static_cast<float>(v->height) / mid}) {
        if (p > 0 && p < kInf) pixel = std::min(pixel, p);
      }
      if (v->Sees(Vector3::up())) {
        allAround = true;
        thi = kMaxTan;
      }
      if (v->Sees(Vector3::down())) {
        allAround = true;
        tlo = -kMaxTan;
      }
      for (int k = 0; k <= kEdgeSamples; ++k) {
        const float s = -1 + 2 * static_cast<float>(k) / kEdgeSamples;
        for (const Vector3 d : {v->Ray(s, -1), v->Ray(s, 1), v->Ray(-1, s), v->Ray(1, s)}) {
          const float run = std::hypot(d.x, d.z);
          const float rise = run > 0 ? Mathf::Clamp(d.y / run, -kMaxTan, kMaxTan) : (d.y > 0 ? kMaxTan : -kMaxTan);
          tlo = std::min(tlo, rise);
          thi = std::max(thi, rise);
          const float delta = WrapPi(FastAtan2(d.x, d.z) - az0);
          lo = std::min(lo, delta);
          hi = std::max(hi, delta);
        }
      }
    }
    if (!(pixel < kInf)) pixel = kFallbackPixel;
    pixelAngle = pixel;
    // A view whose rays are not numbers gets the whole panorama.
    if (!(thi >= tlo)) {
      tlo = -kMaxTan;
      thi = kMaxTan;
    }
    // Edge samples can miss the extremes between them by a little.
    const float margin = 2 * pixel;
    if (allAround || !(hi >= lo) || hi - lo > 2 * kPi - 4 * margin) {
      lo = -kPi;
      hi = kPi;
    } else {
      lo -= margin;
      hi += margin;
    }
    tlo -= margin;
    thi += margin;
    cols = std::max(1, Mathf::CeilToInt((hi - lo) / pixel));
    rows = std::max(1, Mathf::CeilToInt((thi - tlo) / pixel));
    const double cells = static_cast<double>(cols) * rows;
    if (cells > kMaxCells) {
      const double shrink = std::sqrt(kMaxCells / cells);
      cols = std::max(1, Mathf::FloatToInt(cols * shrink));
      rows = std::max(1, Mathf::FloatToInt(rows * shrink));
      // A side that stopped at one cell leaves the other to keep the cap.
      cols = std::min(cols, static_cast<int>(kMaxCells / static_cast<std::size_t>(rows)));
      rows = std::min(rows, static_cast<int>(kMaxCells / static_cast<std::size_t>(cols)));
    }
    azMin = lo;
    dAz = (hi - lo) / static_cast<float>(cols);
    tanMin = tlo;
    dTan = (thi - tlo) / static_cast<float>(rows);
    stride = (rows + kAlign - 1) / kAlign * kAlign;
  }

  // Front to back per column, keeping the highest row drawn so far, on the
  // level of detail that each place allows. The depth and normals come from
  // the same samples: the terrain camera sees the terrain that is drawn.
  // Returns the height samples taken.
  // Without `depth`, nothing reads the distances, and a coarse cell may be
  // crossed in as long steps as it allows.
  std::size_t March(World& world, Vector3 eye, bool depth = true) {
    cells.resize(static_cast<std::size_t>(cols) * stride);
    samples.clear();
    sky.resize(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
      const float rise = tanMin + (static_cast<float>(row) + 0.5f) * dTan;
      sky[static_cast<std::size_t>(row)] = SkyColour(rise / std::sqrt(1 + rise * rise));
    }
    const bool eyeFinite = std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z);
    const float growth = world.StepGrowth(pixelAngle);
    std::size_t taken = 0;
    for (int col = 0; col < cols; ++col) {
      std::uint32_t* column = cells.data() + static_cast<std::size_t>(col) * stride;
      const float az = az0 + azMin + (static_cast<float>(col) + 0.5f) * dAz;
      Ray ray{eye, std::sin(az), std::cos(az), 0, 0, 0, growth, depth ? kMaxStepGrowth : kInf};
      ray.ihx = ray.hx != 0 ? 1 / ray.hx : 0;
      ray.ihz = ray.hz != 0 ? 1 / ray.hz : 0;
      auto [enter, leave] = world.Span(eye.x, eye.z, ray.hx, ray.hz);
      // No tiles, a ray along an edge of their box, or an eye that is
      // nowhere (its span reads endless): nothing to march.
      if (world.empty() || !eyeFinite || !std::isfinite(enter) || !std::isfinite(leave)) leave = -1;
      ray.leave = leave;
      Walk walk;
      walk.run = std::max(kMinStep, enter);
      taken += MarchColumn(world, ray, walk, column);
      std::fill(column + walk.top, column + rows, kSkyCell);
    }
    return taken;
  }

  // A column's ray: from the eye along (hx, hz), with inverses ihx and ihz,
  // over the tiles up to `leave`, each step `growth` of the distance so far
  // and, across coarse cells, at most `longest` of it.
  struct Ray {
    Vector3 eye;
    float hx, hz, ihx, ihz, leave, growth, longest;
  };
  // Where a column's march stands.
  struct Walk {
    float run = 0;
    int top = 0;
  };
  // Marches one column from `walk` on; returns the height samples taken.
  std::size_t MarchColumn(World& world, const Ray& ray, Walk& walk, std::uint32_t* column) {
    const Vector3 eye = ray.eye;
    const float maxHeight = world.maxHeight();
    std::size_t taken = 0;
    // In locals: the cells and samples written on the way could alias the
    // walk, which would then go through memory at every step.
    float run = walk.run;
    int top = walk.top;
    // Behind a ridge, whole blocks of hidden ground are passed at once; a
    // block that failed the test is not tried again for a few steps.
    bool hidden = false;
    int cooldown = 0;
    int allowed = 0;  // the coarsest level of detail that fitted the last sample
    while (run <= ray.leave && top < rows) {
      const float threshold = tanMin + static_cast<float>(top) * dTan;
      // Nothing further out can rise above the rows drawn so far.
      if (std::max(maxHeight - eye.y, 0.0f) < threshold * run) break;
      float step = std::max(kMinStep, run * ray.growth);
      if (hidden) {
        float past = run;
        if (--cooldown <= 0) {
          past = world.SkipBelow(eye, ray.hx, ray.hz, ray.ihx, ray.ihz, run, threshold);
          if (!(past > run)) cooldown = kSkipCooldown;
        }
        // Hidden ground goes by a cell at a time, up to where it shows.
        if (!(past > run)) past = world.SkipCell(eye, ray.hx, ray.hz, ray.ihx, ray.ihz, run, threshold);
        if (past > run) {
          run = past + std::max(1e-3f, past * 1e-6f);
          continue;
        }
      }
      const float x = eye.x + ray.hx * run, z = eye.z + ray.hz * run;
      World::DetailCell cell;
      const float h = world.DetailHeight(x, z, run, pixelAngle, step, allowed, cell);
      if (cell.level > 0) {
        // A coarse cell is crossed in a few samples, and the one just past
        // its far side asks the next cell's level. Where the depth is drawn,
        // no step takes more than kMaxStepGrowth of the distance: the depth
        // stays close enough for the outlines, whose jumps are far larger.
        const float exitX =
            ray.hx > 0 ? (cell.x1 - eye.x) * ray.ihx : (ray.hx < 0 ? (cell.x0 - eye.x) * ray.ihx : kInf);
        const float exitZ =
            ray.hz > 0 ? (cell.z1 - eye.z) * ray.ihz : (ray.hz < 0 ? (cell.z0 - eye.z) * ray.ihz : kInf);
        const float exit = std::min(exitX, exitZ);
        const float toExit = exit - run + std::max(1e-3f, exit * 1e-6f);
        step = std::max(step, std::min({kCellShare * cell.side, toExit, run * ray.longest}));
      }
      ++taken;
      hidden = true;
      if (h == -kInf) {
        run += step;
        continue;
      }
      // Below the rows drawn so far: hidden. So is a height that is not a
      // number, which no row could hold.
      if (!(h - eye.y >= threshold * run)) {
        run += step;
        continue;
      }
      const float row = std::floor(((h - eye.y) / run - tanMin) / dTan);
      if (!(row >= static_cast<float>(top))) {
        run += step;
        continue;
      }
      hidden = false;
      const int last = row >= static_cast<float>(rows) ? rows - 1 : Mathf::FloatToInt(row);
      const auto id = static_cast<std::uint32_t>(samples.size());
      const Vector3 normal = world.Normal(x, z);
      samples.push_back({run, normal, GroundColour(normal, std::hypot(run, h - eye.y))});
      std::fill(column + top, column + last + 1, id);
      top = last + 1;
      run += step;
    }
    walk = {run, top};
    return taken;
  }

  // Where direction d falls in the cells, as fractional column and row.
  void Locate(Vector3 d, float run, float& col, float& row) const {
    col = (WrapPi(FastAtan2(d.x, d.z) - az0) - azMin) / dAz;
    const float rise = run > 0 ? d.y / run : (d.y > 0 ? kMaxTan : -kMaxTan);
    row = (rise - tanMin) / dTan;
  }

  // The sample at a fractional cell, or kSkyCell.
  std::uint32_t Cell(float col, float row, int& rowIndex) const {
    // Total for any input: NaN fails the tests and lands in the first cell.
    // The range is tested in float before the cast, so it is always in range;
    // the engine's total conversion here cost a quarter of the lookups' time.
    const int c = col > 0 ? (col < static_cast<float>(cols) ? static_cast<int>(col) : cols - 1) : 0;
    rowIndex = row > 0 ? (row < static_cast<float>(rows) ? static_cast<int>(row) : rows - 1) : 0;
    return cells[static_cast<std::size_t>(c) * stride + rowIndex];
  }
};

// [SECTION] Resolving the panorama into a view -------------------------------

// Draws the camera image into `image` and/or the depth and the samples seen
// (for the normals), for views
// that share one eye. Cell positions and the depth factor are exact every
// kSpan pixels and linear between: the view's rays change direction smoothly
// enough that the error stays far below a pixel, except near straight up or
// down and across the panorama's seam, where every pixel is exact.
void Resolve(const View& view, const Panorama& pano, Texture2D* image, std::vector<float>* depth,
             std::vector<std::uint32_t>* samplesSeen) {
  constexpr int kSpan = 16;
  // Rays this close to the vertical bend too fast to interpolate.
  constexpr float kSteep = 0.2f;
  const int w = view.width, h = view.height;
  const float du = 2.0f / static_cast<float>(w), dv = 2.0f / static_cast<float>(h);
  const float halfCols = static_cast<float>(pano.cols) / 2;
  Color32* out = image ? image->pixels().data() : nullptr;
  float* depthOut = depth ? depth->data() : nullptr;
  std::uint32_t* idOut = samplesSeen ? samplesSeen->data() : nullptr;
  const Panorama::Sample* samples = pano.samples.data();
  const Color32* sky = pano.sky.data();

  struct Point {
    float col, row, depthFactor;
    bool steep;
  };
  auto exact = [&](const Vector3& d) {
    const float run = std::sqrt(d.x * d.x + d.z * d.z);
    Point p{};
    pano.Locate(d, run, p.col, p.row);
    p.depthFactor = run > 0 ? Vector3::Dot(d, view.forward) / run : 0;
    p.steep = !(run > kSteep * std::fabs(d.y));
    return p;
  };
  auto put = [&](std::size_t i, float col, float row, float depthFactor) {
    int rowIndex = 0;
    const std::uint32_t id = pano.Cell(col, row, rowIndex);
    if (id == kSkyCell) {
      if (out) out[i] = sky[rowIndex];
      if (depthOut) {
        depthOut[i] = kInf;
        idOut[i] = kSkyCell;
      }
      return;
    }
    const Panorama::Sample& s = samples[id];
    if (out) out[i] = s.colour;
    if (depthOut) {
      depthOut[i] = depthFactor > 0 ? s.run * depthFactor : kInf;
      idOut[i] = id;
    }
  };

  for (int y = 0; y < h; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) * dv - 1;
    const Vector3 rowStart = view.a + view.c * v;
    const std::size_t base = static_cast<std::size_t>(y) * w;
    auto ray = [&](int x) { return rowStart + view.b * ((static_cast<float>(x) + 0.5f) * du - 1); };
    Point left = exact(ray(0));
    for (int x0 = 0; x0 < w; x0 += kSpan) {
      const int x1 = std::min(x0 + kSpan, w - 1);
      const Point right = x1 > x0 ? exact(ray(x1)) : left;
      const int n = x1 - x0;
      const bool smooth = !left.steep && !right.steep && std::fabs(right.col - left.col) < halfCols;
      const int end = x1 == w - 1 ? w : x1;
      if (smooth && n > 0) {
        const float inv = 1.0f / static_cast<float>(n);
        const float dc = (right.col - left.col) * inv, dr = (right.row - left.row) * inv,
                    dk = (right.depthFactor - left.depthFactor) * inv;
        for (int x = x0; x < end; ++x) {
          const float t = static_cast<float>(x - x0);
          put(base + x, left.col + dc * t, left.row + dr * t, left.depthFactor + dk * t);
        }
      } else {
        for (int x = x0; x < end; ++x) {
          const Point p = x == x0 ? left : exact(ray(x));
          put(base + x, p.col, p.row, p.depthFactor);
        }
      }
      left = right;
    }
  }
}

// [SECTION] The frame's state and its helpers ---------------------------------

// Every marker of one kind that exists, in any engine, in no set order.
template <class T>
std::vector<const Component*>& Listed() {
  static std::vector<const Component*> listed;
  return listed;
}

template <class T>
void List(const T* marker) {
  Listed<T>().push_back(marker);
}

template <class T>
void Unlist(const T* marker) {
  std::erase(Listed<T>(), static_cast<const Component*>(marker));
}

Camera* MarkedCamera(const std::vector<Component*>& markers) {
  for (Component* m : markers) {
    if (!m->isActiveAndEnabled()) continue;
    if (Camera* c = m->gameObject()->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<Component*> Markers() {
  std::vector<Component*> out;
  for (T* t : FindObjectsOfType<T>()) out.push_back(t);
  return out;
}

// The phone camera's rays, with the clip planes of the app's AR camera when
// there is one.
View PhoneView(const ARCameraView& phone, const Camera* arCamera, int width, int height) {
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const Renderer::ViewPose fallback;
  const float nearPlane = arCamera ? arCamera->nearClipPlane : fallback.nearClipPlane;
  const float farPlane = arCamera ? arCamera->farClipPlane : fallback.farClipPlane;
  const Matrix4x4 projection = Matrix4x4::Perspective(phone.fieldOfView, aspect, nearPlane, farPlane);
  // As a camera's: the scene is left-handed, view space looks down -z.
  const Matrix4x4 worldToCamera =
      Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(phone.position, phone.rotation, Vector3::one()).inverse();
  return View(projection, worldToCamera, phone.position, phone.rotation * Vector3::forward(), width, height);
}

// The phone's world, drawn at the detail the app's terrains keep to, so
// that the quality setting costs the same as it did on the app's own scene.
std::vector<Renderer::TerrainTile> PhoneTiles(const ARCameraView& phone) {
  float pixelError = kInf;
  for (Terrain* t : FindObjectsOfType<Terrain>()) {
    if (t->isActiveAndEnabled() && t->terrainData) pixelError = std::min(pixelError, t->heightmapPixelError);
  }
  std::vector<Renderer::TerrainTile> tiles;
  tiles.reserve(phone.tiles.size());
  for (const ARCameraView::Tile& t : phone.tiles) {
    Renderer::TerrainTile tile{t.data, t.position};
    if (pixelError < kInf) tile.pixelError = pixelError;
    tiles.push_back(tile);
  }
  return tiles;
}

// The camera of the first active marker of kind T in scene order. The list
// of markers answers when at most one of them counts, as in every scene the
// app has; with several, the scene is walked for their order.
template <class T>
Camera* MarkedCamera() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  Camera* found = nullptr;
  int counted = 0;
  for (const Component* m : Listed<T>()) {
    if (!m->isActiveAndEnabled()) continue;
    const Scene* scene = m->gameObject()->scene();
    const auto& scenes = engine->scenes();
    if (std::none_of(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == scene; })) continue;
    Camera* c = m->gameObject()->GetComponent<Camera>();
    if (!c || !c->isActiveAndEnabled()) continue;
    found = c;
    if (++counted > 1) return MarkedCamera(Markers<T>());
  }
  return found;
}

bool SamePose(const View& a, const View& b) {
  return a.eye == b.eye && a.width == b.width && a.height == b.height &&
         a.viewProjection == b.viewProjection;
}

bool SameTiles(const std::vector<Renderer::TerrainTile>& a, const std::vector<Renderer::TerrainTile>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.data == y.data && x.position == y.position && x.pixelError == y.pixelError;
  });
}

struct PreRender {
  Ref<Camera> camera;
  std::function<void()> handler;
};

struct State {
  Texture2D screen;
  Texture2D scratch;  // the image passes' destination
  std::vector<float> depth;
  // The terrain camera's panorama sample per pixel; the normals are made
  // from them when asked for.
  std::vector<std::uint32_t> samplesSeen;
  std::vector<Vector3> normals;
  bool normalsMade = false;
  Panorama pano;
  std::vector<PreRender> preRender;
  // The camera image while the AR session stands switched off: the first one
  // drawn after it stopped, and the session run it belongs to.
  Texture2D heldCamera;
  int heldRun = -1;
  // The phone's camera that took the held frame, when the phone drew it.
  std::optional<ARCameraView> heldPhone;
  // The phone's last camera image and what it was drawn from: a phone held
  // still sees the same picture, which need not be marched again.
  Texture2D phoneImage;
  std::optional<View> phoneView;
  std::vector<Renderer::TerrainTile> phoneTiles;
  std::size_t phoneSamples = 0;
  bool requested = false;
  bool drawn = false;
  std::int64_t drawnFrame = -1;
  std::size_t terrainSamples = 0;
  Engine* installed = nullptr;
};

State& S() {
  static State state;
  return state;
}

void RunPreRender(Camera* camera);

void Install() {
  Engine* engine = Engine::Current();
  // An engine built where the last one stood has the same address but no
  // hook yet: it is joined afresh too.
  if (!engine || (engine == S().installed && engine->renderHook)) return;
  S().installed = engine;
  // The pictures kept so far belong to the engine before.
  S().drawn = false;
  S().heldCamera = Texture2D();
  S().heldRun = -1;
  engine->renderHook = [] {
    if (S().requested) {
      S().requested = false;
      Renderer::Render();
      return;
    }
    // A frame that draws no pixels still syncs its cameras, as on the phone,
    // where every frame renders: what the pre-render hooks hand on (the
    // field of view, the synced projection) is there for the next frame.
    Camera* imageCamera = MarkedCamera<CameraImageSource>();
    Camera* terrainCamera = MarkedCamera<TerrainDepthSource>();
    if (imageCamera) RunPreRender(imageCamera);
    if (terrainCamera && terrainCamera != imageCamera) RunPreRender(terrainCamera);
  };
}

void RunPreRender(Camera* camera) {
  std::erase_if(S().preRender, [](const PreRender& p) { return !p.camera; });
  // A handler may register another; the copy keeps the walk valid.
  const std::vector<PreRender> handlers = S().preRender;
  for (const PreRender& p : handlers) {
    if (p.camera.get() == camera) p.handler();
  }
  for (CameraHook* hook : camera->gameObject()->GetComponents<CameraHook>()) {
    if (hook->isActiveAndEnabled()) hook->OnPreRender();
  }
}

void RunImagePasses(GameObject* owner, State& s) {
  if (!owner) return;
  for (CameraHook* hook : owner->GetComponents<CameraHook>()) {
    if (!hook->isActiveAndEnabled()) continue;
    if (s.scratch.width() != s.screen.width() || s.scratch.height() != s.screen.height()) {
      s.scratch = Texture2D(s.screen.width(), s.screen.height());
    }
    if (hook->OnRenderImage(s.screen, s.scratch)) std::swap(s.screen, s.scratch);
  }
}

}  // namespace

// [SECTION] Markers, read-back and image passes -------------------------------

CameraImageSource::CameraImageSource() { List(this); }
CameraImageSource::CameraImageSource(const CameraImageSource& other) : Component(other) { List(this); }
CameraImageSource::~CameraImageSource() { Unlist(this); }
TerrainDepthSource::TerrainDepthSource() { List(this); }
TerrainDepthSource::TerrainDepthSource(const TerrainDepthSource& other) : Component(other) { List(this); }
TerrainDepthSource::~TerrainDepthSource() { Unlist(this); }

void Renderer::Attach() { Install(); }

void Renderer::RequestFrame() {
  Install();
  S().requested = true;
}

const Texture2D& Renderer::ReadScreen() {
  Install();
  State& s = S();
  const Engine* engine = Engine::Current();
  if (!s.drawn || (engine && engine->inEndOfFrame() && s.drawnFrame != engine->frameCount())) Render();
  return s.screen;
}

void Renderer::OnPreRender(Camera* camera, std::function<void()> handler) {
  Install();
  S().preRender.push_back({camera, std::move(handler)});
}

bool ImageEffect::OnRenderImage(const Texture2D& source, Texture2D& destination) {
  if (!material || !material->pass) return false;
  Graphics::Blit(source, destination, material);
  return true;
}

void Graphics::Blit(const Texture2D& source, Texture2D& destination, const Material* material) {
  if (destination.width() != source.width() || destination.height() != source.height()) {
    destination = Texture2D(source.width(), source.height());
  }
  if (!material || !material->pass) {
    destination.pixels() = source.pixels();
    return;
  }
  State& s = S();
  const std::size_t pixels = source.pixels().size();
  // A pass run outside a frame, or over another size, sees no terrain.
  if (s.depth.size() == pixels) {
    material->pass({source, s.depth, [] () -> const std::vector<Vector3>& { return Renderer::normals(); }, *material},
                   destination);
    return;
  }
  const std::vector<float> farDepth(pixels, kInf);
  const std::vector<Vector3> zeroNormals(pixels, Vector3::zero());
  material->pass({source, farDepth, [&zeroNormals]() -> const std::vector<Vector3>& { return zeroNormals; }, *material},
                 destination);
}

std::optional<ARCameraView> Renderer::HeldPhoneCamera() {
  const State& s = S();
  Engine* engine = Engine::Current();
  if (!engine || !ARSession::paused() || s.heldRun != ARSession::run()) {
    return std::nullopt;
  }
  return s.heldPhone;
}

const std::vector<float>& Renderer::depth() { return S().depth; }

std::size_t Renderer::terrainSamples() { return S().terrainSamples; }

const std::vector<Vector3>& Renderer::normals() {
  State& s = S();
  if (!s.normalsMade) {
    s.normalsMade = true;
    s.normals.resize(s.samplesSeen.size());
    const std::vector<Panorama::Sample>& samples = s.pano.samples;
    for (std::size_t i = 0; i < s.samplesSeen.size(); ++i) {
      const std::uint32_t id = s.samplesSeen[i];
      s.normals[i] = id == kSkyCell ? Vector3::zero() : samples[id].normal;
    }
  }
  return s.normals;
}

// [SECTION] Frame orchestration ----------------------------------------------

void Renderer::Render() {
  Install();
  State& s = S();
  const Engine* engine = Engine::Current();
  s.drawn = true;
  s.drawnFrame = engine ? engine->frameCount() : -1;

  const int w = Screen::width(), h = Screen::height();
  if (w <= 0 || h <= 0) {
    s.screen = Texture2D();
    s.depth.clear();
    s.samplesSeen.clear();
    s.normals.clear();
    s.normalsMade = true;
    return;
  }
  if (s.screen.width() != w || s.screen.height() != h) s.screen = Texture2D(w, h);
  const std::size_t pixels = static_cast<std::size_t>(w) * h;
  // Every pixel is written when a camera draws; otherwise nothing is seen.
  s.depth.resize(pixels);
  s.samplesSeen.resize(pixels);
  s.normalsMade = false;

  Camera* imageCamera = MarkedCamera<CameraImageSource>();
  Camera* terrainCamera = MarkedCamera<TerrainDepthSource>();
  if (!terrainCamera) terrainCamera = imageCamera;
  if (!terrainCamera) {
    std::fill(s.depth.begin(), s.depth.end(), kInf);
    std::fill(s.samplesSeen.begin(), s.samplesSeen.end(), kSkyCell);
  }
  if (imageCamera) RunPreRender(imageCamera);
  if (terrainCamera && terrainCamera != imageCamera) RunPreRender(terrainCamera);

  // A stopped session's camera shows the frame it stopped at; the terrain
  // camera, turned by hand, still sees the terrain afresh.
  Engine* current = Engine::Current();
  const bool still = current && ARSession::paused();
  const int run = still ? ARSession::run() : -1;
  const bool drawsCamera = imageCamera || (current && ARSession::knowsWorld());
  const bool held =
      still && drawsCamera && s.heldRun == run && s.heldCamera.width() == w && s.heldCamera.height() == h;
  if (!still) {
    s.heldCamera = Texture2D();
    s.heldRun = -1;
    s.heldPhone.reset();
  }

  World world;
  s.terrainSamples = 0;
  // The phone's own camera, when the device knows its world: the image is
  // what stands before the phone, whatever the app believes or has loaded.
  std::optional<ARCameraView> phone;
  if (current && !held) phone = ARSession::TrueCamera();
  if (held) {
    s.screen.pixels() = s.heldCamera.pixels();
    if (terrainCamera) {
      const View depthView(*terrainCamera);
      s.pano.Fit({&depthView});
      s.pano.March(world, depthView.eye);
      Resolve(depthView, s.pano, nullptr, &s.depth, &s.samplesSeen);
    }
  } else if (phone) {
    const View view = PhoneView(*phone, imageCamera, w, h);
    std::vector<Renderer::TerrainTile> tiles = PhoneTiles(*phone);
    if (s.phoneView && SamePose(*s.phoneView, view) && SameTiles(s.phoneTiles, tiles)) {
      s.screen.pixels() = s.phoneImage.pixels();
    } else {
      World seen(tiles);
      s.pano.Fit({&view});
      // Nothing reads this march's distances: the depth is the app's own.
      s.phoneSamples = s.pano.March(seen, view.eye, false);
      Resolve(view, s.pano, &s.screen, nullptr, nullptr);
      s.phoneImage = s.screen;
      s.phoneView = view;
      s.phoneTiles = std::move(tiles);
    }
    s.terrainSamples = s.phoneSamples;
    if (still) {
      s.heldPhone = *phone;
      s.heldPhone->tiles.clear();
    }
    if (terrainCamera) {
      const View depthView(*terrainCamera);
      s.pano.Fit({&depthView});
      s.pano.March(world, depthView.eye);
      Resolve(depthView, s.pano, nullptr, &s.depth, &s.samplesSeen);
    }
    if (still) {
      s.heldCamera = s.screen;
      s.heldRun = run;
    }
  } else if (imageCamera) {
    const View view(*imageCamera);
    s.pano.Fit({&view});
    const bool shared = terrainCamera == imageCamera || SamePose(view, View(*terrainCamera));
    s.terrainSamples = s.pano.March(world, view.eye);
    Resolve(view, s.pano, &s.screen, shared ? &s.depth : nullptr, shared ? &s.samplesSeen : nullptr);
    if (!shared) {
      const View depthView(*terrainCamera);
      s.pano.Fit({&depthView});
      s.pano.March(world, depthView.eye);
      Resolve(depthView, s.pano, nullptr, &s.depth, &s.samplesSeen);
    }
    if (still) {
      s.heldCamera = s.screen;
      s.heldRun = run;
    }
  } else {
    s.screen.Fill({0, 0, 0, 255});
    if (terrainCamera) {
      const View depthView(*terrainCamera);
      s.pano.Fit({&depthView});
      s.pano.March(world, depthView.eye);
      Resolve(depthView, s.pano, nullptr, &s.depth, &s.samplesSeen);
    }
  }

  GameObject* imageOwner = imageCamera ? imageCamera->gameObject() : nullptr;
  GameObject* terrainOwner = terrainCamera ? terrainCamera->gameObject() : nullptr;
  RunImagePasses(imageOwner, s);
  if (terrainOwner != imageOwner) RunImagePasses(terrainOwner, s);

  ui::DrawCanvases(s.screen);
}

Texture2D Renderer::RenderTerrain(const std::vector<TerrainTile>& tiles, const ViewPose& pose, int width,
                                   int height) {
  if (width <= 0 || height <= 0) return Texture2D();
  Texture2D image(width, height);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const Matrix4x4 projection =
      Matrix4x4::Perspective(pose.fieldOfView, aspect, pose.nearClipPlane, pose.farClipPlane);
  // As a camera's: the scene is left-handed, view space looks down -z.
  const Matrix4x4 worldToCamera =
      Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(pose.position, pose.rotation, Vector3::one()).inverse();
  const View view(projection, worldToCamera, pose.position, pose.rotation * Vector3::forward(), width, height);
  // A panorama of its own: the frame's depth and normals stay as they were.
  Panorama pano;
  World world(tiles);
  pano.Fit({&view});
  pano.March(world, view.eye, false);
  Resolve(view, pano, &image, nullptr, nullptr);
  return image;
}

}  // namespace orolume::platform
