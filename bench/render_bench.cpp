// One full frame of the main view at the phone's 1080 × 2340, as the app
// shows it after the start-up road: the camera image of the terrain, the
// terrain camera's depth and normals, the outline pass, the bars and about
// 100 peak labels, seen from the highest summit looking south-south-west.
#include <benchmark/benchmark.h>

#include "platform/services/ar.h"
#include "platform/device/Device.h"
#include "platform/core/engine.h"
#include "platform/services/location.h"
#include "platform/core/object.h"
#include "platform/render/render.h"
#include "scenes/Scenes.h"
#include "startup/Loading.h"
#include "view/control/OutlinesPostprocessed.h"
#include "view/geo/LoadingTerrain.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PeakPoint.h"

namespace orolume {
namespace {

using namespace platform;

constexpr float kLat = 23.2432108528011f;
constexpr float kLon = 121.119224741391f;
constexpr float kHeading = 200;

struct MainView {
  device::Device device;
  Engine engine{Configure(device)};
  Peak* peak = nullptr;
  int labels = 0;

  // The device is set before the engine starts on it, as on the phone.
  static device::Device& Configure(device::Device& device) {
    device.screen.width = 1080;
    device.screen.height = 2340;
    device.screen.dpi = 440;
    device.screen.safeArea = Rect{0, 0, 1080, 2340};
    device.location.SetFix(kLat, kLon, 0, 5, 8);
    device.location.StartSequence({{LocationServiceStatus::Initializing, 0.5}, {LocationServiceStatus::Running, 0}});
    device.ar.cameraRotation = Quaternion::Euler(0, kHeading, 0);
    device.ar.state = kArCheckingAvailability;
    device.At(0.3, [](device::Device& d) { d.ar.state = kArReady; });
    scenes::RegisterAll();
    return device;
  }

  MainView() {
    engine.Boot("Map");
    for (int frame = 0; frame < 240; ++frame) engine.Frame();
    peak = FindObjectOfType<Peak>();
    if (!peak) return;
    for (int id : peak->visiblePeak) {
      const auto it = peak->availablePeak.find(id);
      if (it != peak->availablePeak.end() && it->second.point && it->second.point->gameObject()->activeSelf()) ++labels;
    }
  }

  std::string Problem() const {
    if (!peak) return "the map scene did not come up";
    if (Loading::open || !LoadingTerrain::finish) return "the start-up road did not reach the main view";
    if (labels < 90)
      return "only " + std::to_string(labels) + " labels on screen";
    return "";
  }
};

// The app's statics live for the whole process, as on the phone, so the
// start-up road runs once and every run of the benchmarks shares its view.
MainView& Shared() {
  static MainView* view = new MainView();
  return *view;
}

void BM_RenderFrame(benchmark::State& state) {
  MainView& view = Shared();
  if (const std::string problem = view.Problem(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  for (auto _ : state) {
    Renderer::Render();
    benchmark::DoNotOptimize(Renderer::ReadScreen().pixels().data());
  }
  state.counters["labels"] = view.labels;
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// The outline pass alone, over that frame's depth.
void BM_OutlinePass(benchmark::State& state) {
  MainView& view = Shared();
  auto* outlines = FindObjectOfType<OutlinesPostprocessed>();
  if (!outlines || !view.Problem().empty()) {
    state.SkipWithError("no main view");
    return;
  }
  Renderer::Render();
  const Texture2D source = Renderer::ReadScreen();
  Texture2D destination(source.width(), source.height());
  for (auto _ : state) {
    Graphics::Blit(source, destination, outlines->postprocessMaterial.get());
    benchmark::DoNotOptimize(destination.pixels().data());
  }
}
BENCHMARK(BM_OutlinePass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orolume
