// One full frame over the default world at the phone's 1080 × 2340: the
// camera image, the terrain camera's depth and normals and a pass-through
// image pass.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/ar.h"
#include "platform/device/Device.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/render.h"
#include "scenes/Scenes.h"
#include "view/geo/LoadingTerrain.h"
#include "view/geo/Map.h"
#include "view/peaks/Peak.h"

namespace orolume {
namespace {

using namespace platform;

constexpr double kLat = 23.47009;
constexpr double kLon = 120.95732;

void BM_RenderFrame(benchmark::State& state) {
  device::Device device;
  device.screen.width = 1080;
  device.screen.height = 2340;
  // The start-up screen waits for the AR service, so the bench places the viewer itself.
  device.ar.state = kArCheckingAvailability;
  Engine engine{device};
  scenes::RegisterAll();
  engine.Boot("Map");
  Map* map = FindObjectOfType<Map>();
  Peak* peak = FindObjectOfType<Peak>();
  if (!map || !peak) {
    state.SkipWithError("the map scene did not come up");
    return;
  }
  map->InitLocation(kLon, kLat, [map] { map->UpdateLocation(kLon, kLat, 0); }, [](float) {});
  for (int frame = 0; frame < 2000 && !(LoadingTerrain::finish && !LoadingTerrain::open); ++frame) engine.Frame();
  if (!LoadingTerrain::finish) {
    state.SkipWithError("the tiles never finished loading");
    return;
  }
  GameObject* eye = peak->viewCamera->gameObject();
  eye->AddComponent<CameraImageSource>();
  Material passThrough;
  passThrough.pass = [](const ImagePassInput& in, Texture2D& out) { out.pixels() = in.source.pixels(); };
  eye->AddComponent<ImageEffect>()->material = &passThrough;

  for (auto _ : state) {
    Renderer::Render();
    benchmark::DoNotOptimize(Renderer::ReadScreen().pixels().data());
  }
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orolume
