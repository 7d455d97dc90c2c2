// The visibility search over the default world with every tile loaded and
// the whole catalogue activated: whole passes from a summit, a valley and the
// coast at the default range of 100 km, and single steps at the full budget;
// and whole passes over a made-up catalogue of 1,000 to 16,000 peaks in range
// of the summit, to see how the pass grows with the peaks it looks at.
//
// A pass is driven through the search itself: forgetting the range it last
// ran with starts one from the same viewpoint, and GetVisiblePeak is called
// until the search index is back at 0. The labels stay as they are from pass
// to pass, so that is the steady cost of a viewer standing still. The same
// segments are also timed through Physics::Linecast alone, which is the cast
// time of a pass.
#include <benchmark/benchmark.h>

#include "platform/services/ar.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/device/Device.h"
#include "platform/ui/ui.h"
#include "platform/world/physics.h"
#include "platform/world/terrain.h"
#include "scenes/PeakPointTree.h"
#include "scenes/Scenes.h"
#include "view/geo/LoadingTerrain.h"
#include "view/geo/Map.h"
#include "view/peaks/Peak.h"

namespace orolume {
namespace {

using namespace platform;

struct Place {
  const char* name;
  double lat, lon;
};

// The summit of the default position; a valley floor 1,300 m high among
// ridges of 3,700 m; a beach 9 m above the east coast's sea.
constexpr Place kViewpoints[] = {
    {"summit", 23.47009, 120.95732},
    {"valley", 24.33602, 121.24952},
    {"coast", 23.59842, 121.55381},
};
// The middle of tiles 5 and 14, whose neighbourhoods cover all 18 cells.
constexpr Place kLoadAt[] = {
    {"south", 22.85963, 121.01286},
    {"north", 25.07875, 121.01309},
};
constexpr int kCells = 18;
constexpr float kEyeRise = 2;
constexpr int kMaxFrames = 5000;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "peak_bench: %s\n", what);
  std::abort();
}

struct Sight {
  Vector3 from, to;
};

class World {
 public:
  // Built on first use and never torn down: taking the engine down at exit
  // serves no measurement.
  static World& Get() {
    static World* world = new World;
    return *world;
  }

  // The tiles take part in casts only while one of these benchmarks runs, so
  // that casts of other suites in the same process never meet them.
  class InPlay {
   public:
    InPlay() { Get().SetTilesActive(true); }
    ~InPlay() { Get().SetTilesActive(false); }
    InPlay(const InPlay&) = delete;
    InPlay& operator=(const InPlay&) = delete;
  };

  Peak& peak() { return *peak_; }

  // A search of its own over `count` made-up peaks scattered evenly over the
  // disc of the default range around the summit, each standing on the
  // ground, with label widgets under a canvas that is never drawn. It runs
  // only when called: its object stays inactive, so no frame steps it.
  Peak& Crowd(int count) {
    std::unique_ptr<Peak*>& slot = crowds_[count];
    if (slot) return **slot;
    MoveTo(kViewpoints[0]);
    if (!labelCanvas_) {
      GameObject* canvas = GameObject::CreateUI("Crowd Canvas");
      canvas->AddComponent<Canvas>();
      canvas->SetActive(false);
      labelTemplate_ = scenes::BuildPeakPointTree(canvas);
      labelCanvas_ = canvas;
    }
    GameObject* holder = GameObject::Create("Crowd");
    holder->SetActive(false);
    Peak* crowd = holder->AddComponent<Peak>();
    crowd->viewCamera = peak_->viewCamera.get();
    crowd->peakPoint = labelTemplate_.get();
    crowd->canvas = labelCanvas_.get();
    crowd->data.clear();
    const Vector3 c = peak_->lastViewCameraPosition;
    const float range = peak_->maxViewDistance;
    std::mt19937 random(static_cast<unsigned>(count));
    std::uniform_real_distribution<float> unit(0, 1);
    constexpr float kGroundProbe = 4000;
    while (static_cast<int>(crowd->data.size()) < count) {
      const float radius = range * std::sqrt(unit(random));
      const float angle = 2 * Mathf::kPI * unit(random);
      const Vector3 top{c.x + radius * std::sin(angle), kGroundProbe, c.z + radius * std::cos(angle)};
      RaycastHit hit;
      if (!Physics::Raycast(top, Vector3::down(), hit, kGroundProbe * 2, Peak::kLayerMask)) continue;
      Peak::PeakData entry;
      entry.name = "峰" + std::to_string(crowd->data.size());
      entry.location = hit.point;
      crowd->data.push_back(entry);
      Peak::PeakSite site;
      site.position = entry.location;
      crowd->availablePeak.emplace(static_cast<int>(crowd->data.size()) - 1, site);
    }
    crowd->loadPeakIndex = 1;
    do {
      crowd->GetVisiblePeak();
    } while (crowd->searchIndex != 0);
    slot = std::make_unique<Peak*>(crowd);
    return *crowd;
  }

  // Puts the viewer at a viewpoint and waits until the rig has arrived and a
  // whole pass has run from there. Returns the pass's segments, in id order.
  std::vector<Sight> MoveTo(const Place& at) {
    map_->UpdateLocation(at.lon, at.lat, 0);
    for (int frame = 0; frame < kMaxFrames; ++frame) {
      engine_.Frame();
      const Vector3 p = peak_->viewCamera->transform()->position();
      if (!LoadingTerrain::open && Vector3::Distance(p, map_->location) < 0.01f && peak_->searchIndex == 0) {
        // The last pass may have started a little short of the end of the
        // rig's move; one more runs from where it came to rest.
        peak_->lastMaxViewDistance = -1;
        do {
          peak_->GetVisiblePeak();
        } while (peak_->searchIndex != 0);
        engine_.Frame();
        return Sights();
      }
    }
    Fail("the viewer never settled at a viewpoint");
  }

 private:
  World() {
    scenes::RegisterAll();
    // The start-up screen waits for the AR service; the benchmark places the viewer itself.
    device_.ar.state = platform::kArCheckingAvailability;
    engine_.Boot("Map");
    map_ = FindObjectOfType<Map>();
    peak_ = FindObjectOfType<Peak>();
    if (!map_ || !peak_) Fail("the main scene has no terrain world");
    const Place first = kLoadAt[0];
    map_->InitLocation(first.lon, first.lat, [this, first] { map_->UpdateLocation(first.lon, first.lat, 0); },
                       [](float) {});
    for (const Place& at : kLoadAt) {
      if (&at != &kLoadAt[0]) map_->UpdateLocation(at.lon, at.lat, 0);
      engine_.Frame();
      for (int frame = 0; LoadingTerrain::open; ++frame) {
        if (frame == kMaxFrames) Fail("the tiles never finished loading");
        engine_.Frame();
      }
    }
    if (peak_->loadPeakIndex != kCells || peak_->availablePeak.size() != peak_->data.size()) {
      Fail("not every cell arrived, or not every peak was activated");
    }
    for (const Ref<Terrain>& t : Map::usedTerrain) {
      if (t) tiles_.emplace_back(t->gameObject());
    }
    SetTilesActive(false);
  }

  void SetTilesActive(bool active) {
    for (const Ref<GameObject>& tile : tiles_) {
      if (tile) tile->SetActive(active);
    }
  }

  // The segments the search casts from where its last pass started.
  std::vector<Sight> Sights() const {
    const Vector3 c = peak_->lastViewCameraPosition;
    const float range = peak_->maxViewDistance;
    std::vector<Sight> sights;
    for (const auto& [id, site] : peak_->availablePeak) {
      const Vector3 r = site.position;
      const float dx = r.x - c.x, dz = r.z - c.z;
      const float d2 = dx * dx + dz * dz;
      if (d2 > range * range) continue;
      const float lift = Peak::Lift(id, std::sqrt(d2), r.y - c.y);
      sights.push_back({{c.x, c.y + kEyeRise, c.z}, {r.x, r.y + lift, r.z}});
    }
    return sights;
  }

  device::Device device_;
  Engine engine_{device_};
  Map* map_ = nullptr;
  Peak* peak_ = nullptr;
  std::vector<Ref<GameObject>> tiles_;
  std::map<int, std::unique_ptr<Peak*>> crowds_;
  Ref<GameObject> labelCanvas_;
  Ref<GameObject> labelTemplate_;
};

// One whole pass through the search; a function of its own, so that an
// instruction count can be taken of passes alone
// (valgrind --tool=callgrind --toggle-collect='*RunPass*').
[[gnu::noinline]] int RunPass(Peak& peak) {
  int steps = 0;
  peak.lastMaxViewDistance = -1;
  do {
    peak.GetVisiblePeak();
    ++steps;
  } while (peak.searchIndex != 0);
  return steps;
}

// The casts of a pass alone, likewise.
[[gnu::noinline]] int CastAll(const std::vector<Sight>& sights) {
  int blocked = 0;
  for (const Sight& s : sights) blocked += Physics::Linecast(s.from, s.to, Peak::kLayerMask);
  return blocked;
}

void PerCast(benchmark::State& state, std::size_t castsPerIteration) {
  using benchmark::Counter;
  state.counters["casts"] = static_cast<double>(castsPerIteration);
  state.counters["per_cast"] = Counter(static_cast<double>(castsPerIteration) * static_cast<double>(state.iterations()),
                                       Counter::kIsRate | Counter::kInvert);
}

// A whole pass through the search, bookkeeping included.
void BM_PeakPass(benchmark::State& state) {
  const Place& at = kViewpoints[state.range(0)];
  World::InPlay inPlay;
  World& world = World::Get();
  const std::vector<Sight> sights = world.MoveTo(at);
  Peak& peak = world.peak();
  int steps = 0;
  for (auto _ : state) steps += RunPass(peak);
  state.SetLabel(at.name);
  PerCast(state, sights.size());
  state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
  state.counters["in_sight"] = static_cast<double>(peak.visiblePeak.size());
}
BENCHMARK(BM_PeakPass)->ArgName("viewpoint")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The casts of a whole pass, nothing else.
void BM_PeakPassCasts(benchmark::State& state) {
  const Place& at = kViewpoints[state.range(0)];
  World::InPlay inPlay;
  const std::vector<Sight> sights = World::Get().MoveTo(at);
  int blocked = 0;
  for (auto _ : state) {
    blocked = CastAll(sights);
    benchmark::DoNotOptimize(blocked);
  }
  state.SetLabel(at.name);
  PerCast(state, sights.size());
  state.counters["blocked"] = blocked;
}
BENCHMARK(BM_PeakPassCasts)->ArgName("viewpoint")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// One frame's step of the search with all 50 casts of its budget to make:
// a pass's last, shorter step runs untimed.
void BM_PeakVisibilityStep(benchmark::State& state) {
  const Place& at = kViewpoints[state.range(0)];
  World::InPlay inPlay;
  World& world = World::Get();
  world.MoveTo(at);
  Peak& peak = world.peak();
  // Casts left in the pass from each id on.
  std::vector<int> castsFrom(peak.data.size() + 1, 0);
  {
    const Vector3 c = peak.lastViewCameraPosition;
    const float range = peak.maxViewDistance;
    for (int id = static_cast<int>(peak.data.size()) - 1; id >= 0; --id) {
      const Vector3 r = peak.data[static_cast<std::size_t>(id)].location;
      const float dx = r.x - c.x, dz = r.z - c.z;
      const bool cast = peak.availablePeak.count(id) && dx * dx + dz * dz <= range * range;
      castsFrom[static_cast<std::size_t>(id)] = castsFrom[static_cast<std::size_t>(id) + 1] + (cast ? 1 : 0);
    }
  }
  for (auto _ : state) {
    if (castsFrom[static_cast<std::size_t>(peak.searchIndex)] < Peak::kCastsPerFrame) {
      state.PauseTiming();
      while (peak.searchIndex != 0) peak.GetVisiblePeak();
      state.ResumeTiming();
    }
    if (peak.searchIndex == 0) peak.lastMaxViewDistance = -1;
    peak.GetVisiblePeak();
  }
  state.SetLabel(at.name);
  PerCast(state, Peak::kCastsPerFrame);
}
BENCHMARK(BM_PeakVisibilityStep)->ArgName("viewpoint")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A whole pass over a crowd of peaks all in range of the summit, labels
// kept from pass to pass as for a viewer standing still.
void BM_PeakPassInRange(benchmark::State& state) {
  World::InPlay inPlay;
  Peak& crowd = World::Get().Crowd(static_cast<int>(state.range(0)));
  for (auto _ : state) RunPass(crowd);
  PerCast(state, crowd.data.size());
  state.counters["in_sight"] = static_cast<double>(crowd.visiblePeak.size());
}
BENCHMARK(BM_PeakPassInRange)->ArgName("peaks")->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orolume
