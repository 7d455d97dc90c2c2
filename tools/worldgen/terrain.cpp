// The terrain: an island elongated north to south, its main range east of
// the middle, plains and foothills to the west, a steep east coast, and sea
// (exactly 0) beyond the coasts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "tools/worldgen/worldgen.h"

namespace orolume::worldgen {
namespace {

constexpr std::uint32_t kSeed = 0x0F0E1A7Eu;

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 0x8DA6B343u) ^ (static_cast<std::uint32_t>(y) * 0xD8163841u);
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Sixteen gradient directions, a quarter step off the axes so that none
// lines up with the grid.
struct Directions {
  double d[16][2];
  Directions() {
    for (int k = 0; k < 16; ++k) {
      const double a = (k + 0.25) * (2 * 3.141592653589793 / 16);
      d[k][0] = std::cos(a);
      d[k][1] = std::sin(a);
    }
  }
};
const Directions kDirections;

double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Gradient noise, about -1..1.
double Noise(double x, double y, std::uint32_t seed) {
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const auto ix = static_cast<std::int32_t>(fx);
  const auto iy = static_cast<std::int32_t>(fy);
  const double tx = x - fx;
  const double ty = y - fy;
  auto corner = [&](std::int32_t cx, std::int32_t cy, double dx, double dy) {
    const double* g = kDirections.d[Hash(cx, cy, seed) & 15];
    return g[0] * dx + g[1] * dy;
  };
  const double n00 = corner(ix, iy, tx, ty);
  const double n10 = corner(ix + 1, iy, tx - 1, ty);
  const double n01 = corner(ix, iy + 1, tx, ty - 1);
  const double n11 = corner(ix + 1, iy + 1, tx - 1, ty - 1);
  const double u = Fade(tx);
  const double v = Fade(ty);
  const double south = n00 + (n10 - n00) * u;
  const double north = n01 + (n11 - n01) * u;
  return 1.4 * (south + (north - south) * v);
}

// Each octave turns by this much, so that the lattices of the octaves do not
// stack into straight lines.
constexpr double kTurnCos = 0.79863551;  // cos 37°
constexpr double kTurnSin = 0.60181502;  // sin 37°

// Added to every noise input, so that no point (the origin above all) sits on
// a lattice point of every octave, where ridged noise peaks in all of them.
constexpr double kOffsetX = 31.4159;
constexpr double kOffsetY = 27.1828;

double Fractal(double x, double y, int octaves, std::uint32_t seed) {
  x += kOffsetX;
  y += kOffsetY;
  double sum = 0;
  double amplitude = 1;
  double total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * Noise(x, y, seed + static_cast<std::uint32_t>(o) * 101u);
    total += amplitude;
    amplitude *= 0.5;
    const double tx = 2 * (kTurnCos * x - kTurnSin * y);
    y = 2 * (kTurnSin * x + kTurnCos * y);
    x = tx;
  }
  return sum / total;
}

// Ridged octaves: sharp crests where the noise crosses zero, each finer
// octave weighted by the one above so that detail gathers on the crests.
double Ridged(double x, double y, int octaves, std::uint32_t seed) {
  x += kOffsetX;
  y += kOffsetY;
  double sum = 0;
  double amplitude = 1;
  double total = 0;
  double weight = 1;
  for (int o = 0; o < octaves; ++o) {
    double s = 1 - std::fabs(Noise(x, y, seed + static_cast<std::uint32_t>(o) * 131u));
    s = std::max(s, 0.0);
    s *= s * weight;
    weight = std::clamp(s * 1.6, 0.35, 1.0);
    sum += amplitude * s;
    total += amplitude;
    amplitude *= 0.5;
    const double tx = 2 * (kTurnCos * x - kTurnSin * y);
    y = 2 * (kTurnSin * x + kTurnCos * y);
    x = tx;
  }
  return sum / total;
}

double Smooth(double edge0, double edge1, double v) {
  const double t = std::clamp((v - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

constexpr double kHalfLength = 195000;  // the island's tips, north and south of z = 0
constexpr double kWestReach = 76000;    // spine to west coast at the widest
constexpr double kEastReach = 40000;    // spine to east coast
constexpr double kCoastWobble = 0.18;
constexpr double kPeakCeiling = 3950;
constexpr double kCapStart = 3600;

}  // namespace

double TerrainHeight(double x, double z, double lift) {
  const double along = z / kHalfLength;
  const double taper = 1 - along * along;
  if (taper <= 0) return 0;
  const double spine = 14000 + 0.12 * z + 5000 * std::sin(z / 60000);
  const double across = x - spine;
  const double reach = std::sqrt(taper) * (across < 0 ? kWestReach : kEastReach);
  const double q0 = std::fabs(across) / reach;
  if (q0 >= 1 + kCoastWobble) return 0;
  const double q = q0 + kCoastWobble * Fractal(x / 70000, z / 70000, 3, kSeed);
  if (q >= 1) return 0;
  const double inland = 1 - q;  // 0 on the coast, 1 on the spine

  const double range = across < 0 ? Smooth(0.30, 0.80, inland) : Smooth(0.05, 0.45, inland);
  const double rangeLength = 0.45 + 0.55 * Smooth(0.05, 0.55, taper);
  const double mountain = range * rangeLength;

  double h = 15 + 160 * inland * inland;  // plains rising inland
  const double hillBand = Smooth(0.08, 0.45, inland) * (1 - 0.6 * range);
  h += 420 * hillBand * (0.5 + 0.5 * Fractal(x / 9000, z / 9000, 5, kSeed + 7));

  if (mountain > 0) {
    const double wx = x + 5000 * Noise(x / 30000 + kOffsetX, z / 30000 + kOffsetY, kSeed + 11);
    const double wz = z + 5000 * Noise(x / 30000 + kOffsetX, z / 30000 + kOffsetY, kSeed + 13);
    const double relief = Ridged(wx / 21000, wz / 34000, 8, kSeed + 17);
    const double rough = Fractal(wx / 7000, wz / 7000, 5, kSeed + 19);
    h += mountain * (1000 + 3400 * relief * relief * std::sqrt(relief) + 320 * rough);
  }
  h += lift;
  h *= Smooth(0.0, 0.025, inland);  // beaches
  if (h > kCapStart) h = kCapStart + (kPeakCeiling - kCapStart) * (1 - std::exp(-(h - kCapStart) / (kPeakCeiling - kCapStart)));
  return std::max(h, 0.0);
}

namespace {

// Height below the top of a stamped summit at distance r. A hyperbola is a
// parabola of curvature depth / scale² at the top and a steady slope of
// depth / scale further out.
double Drop(Top shape, double r) {
  auto hyperbola = [](double r, double depth, double scale) {
    return depth * (std::sqrt(1 + (r / scale) * (r / scale)) - 1);
  };
  auto plateau = [&](double r, double radius) {
    constexpr double kRim = 3;  // metres below the top at the rim
    if (r <= radius) return kRim * (r / radius) * (r / radius);
    const double t = r - radius;
    return kRim + 2 * kRim / radius * t + hyperbola(t, 75, 150);
  };
  switch (shape) {
    case Top::kRounded:
      return hyperbola(r, 204, 292);
    case Top::kFlat:
      return plateau(r, 280);
    case Top::kWideFlat:
      return plateau(r, 300);
  }
  return 0;
}

}  // namespace

std::uint16_t Quantize(double metres) {
  const double units = std::nearbyint(metres / static_cast<double>(kHeightScale));
  return static_cast<std::uint16_t>(std::clamp(units, 0.0, 65535.0));
}

double Grid::Surface(double x, double z) const {
  const double fx = std::clamp((x - kWest) / kSpacing, 0.0, static_cast<double>(kWidth - 1));
  const double fz = std::clamp((z - kSouth) / kSpacing, 0.0, static_cast<double>(kHeight - 1));
  const int c = std::min(static_cast<int>(fx), kWidth - 2);
  const int r = std::min(static_cast<int>(fz), kHeight - 2);
  const double tx = fx - c;
  const double tz = fz - r;
  const double h00 = height(c, r);
  const double h10 = height(c + 1, r);
  const double h01 = height(c, r + 1);
  const double h11 = height(c + 1, r + 1);
  if (tx >= tz) return h00 + tx * (h10 - h00) + tz * (h11 - h10);
  return h00 + tz * (h01 - h00) + tx * (h11 - h01);
}

Grid::Window Grid::Save(int gi, int gj, int side) const {
  Window w{gi, gj, side, {}};
  for (int j = gj; j < gj + side; ++j) {
    for (int i = gi; i < gi + side; ++i) w.units.push_back(at(i, j));
  }
  return w;
}

void Grid::Restore(const Window& w) {
  std::size_t k = 0;
  for (int j = w.gj; j < w.gj + w.side; ++j) {
    for (int i = w.gi; i < w.gi + w.side; ++i) at(i, j) = w.units[k++];
  }
}

double Home::Height(double x, double z) const {
  const double r = std::hypot(x - VertexX(gi), z - VertexZ(gj));
  return TerrainHeight(x, z, r < 4 * radius ? rise * std::exp(-(r / radius) * (r / radius)) : 0.0);
}

void GenerateTerrain(Grid& grid, int threads, const Home& home) {
  threads = std::max(threads, 1);
  for (int k = 0; k < kTileCount; ++k) {
    const int tile = kRealTiles[k];
    const int column = (tile - 1) % kColumns;
    const int row = (tile - 1) / kColumns;
    auto work = [&grid, &home, column, row, threads](int part) {
      for (int j = part; j < kResolution; j += threads) {
        const int gj = row * kCells + j;
        for (int i = 0; i < kResolution; ++i) {
          const int gi = column * kCells + i;
          double x = VertexX(gi);
          double z = VertexZ(gj);
          const double r = std::hypot(gi - home.gi, gj - home.gj) * kSpacing;
          if (r < home.outer) {
            const double w = r <= home.inner ? 1.0 : Smooth(home.outer, home.inner, r);
            x -= w * home.di * kSpacing;
            z -= w * home.dj * kSpacing;
          }
          grid.at(gi, gj) = Quantize(home.Height(x, z));
        }
      }
    };
    std::vector<std::thread> pool;
    for (int part = 1; part < threads; ++part) pool.emplace_back(work, part);
    work(0);
    for (std::thread& t : pool) t.join();
    std::printf("world: tile %d of %d (tile_%d.bin) shaped\n", k + 1, kTileCount, tile);
    std::fflush(stdout);
  }
}

void StampSummit(Grid& grid, int gi, int gj, double top, Top shape, double inner, double outer) {
  const int reach = static_cast<int>(std::ceil(outer / kSpacing));
  for (int j = std::max(gj - reach, 0); j <= std::min(gj + reach, kHeight - 1); ++j) {
    for (int i = std::max(gi - reach, 0); i <= std::min(gi + reach, kWidth - 1); ++i) {
      const double r = std::hypot(i - gi, j - gj) * kSpacing;
      if (r > outer) continue;
      const double w = r <= inner ? 1.0 : Smooth(outer, inner, r);
      const double blended = (1 - w) * grid.height(i, j) + w * (top - Drop(shape, r));
      grid.at(i, j) = Quantize(std::max(blended, 0.0));
    }
  }
}

}  // namespace orolume::worldgen
