// The visibility search over the default world, held against a brute-force
// line of sight that samples the loaded terrain along the same segments.
#include <gtest/gtest.h>

#include "platform/services/ar.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/device/Device.h"
#include "platform/world/terrain.h"
#include "scenes/Scenes.h"
#include "view/geo/LoadingTerrain.h"
#include "view/geo/Map.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PresentPeak.h"

namespace orolume {
namespace {

using namespace platform;

constexpr double kHomeLat = 23.47009;
constexpr double kHomeLon = 120.95732;

// The search's eye height above the viewpoint.
constexpr float kEyeRise = 2;
// Metres between samples along a sight line, measured horizontally.
constexpr double kStep = 5;
// Stretches between samples that may come within this of the ground are
// sampled again, finely enough to pin the clearance down to kPrecision.
constexpr double kNear = 1;
constexpr double kPrecision = 0.05;
// A sight line whose lowest clearance lies within this of the ground is a
// graze: either verdict is accepted there.
constexpr double kGraze = 0.5;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The triangulated surfaces of the loaded tiles, placed where their objects
// stand; cells without a loaded tile have no ground.
class Ground {
 public:
  explicit Ground(const std::vector<Ref<Terrain>>& terrains) {
    for (const Ref<Terrain>& ref : terrains) {
      const Terrain* t = ref.get();
      if (!t || !t->terrainData) continue;
      tiles_.push_back(Tile(*t));
      const std::vector<float>& slopes = tiles_.back().slopes;
      steepest_ = std::max(steepest_, double{*std::max_element(slopes.begin(), slopes.end())});
    }
  }

  std::size_t tiles() const { return tiles_.size(); }
  // No loaded surface rises faster than this anywhere, metres per metre.
  double steepest() const { return steepest_; }

  // The highest surface under (x, z); -infinity off every loaded tile. A
  // point on a shared edge belongs to both tiles.
  double Height(double x, double z) const {
    if (last_ < tiles_.size() && tiles_[last_].Inside(x, z)) return tiles_[last_].Sample(x, z);
    double h = -kInf;
    for (std::size_t k = 0; k < tiles_.size(); ++k) {
      if (!tiles_[k].Covers(x, z)) continue;
      h = std::max(h, tiles_[k].Sample(x, z));
      last_ = k;
    }
    return h;
  }

  // No loaded surface rises faster than this within the box spanned by the
  // two points.
  double Slope(double xa, double za, double xb, double zb) const {
    const double x0 = std::min(xa, xb), x1 = std::max(xa, xb), z0 = std::min(za, zb), z1 = std::max(za, zb);
    double s = 0;
    for (const Tile& t : tiles_) {
      if (x1 < t.x0 || x0 > t.x1 || z1 < t.z0 || z0 > t.z1) continue;
      const int c0 = t.Block(x0 - t.x0), c1 = t.Block(x1 - t.x0);
      const int r0 = t.Block(z0 - t.z0), r1 = t.Block(z1 - t.z0);
      for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) s = std::max(s, double{t.slopes[static_cast<std::size_t>(r) * t.blocks + c]});
      }
    }
    return s;
  }

 private:
  static constexpr int kBlockCells = 16;

  struct Tile {
    const TerrainData* data;
    double x0, y0, z0, x1, z1;
    double blockSide;
    int blocks;
    std::vector<float> slopes;  // the steepest triangle of each block of cells, metres per metre

    explicit Tile(const Terrain& t) : data(t.terrainData.get()) {
      const TerrainData& d = *data;
      const Vector3 o = t.transform()->position();
      x0 = o.x;
      y0 = o.y;
      z0 = o.z;
      x1 = x0 + d.size;
      z1 = z0 + d.size;
      blockSide = d.spacing() * kBlockCells;
      blocks = (d.cells() + kBlockCells - 1) / kBlockCells;
      slopes.assign(static_cast<std::size_t>(blocks) * blocks, 0);
      const int n = d.resolution;
      const float* h = d.heights.data();
      for (int r = 0; r + 1 < n; ++r) {
        float* row = slopes.data() + static_cast<std::size_t>(r / kBlockCells) * blocks;
        for (int c = 0; c + 1 < n; ++c) {
          const float* v = h + static_cast<std::size_t>(r) * n + c;
          // The gradient on each of the cell's two triangles, squared, in
          // height per cell.
          const float a = v[1] - v[0], b = v[n + 1] - v[1], e = v[n + 1] - v[n], f = v[n] - v[0];
          const float se = a * a + b * b, nw = e * e + f * f;
          float& s = row[c / kBlockCells];
          if (se > s) s = se;
          if (nw > s) s = nw;
        }
      }
      // Rounding must not turn the bound into less than one.
      for (float& s : slopes) {
        s = std::nextafter(static_cast<float>(std::sqrt(double{s}) / d.spacing() * (1 + 1e-6)),
                           std::numeric_limits<float>::infinity());
      }
    }

    bool Covers(double x, double z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
    bool Inside(double x, double z) const { return x > x0 && x < x1 && z > z0 && z < z1; }
    // In double, as the casts see the surface: rounding a sample's place to
    // single precision would move it by millimetres, decimetres up a cliff.
    double Sample(double x, double z) const { return y0 + data->SurfaceHeight(x - x0, z - z0); }
    int Block(double offset) const { return std::clamp(static_cast<int>(std::floor(offset / blockSide)), 0, blocks - 1); }
  };

  std::vector<Tile> tiles_;
  double steepest_ = 0;
  mutable std::size_t last_ = 0;
};

// The lowest height of the segment above the ground (negative below it),
// exact to within kPrecision wherever it is below kNear. A line that sinks
// more than kNear under the ground is blocked beyond doubt, and its figure
// is left as sampled; unless `whole`, the walk ends there.
double LowestClearance(const Ground& ground, Vector3 from, Vector3 to, bool whole = false) {
  const double dx = double{to.x} - from.x, dy = double{to.y} - from.y, dz = double{to.z} - from.z;
  const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(dx, dz) / kStep)));
  const double run = std::hypot(dx, dz) / steps, rise = std::abs(dy) / steps;
  auto x = [&](double t) { return from.x + t * dx; };
  auto z = [&](double t) { return from.z + t * dz; };
  auto at = [&](double t) { return from.y + t * dy - ground.Height(x(t), z(t)); };
  // The clearance inside a step cannot dip below this, with the clearance
  // changing by at most `change` along it; where ground starts or ends
  // inside the step, only the end with ground bounds it.
  auto bound = [](double before, double after, double change) {
    if (std::isfinite(before) && std::isfinite(after)) return (before + after - change) / 2;
    if (std::isfinite(before) || std::isfinite(after)) return std::min(before, after) - change;
    return -kInf;
  };

  struct Near {
    int step;
    double change;
  };
  std::vector<Near> near;
  double before = at(0);
  double lowest = before;
  for (int i = 1; i <= steps; ++i) {
    const double after = at(static_cast<double>(i) / steps);
    lowest = std::min(lowest, after);
    if (lowest < -kNear && !whole) return lowest;
    if (lowest >= -kNear && bound(before, after, rise + ground.steepest() * run) < kNear) {
      const double ta = static_cast<double>(i - 1) / steps, tb = static_cast<double>(i) / steps;
      const double change = rise + ground.Slope(x(ta), z(ta), x(tb), z(tb)) * run;
      if (bound(before, after, change) < kNear) near.push_back({i - 1, change});
    }
    before = after;
  }
  if (lowest < -kNear) return lowest;
  for (const Near& n : near) {
    const int fine = std::max(1, static_cast<int>(std::ceil(n.change / (2 * kPrecision))));
    for (int j = 1; j < fine; ++j) lowest = std::min(lowest, at((n.step + static_cast<double>(j) / fine) / steps));
  }
  return lowest;
}

struct Viewpoint {
  const char* name;
  double lat, lon;
  bool onPeak;  // whether the viewer stands on the catalogue peak there
};

// The summit of the default position; a valley floor 1,300 m high with
// ridges of 3,700 m within 5 km; a beach 9 m above the east coast's sea.
const Viewpoint kViewpoints[] = {
    {"Summit", kHomeLat, kHomeLon, true},
    {"Valley", 24.33602, 121.24952, false},
    {"Coast", 23.59842, 121.55381, false},
};

void PrintTo(const Viewpoint& v, std::ostream* os) { *os << v.name; }

class PeakReference : public ::testing::TestWithParam<Viewpoint> {
 protected:
  // Degrees of latitude, some 2 km, to a place in the same cell.
  static constexpr double kAway = 0.02;

  // Boots the app at the viewpoint and lets the 3 × 3 tiles load, then steps
  // away and back, so that the pass compared starts from verdicts made
  // elsewhere and has to put every one of them right.
  void SetUp() override {
    const Viewpoint& v = GetParam();
    // The start-up screen waits for the AR service, so the test places the viewer itself.
    device.ar.state = platform::kArCheckingAvailability;
    scenes::RegisterAll();
    engine.Boot("Map");
    map = FindObjectOfType<Map>();
    peak = FindObjectOfType<Peak>();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(peak, nullptr);
    ASSERT_GT(peak->data.size(), 1635u) << "the catalogue did not load";
    map->InitLocation(v.lon, v.lat, [this, v] { map->UpdateLocation(v.lon, v.lat, 0); }, [](float) {});
    ASSERT_TRUE(Settle()) << "the tiles never finished loading";
    map->UpdateLocation(v.lon, v.lat + kAway, 0);
    ASSERT_TRUE(Settle()) << "the viewer never settled away from the viewpoint";
    labelledAway = peak->visiblePeak;
    map->UpdateLocation(v.lon, v.lat, 0);
    ASSERT_TRUE(Settle()) << "the viewer never settled back at the viewpoint";
    ASSERT_EQ(peak->loadPeakIndex, 9) << "stepping away loaded more cells";
  }

  // Runs frames until the neighbourhood is in, the rig stands where the map
  // put it and a whole pass has run from within a metre of there, which is as
  // close as a pass needs to start.
  bool Settle() {
    for (int frame = 0; frame < 2000; ++frame) {
      engine.Frame();
      const Vector3 p = peak->viewCamera->transform()->position();
      if (LoadingTerrain::finish && !LoadingTerrain::open && peak->loadPeakIndex == 9 && peak->searchIndex == 0 &&
          peak->lastLoadPeakIndex == peak->loadPeakIndex && Vector3::Distance(p, map->location) < 0.01f &&
          Vector3::Distance(p, peak->lastViewCameraPosition) < 1) {
        return true;
      }
    }
    return false;
  }

  device::Device device;
  Engine engine{device};
  Map* map = nullptr;
  Peak* peak = nullptr;
  std::vector<int> labelledAway;
};

TEST_P(PeakReference, EveryVerdictMatchesABruteForceLineOfSight) {
  const Viewpoint& v = GetParam();
  const Ground ground(Map::usedTerrain);
  ASSERT_GT(ground.tiles(), 0u);

  // Where the last pass started; the brute force needs its eye above the
  // ground, as the target is.
  const Vector3 c = peak->lastViewCameraPosition;
  ASSERT_NEAR(map->location.y, ground.Height(map->location.x, map->location.z), 0.01) << "the viewer stands on the ground";
  ASSERT_GT(c.y + kEyeRise - ground.Height(c.x, c.z), 1);
  EXPECT_NE(peak->visiblePeak, labelledAway) << "stepping away changed no label";
  const float range = peak->maxViewDistance;
  ASSERT_EQ(range, 100000.0f);

  int homeId = -1;
  for (std::size_t id = 0; id < peak->data.size(); ++id) {
    if (peak->data[id].lat == kHomeLat && peak->data[id].lon == kHomeLon) homeId = static_cast<int>(id);
  }
  ASSERT_GE(homeId, 0);
  EXPECT_EQ(PresentPeak::id, v.onPeak ? homeId : -1);

  const std::set<int> labelled(peak->visiblePeak.begin(), peak->visiblePeak.end());
  EXPECT_EQ(labelled.size(), peak->visiblePeak.size()) << "an id is listed twice";
  for (int id : labelled) EXPECT_TRUE(peak->availablePeak.count(id)) << "id " << id << " is not activated";

  int compared = 0, grazes = 0, seen = 0, hidden = 0, beyond = 0;
  std::vector<std::string> disagreements;
  for (const auto& [id, site] : peak->availablePeak) {
    const Vector3 r = site.position;
    const bool inSight = labelled.count(id) > 0;
    // The same single-precision figures the search works from.
    const float dx = r.x - c.x, dz = r.z - c.z;
    const float d2 = dx * dx + dz * dz;
    if (d2 > range * range) {
      ++beyond;
      EXPECT_FALSE(inSight) << "id " << id << " at " << std::sqrt(d2) << " m lies beyond the view distance";
      continue;
    }
    const float d = std::sqrt(d2);
    const float lift = Peak::Lift(id, d, r.y - c.y);
    const Vector3 eye{c.x, c.y + kEyeRise, c.z}, target{r.x, r.y + lift, r.z};
    const double clearance = LowestClearance(ground, eye, target);
    if (id == PresentPeak::id) {
      // Stood on, so in sight, but named by the bar rather than a label.
      EXPECT_GT(clearance, kGraze) << "the present peak " << id;
      EXPECT_FALSE(inSight) << "the present peak " << id << " has a label";
      continue;
    }
    ++compared;
    if (std::abs(clearance) <= kGraze) {
      ++grazes;
      continue;
    }
    const bool clear = clearance > 0;
    (clear ? seen : hidden) += 1;
    if (clear != inSight) {
      std::ostringstream line;
      line << "id " << id << " at " << d << " m: " << (inSight ? "labelled" : "unlabelled") << ", lowest clearance "
           << LowestClearance(ground, eye, target, true) << " m";
      disagreements.push_back(line.str());
    }
  }

  std::cout << v.name << ": " << compared << " peaks compared, " << grazes << " grazes within " << kGraze
            << " m excused (" << seen << " in sight, " << hidden << " hidden), " << beyond
            << " beyond the view distance\n";
  std::ostringstream listed;
  for (std::size_t k = 0; k < disagreements.size() && k < 20; ++k) listed << "\n  " << disagreements[k];
  EXPECT_TRUE(disagreements.empty()) << disagreements.size() << " verdicts differ from the brute force:"
                                     << listed.str();
  // A comparison that only ever saw one verdict would prove little.
  EXPECT_GT(seen, 10);
  EXPECT_GT(hidden, 10);
}

INSTANTIATE_TEST_SUITE_P(DefaultWorld, PeakReference, ::testing::ValuesIn(kViewpoints),
                         [](const ::testing::TestParamInfo<Viewpoint>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orolume
