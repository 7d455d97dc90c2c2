// The visibility search over the default world, held against a brute-force
// line of sight that samples the loaded terrain along the same segments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/terrain.h"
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

// The loaded tiles, each sampled through its own Terrain; cells without a
// loaded tile have no ground.
class Ground {
 public:
  explicit Ground(const std::vector<Ref<Terrain>>& terrains) {
    for (const Ref<Terrain>& ref : terrains) {
      const Terrain* t = ref.get();
      if (!t || !t->terrainData) continue;
      const Vector3 o = t->transform()->position();
      tiles_.push_back({t, o.x, o.z, o.x + double{t->terrainData->size}, o.z + double{t->terrainData->size}});
      slope_ = std::max(slope_, Steepest(*t->terrainData));
    }
  }

  std::size_t tiles() const { return tiles_.size(); }
  // No surface of a loaded tile rises faster than this, metres per metre.
  double slope() const { return slope_; }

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

 private:
  struct Tile {
    const Terrain* terrain;
    double x0, z0, x1, z1;
    bool Covers(double x, double z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
    bool Inside(double x, double z) const { return x > x0 && x < x1 && z > z0 && z < z1; }
    double Sample(double x, double z) const {
      return terrain->SampleHeight({static_cast<float>(x), 0, static_cast<float>(z)});
    }
  };

  // On either triangle of a cell the gradient is made of one east-west and
  // one north-south edge difference, so the largest of each bounds it.
  static double Steepest(const TerrainData& d) {
    const int n = d.resolution;
    const float* h = d.heights.data();
    float across = 0, along = 0;
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) {
        const float v = h[static_cast<std::size_t>(r) * n + c];
        if (c + 1 < n) across = std::max(across, std::abs(h[static_cast<std::size_t>(r) * n + c + 1] - v));
        if (r + 1 < n) along = std::max(along, std::abs(h[static_cast<std::size_t>(r + 1) * n + c] - v));
      }
    }
    return std::hypot(double{across}, double{along}) / d.spacing();
  }

  std::vector<Tile> tiles_;
  double slope_ = 0;
  mutable std::size_t last_ = 0;
};

// The lowest height of the segment above the ground (negative below it).
// Exact to within kPrecision wherever it is below kNear; anything under
// -kNear ends the walk, since such a line is blocked beyond doubt.
double LowestClearance(const Ground& ground, Vector3 from, Vector3 to) {
  const double dx = double{to.x} - from.x, dy = double{to.y} - from.y, dz = double{to.z} - from.z;
  const double run = std::hypot(dx, dz);
  const int steps = std::max(1, static_cast<int>(std::ceil(run / kStep)));
  // Between two points this far apart along the line, the clearance changes
  // by at most this much.
  const double change = (std::abs(dy) + ground.slope() * run) / steps;
  auto at = [&](double t) {
    return from.y + t * dy - ground.Height(from.x + t * dx, from.z + t * dz);
  };

  std::vector<int> nearStretches;
  double before = at(0);
  double lowest = before;
  for (int i = 1; i <= steps; ++i) {
    const double after = at(static_cast<double>(i) / steps);
    lowest = std::min(lowest, after);
    if (lowest < -kNear) return lowest;
    // The clearance inside the stretch cannot dip below this; where ground
    // starts or ends inside it, only the side with ground bounds it.
    double floor = -kInf;
    if (std::isfinite(before) && std::isfinite(after)) {
      floor = (before + after - change) / 2;
    } else if (std::isfinite(before) || std::isfinite(after)) {
      floor = std::min(before, after) - change;
    }
    if (floor < kNear) nearStretches.push_back(i - 1);
    before = after;
  }
  const int fine = std::max(1, static_cast<int>(std::ceil(change / (2 * kPrecision))));
  for (int i : nearStretches) {
    for (int j = 1; j < fine; ++j) lowest = std::min(lowest, at((i + static_cast<double>(j) / fine) / steps));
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

class PeakReference : public ::testing::TestWithParam<Viewpoint> {
 protected:
  // Boots the app at the viewpoint and runs frames until the 3 × 3 tiles are
  // in and a whole pass has run over every activated peak.
  void SetUp() override {
    const Viewpoint& v = GetParam();
    scenes::RegisterAll();
    engine.Boot("Map");
    map = FindObjectOfType<Map>();
    peak = FindObjectOfType<Peak>();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(peak, nullptr);
    ASSERT_GT(peak->data.size(), 1635u) << "the catalogue did not load";
    map->InitLocation(v.lon, v.lat, [this, v] { map->UpdateLocation(v.lon, v.lat, 0); }, [](float) {});
    for (int frame = 0; frame < 2000; ++frame) {
      engine.Frame();
      const bool loaded = LoadingTerrain::finish && !LoadingTerrain::open && peak->loadPeakIndex == 9;
      if (loaded && peak->searchIndex == 0 && peak->lastLoadPeakIndex == peak->loadPeakIndex) return;
    }
    FAIL() << "no whole pass over the loaded tiles within 2,000 frames";
  }

  device::Device device;
  Engine engine{device};
  Map* map = nullptr;
  Peak* peak = nullptr;
};

TEST_P(PeakReference, EveryVerdictMatchesABruteForceLineOfSight) {
  const Viewpoint& v = GetParam();
  const Ground ground(Map::usedTerrain);
  ASSERT_GT(ground.tiles(), 0u);
  // Pinning the clearance down needs a finite slope; the world's steepest
  // faces stay well below vertical.
  ASSERT_LT(ground.slope(), 10.0);

  const Vector3 c = peak->lastViewCameraPosition;
  ASSERT_EQ(c, peak->viewCamera->transform()->position()) << "the pass ran from somewhere else";
  ASSERT_NEAR(c.y, ground.Height(c.x, c.z), 0.01) << "the viewer stands on the ground";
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
    const double clearance =
        LowestClearance(ground, {c.x, c.y + kEyeRise, c.z}, {r.x, r.y + lift, r.z});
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
           << clearance << " m";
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
