#pragma once
// The panorama march of the renderer: a camera's rays (View), the terrain
// seen from one eye by azimuth and slope, marched column by column
// (Panorama), and each screen pixel's colour, depth and sample taken from
// the panorama's cells (Resolve).
// Part of the renderer (render.cpp), and included there alone: the march's
// calls into the world model are the frame's hot path, and they stay inlined
// in that one translation unit. So its names stay in an unnamed namespace.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/render/render_common.h"
#include "platform/render/terrain_world.h"
#include "platform/render/texture.h"

namespace orolume::platform {
namespace {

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

}  // namespace
}  // namespace orolume::platform
