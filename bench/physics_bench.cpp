// Line-of-sight casts over a world of 15 tiles of 1025 x 1025 vertices.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/world/physics.h"
#include "platform/world/terrain.h"
#include "view/geo/Map.h"

namespace orolume::platform {
namespace {

constexpr int kResolution = 1025;
constexpr double kTileSize = 81920;
// 1025 vertices bound 1024 cells, so the spacing is 81,920 / 1024 = 80 m.
constexpr double kSpacing = kTileSize / (kResolution - 1);
constexpr int kColumns = 3, kRows = 6;
constexpr double kPeak = 3900;

// ---- the synthetic world ----------------------------------------------------

std::uint32_t Hash(std::int64_t i, std::int64_t j, std::uint32_t seed) {
  // A different multiplier for each input keeps (1, 2) and (2, 1) apart. The arithmetic is
  // unsigned, so negative lattice indices and overflow simply wrap.
  std::uint64_t h = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(j) * 0xC2B2AE3D27D4EB4Full ^
                    seed * 0x165667B19E3779F9ull;
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  return static_cast<std::uint32_t>(h >> 32);
}

// Smooth value noise in [0, 1] with unit lattice spacing.
double Noise(double x, double z, std::uint32_t seed) {
  // Floor, not truncation, keeps u and v from 0 to 1 on the negative side too: x = -0.25 gives
  // cell -1 and u = 0.75.
  const double fx = std::floor(x), fz = std::floor(z);
  const auto i = static_cast<std::int64_t>(fx), j = static_cast<std::int64_t>(fz);
  const double u = x - fx, v = z - fz;
  // This curve is flat at 0 and 1, so the slopes of neighbouring lattice cells meet without a
  // crease.
  const double su = u * u * (3 - 2 * u), sv = v * v * (3 - 2 * v);
  constexpr double kScale = 1.0 / 4294967295.0;
  const double a = Hash(i, j, seed) * kScale, b = Hash(i + 1, j, seed) * kScale;
  const double c = Hash(i, j + 1, seed) * kScale, d = Hash(i + 1, j + 1, seed) * kScale;
  // Bilinear blend of the four corners, multiplied out: su = sv = 0 leaves a, and su = sv = 1
  // leaves d.
  return a + (b - a) * su + (c - a) * sv + (a - b - c + d) * su * sv;
}

// Ridged mountains on a coarse land mask; sea (0) where the mask is low.
// Returns metres before the final scaling.
double Elevation(double x, double z) {
  double mask = 0, amp = 1, freq = 1 / 70000.0;
  for (int o = 0; o < 3; ++o, amp *= 0.5, freq *= 2.1) mask += amp * (2 * Noise(x * freq, z * freq, 11 + o) - 1);
  // A mask of -0.25 or less is sea, 0.35 or more is full land, and the shore rises in between.
  const double land = std::clamp((mask + 0.25) / 0.6, 0.0, 1.0);
  if (land <= 0) return 0;
  double ridged = 0, weight = 1;
  amp = 0.5;
  freq = 1 / 20000.0;
  for (int o = 0; o < 9; ++o, amp *= 0.5, freq *= 2.03) {
    // Folding the noise about its middle makes a sharp crest: a noise of 0.5 gives n = 1, while 0
    // and 1 both give 0.
    double n = 1 - std::fabs(2 * Noise(x * freq, z * freq, 101 + o) - 1);
    n *= n * weight;
    // Each octave is weighted by the one before, so fine detail gathers on the crests and low
    // ground stays smooth.
    weight = std::clamp(n * 1.6, 0.0, 1.0);
    ridged += n * amp;
  }
  // The added 0.05 keeps land above the sea even where the ridges sum to nothing.
  return land * land * (3 - 2 * land) * (0.05 + ridged);
}

// The device is declared before the engine because members are initialised in that order and the
// engine is constructed from it.
struct World {
  device::Device device;
  Engine engine{device};
  std::vector<Terrain*> tiles;
};

// The world the casts run over; the one place to swap in a generated world.
// Tile roots follow the app's layout: column x = 81,920 (col - 1) - 40,960,
// row z = 81,920 (row - 2) - 40,960; the cells of row * 3 + col + 1 that are
// not the app's real tiles are empty.
World& TheWorld() {
  // Never destroyed: tearing the engine down at exit serves no measurement.
  static World* world = [] {
    auto* w = new World;
    // All grids are held until the highest point of the whole world is known. Scaling each tile by
    // its own maximum would open steps along the seams.
    std::vector<std::pair<Vector3, std::vector<float>>> grids;
    double highest = 0;
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kColumns; ++col) {
        const int cell = row * kColumns + col + 1;
        if (!orolume::Map::IsRealTile(cell)) continue;
        const Vector3 origin{static_cast<float>(kTileSize * (col - 1) - kTileSize / 2), 0,
                             static_cast<float>(kTileSize * (row - 2) - kTileSize / 2)};
        std::vector<float> h(static_cast<std::size_t>(kResolution) * kResolution);
        for (int r = 0; r < kResolution; ++r) {
          for (int c = 0; c < kResolution; ++c) {
            // Heights are sampled at world positions, so the last column of one tile (origin +
            // 1024 * 80 m) gets the same height as the first column of the next.
            const double e = Elevation(origin.x + c * kSpacing, origin.z + r * kSpacing);
            h[static_cast<std::size_t>(r) * kResolution + c] = static_cast<float>(e);
            highest = std::max(highest, e);
          }
        }
        grids.emplace_back(origin, std::move(h));
      }
    }
    for (auto& [origin, h] : grids) {
      // One factor for every tile brings the highest vertex to 3,900 m and leaves the sea at 0.
      for (float& v : h) v = static_cast<float>(v * (kPeak / highest));
      GameObject* go = GameObject::Create("Tile");
      go->transform()->SetPosition(origin);
      Terrain* terrain = go->AddComponent<Terrain>();
      terrain->terrainData = TerrainData::Create(kResolution, static_cast<float>(kTileSize), std::move(h));
      go->AddComponent<TerrainCollider>();
      w->tiles.push_back(terrain);
    }
    return w;
  }();
  return *world;
}

const Terrain* TileAt(double x, double z) {
  for (const Terrain* t : TheWorld().tiles) {
    const Vector3 o = t->transform()->position();
    // Both edges are inclusive, so a point on a shared seam goes to whichever tile comes first in
    // the list. A point on no tile gives null.
    if (x >= o.x && x <= o.x + kTileSize && z >= o.z && z <= o.z + kTileSize) return t;
  }
  return nullptr;
}

// Cells of the 80 m grid that the ground track from a to b crosses, tile by
// tile.
std::int64_t CellsCrossed(Vector3 a, Vector3 b) {
  std::int64_t cells = 0;
  for (const Terrain* t : TheWorld().tiles) {
    const Vector3 o = t->transform()->position();
    // The part of the track over this tile, as fractions of the way from a to b, narrowed by one
    // axis at a time.
    double t0 = 0, t1 = 1;
    const double p[2] = {double{a.x} - o.x, double{a.z} - o.z};
    const double d[2] = {double{b.x} - a.x, double{b.z} - a.z};
    bool inside = true;
    for (int k = 0; k < 2 && inside; ++k) {
      // A track parallel to this pair of edges never crosses them, and dividing by d would fail.
      // It lies either between them for its whole length or not at all.
      if (d[k] == 0) {
        inside = p[k] >= 0 && p[k] <= kTileSize;
        continue;
      }
      // Fractions at which the track meets the two edges. With p = -40,960 and d = 163,840 they
      // are 0.25 and 0.75; min and max below make the direction of travel irrelevant.
      const double u = -p[k] / d[k], v = (kTileSize - p[k]) / d[k];
      t0 = std::max(t0, std::min(u, v));
      t1 = std::min(t1, std::max(u, v));
      inside = t0 <= t1;
    }
    if (!inside) continue;
    // The clamp puts a point exactly on the far edge, 81,920 / 80 = 1024, into the last cell,
    // 1023.
    auto cell = [](double v) { return std::clamp(static_cast<int>(std::floor(v / kSpacing)), 0, kResolution - 2); };
    // Each column or row line crossed enters one more cell, plus the starting one: from cell (2,
    // 3) to (5, 4) is 3 + 1 + 1 = 5.
    cells += std::abs(cell(p[0] + t1 * d[0]) - cell(p[0] + t0 * d[0])) +
             std::abs(cell(p[1] + t1 * d[1]) - cell(p[1] + t0 * d[1])) + 1;
  }
  return cells;
}

struct Sight {
  Vector3 from, to;
  std::int64_t cells;  // crossed up to the verdict
};

// From 2 m above the ground to 25 m above the ground at a random distance in
// [minKm, maxKm] and a random bearing, both ends on a tile; a new viewer
// every `perViewer` sights, anywhere or on the centre tile.
std::vector<Sight> MakeSights(int count, double minKm, double maxKm, std::uint32_t seed, int perViewer,
                              bool centre) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<Sight> sights;
  const auto& tiles = TheWorld().tiles;
  const Terrain* home = nullptr;
  Vector3 from;
  while (static_cast<int>(sights.size()) < count) {
    // The count grows only with accepted sights, so while the first target of a group keeps
    // missing the tiles, a new viewer is drawn for each try as well.
    if (sights.size() % static_cast<std::size_t>(perViewer) == 0 || !home) {
      home = centre ? TileAt(0, 0) : tiles[static_cast<std::size_t>(unit(rng) * static_cast<double>(tiles.size()))];
      const Vector3 o = home->transform()->position();
      from = {static_cast<float>(o.x + unit(rng) * kTileSize), 0, static_cast<float>(o.z + unit(rng) * kTileSize)};
      // The ground height is looked up at x and z, so those must be set before y.
      from.y = home->SampleHeight(from) + 2;
    }
    const double km = minKm + (maxKm - minKm) * unit(rng), bearing = unit(rng) * 2 * Mathf::kPI;
    const double x1 = from.x + km * 1000 * std::sin(bearing), z1 = from.z + km * 1000 * std::cos(bearing);
    const Terrain* far = TileAt(x1, z1);
    // A target off the tiles is dropped and drawn again, so the result still holds exactly count
    // sights.
    if (!far) continue;
    Vector3 to{static_cast<float>(x1), 0, static_cast<float>(z1)};
    to.y = far->SampleHeight(to) + 25;
    RaycastHit hit;
    // A blocked sight counts cells only as far as the hit, since the rest of the track does not
    // matter to the verdict.
    const Vector3 stop = Physics::Linecast(from, to, hit) ? hit.point : to;
    sights.push_back({from, to, CellsCrossed(from, stop)});
  }
  return sights;
}

// Every cast with and without block skipping; counts those whose verdict,
// point or collider differ.
int Disagreements(const std::vector<Sight>& sights) {
  int wrong = 0;
  for (const Sight& s : sights) {
    RaycastHit a, b;
    // The switch is shared by all casts, so it is turned back on after each sight and stays on
    // when the function returns.
    detail::SetCastHierarchy(true);
    const bool anyA = Physics::Linecast(s.from, s.to);
    const bool gotA = Physics::Linecast(s.from, s.to, a);
    detail::SetCastHierarchy(false);
    const bool anyB = Physics::Linecast(s.from, s.to);
    const bool gotB = Physics::Linecast(s.from, s.to, b);
    detail::SetCastHierarchy(true);
    // The two Linecast forms are also checked against each other. Hit details are compared
    // exactly, and only when there is a hit.
    if (anyA != anyB || gotA != gotB || anyA != gotA ||
        (gotA && (a.point != b.point || a.distance != b.distance || a.collider != b.collider))) {
      ++wrong;
    }
  }
  return wrong;
}

struct SightSet {
  std::vector<Sight> sights;
  int disagreements;
};

const SightSet& RandomSights() {
  static const SightSet set = [] {
    // 4096 sights of 1 to 100 km, each with a viewer of its own anywhere in the world.
    std::vector<Sight> s = MakeSights(4096, 1, 100, 42, 1, false);
    const int wrong = Disagreements(s);
    return SightSet{std::move(s), wrong};
  }();
  return set;
}

const SightSet& FrameSights() {
  static const SightSet set = [] {
    // 64 viewers on the centre tile with 50 sights each. Equal limits make every sight 100 km
    // long.
    std::vector<Sight> s = MakeSights(50 * 64, 100, 100, 7, 50, true);
    const int wrong = Disagreements(s);
    return SightSet{std::move(s), wrong};
  }();
  return set;
}

void Report(benchmark::State& state, const SightSet& set, std::int64_t casts, std::int64_t cells,
            std::int64_t blocked) {
  using benchmark::Counter;
  // At least 1, so that the averages below never divide by zero.
  const double n = static_cast<double>(std::max<std::int64_t>(casts, 1));
  // An inverted rate reports time per cast instead of casts per second; per_cell does the same for
  // cells.
  state.counters["per_cast"] = Counter(static_cast<double>(casts), Counter::kIsRate | Counter::kInvert);
  state.counters["per_cell"] = Counter(static_cast<double>(cells), Counter::kIsRate | Counter::kInvert);
  state.counters["cells_per_cast"] = static_cast<double>(cells) / n;
  state.counters["blocked"] = static_cast<double>(blocked) / n;
  state.counters["disagreements"] = set.disagreements;
  if (set.disagreements != 0) state.SkipWithError("the plain cell walk and the block walk disagree");
}

// One line of sight of 1 to 100 km per iteration.
void BM_LineOfSight(benchmark::State& state) {
  const bool hierarchy = state.range(0) != 0;
  // Fetch the set before choosing the mode: building it on first use runs Disagreements, which
  // leaves the hierarchy switched on and would undo a choice of off.
  const SightSet& set = RandomSights();
  const std::vector<Sight>& sights = set.sights;
  detail::SetCastHierarchy(hierarchy);
  std::size_t next = 0;
  std::int64_t casts = 0, cells = 0, blocked = 0;
  for (auto _ : state) {
    const Sight& s = sights[next];
    const bool hit = Physics::Linecast(s.from, s.to);
    benchmark::DoNotOptimize(hit);
    blocked += hit;
    // The cell counts were worked out with the set, so the timed loop only adds them up.
    cells += s.cells;
    ++casts;
    next = (next + 1) % sights.size();
  }
  // Restores the default for whatever runs next in this process.
  detail::SetCastHierarchy(true);
  Report(state, set, casts, cells, blocked);
}
BENCHMARK(BM_LineOfSight)->ArgName("blocks")->Arg(1)->Arg(0);

// A frame's casts: 50 lines of sight of 100 km from one viewer.
void BM_FrameOf50Casts(benchmark::State& state) {
  const bool hierarchy = state.range(0) != 0;
  const SightSet& set = FrameSights();
  const std::vector<Sight>& sights = set.sights;
  detail::SetCastHierarchy(hierarchy);
  std::size_t frame = 0;
  std::int64_t casts = 0, cells = 0, blocked = 0;
  const std::size_t frames = sights.size() / 50;
  for (auto _ : state) {
    // Frame 2 covers sights 100 to 149, which is one viewer's whole group.
    for (std::size_t i = frame * 50; i < frame * 50 + 50; ++i) {
      const bool hit = Physics::Linecast(sights[i].from, sights[i].to);
      benchmark::DoNotOptimize(hit);
      blocked += hit;
      cells += sights[i].cells;
    }
    casts += 50;
    frame = (frame + 1) % frames;
  }
  detail::SetCastHierarchy(true);
  Report(state, set, casts, cells, blocked);
}
BENCHMARK(BM_FrameOf50Casts)->ArgName("blocks")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orolume::platform
