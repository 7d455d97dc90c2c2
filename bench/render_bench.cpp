// One full frame of the main view at the phone's 1080 × 2340, as the app
// shows it after the start-up road: the camera image of the terrain, the
// terrain camera's depth and normals, the outline pass, the bars and some 80
// peak labels, seen from the highest summit looking south-south-west; at the
// terrain pixel error of each quality step. And the levels of detail of one
// tile, built as it loads; a frame of that view in which nothing moves; and
// the compass strip's placing of its marks.
//
// With OROLUME_BENCH_IMAGE set to a file name, the frame benchmark writes its
// last frame there as a PNG, so that two builds can be compared pixel for
// pixel.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/SimulatedWorld.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/device/Device.h"
#include "platform/render/image_io.h"
#include "platform/render/render.h"
#include "platform/services/ar.h"
#include "platform/services/location.h"
#include "platform/world/terrain.h"
#include "scenes/Scenes.h"
#include "startup/Loading.h"
#include "tests/support/MainView.h"
#include "view/control/CompassBar.h"
#include "view/control/Controller.h"
#include "view/control/OutlinesPostprocessed.h"
#include "view/geo/LoadingTerrain.h"
#include "view/geo/WorldData.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PeakPoint.h"

namespace orolume {
namespace {

using namespace platform;

constexpr float kLat = 23.2432108528011f;
constexpr float kLon = 121.119224741391f;
constexpr float kHeading = 200;
constexpr int kMountainTile = 5;  // high mountains
constexpr float kTurnDegrees = 0.1f;  // how far the turning phone swings between frames

// The shared phone, on the highest summit; its labels counted once the
// start-up road has run.
struct CountedView : testing::MainView {
  static constexpr int kStartFrames = 240;
  Peak* peak = nullptr;
  int labels = 0;

  static testing::MainPhone Phone() {
    testing::MainPhone phone;
    phone.latitude = kLat;
    phone.longitude = kLon;
    phone.heading = kHeading;
    return phone;
  }

  CountedView() : testing::MainView(Phone()) {
    Boot();
    engine.Frames(kStartFrames);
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
    // The header, banner and rulers' band leave some 80 labels room.
    if (labels < 60)
      return "only " + std::to_string(labels) + " labels on screen";
    return "";
  }
};

// The app's statics live for the whole process, as on the phone, so the
// start-up road runs once and every run of the benchmarks shares its view.
CountedView& Shared() {
  static CountedView* view = new CountedView();
  return *view;
}

// Frames at the pixel error of `state.range(0)`, with the view camera pitched
// by hand `viewPitch` degrees off the phone's camera; with `phoneCamera`, the
// camera image is the simulated world seen from the phone's own pose, a hand's
// height above the app's eye; with `phoneTurning`, a pose a little different
// in every frame.
void RenderFrames(benchmark::State& state, float viewPitch, bool phoneCamera = false, bool phoneTurning = false) {
  CountedView& view = Shared();
  if (phoneCamera) {
    view.device.SetPose({kHeading, 0, 0});
    app::SimulatedWorld::HandTo(view.device);
  }
  auto* controller = FindObjectOfType<Controller>();
  if (const std::string problem = view.Problem(); !problem.empty() || !controller) {
    state.SkipWithError(problem.empty() ? "no view controller" : problem.c_str());
    return;
  }
  const auto pixelError = static_cast<float>(state.range(0));
  for (Terrain* terrain : FindObjectsOfType<Terrain>()) terrain->heightmapPixelError = pixelError;
  // The rig is posed before a frame renders, as the engine's frame does.
  controller->pitch = viewPitch;
  controller->ARUpdate();
  int frame = 0;
  for (auto _ : state) {
    if (phoneTurning) view.device.SetPose({kHeading + static_cast<float>(++frame % 2) * kTurnDegrees, 0, 0});
    Renderer::Render();
    benchmark::DoNotOptimize(Renderer::ReadScreen().pixels().data());
  }
  if (const char* path = std::getenv("OROLUME_BENCH_IMAGE"); path && viewPitch == 0) {
    std::string error;
    if (!WritePng(Renderer::ReadScreen(), path, &error)) state.SkipWithError(error.c_str());
  }
  controller->pitch = 0;
  controller->ARUpdate();
  view.device.world = {};
  state.counters["labels"] = view.labels;
  state.counters["terrainSamples"] = static_cast<double>(Renderer::terrainSamples());
}

// The quality steps' pixel errors, 5 (finest) to 17. The camera image and the
// terrain camera look the same way: one march draws both, the depth from the
// grid itself and the image from the levels of detail where they part.
void BM_RenderFrame(benchmark::State& state) { RenderFrames(state, 0); }
BENCHMARK(BM_RenderFrame)->ArgName("pixelError")->DenseRange(5, 17, 3)->Unit(benchmark::kMillisecond);

// The view dragged 3° down by hand: the camera image is marched on its own.
void BM_RenderFrameViewPitched(benchmark::State& state) { RenderFrames(state, 3); }
BENCHMARK(BM_RenderFrameViewPitched)->ArgName("pixelError")->DenseRange(5, 17, 3)->Unit(benchmark::kMillisecond);

// The phone's camera image of the world, then the terrain camera's depth
// from the app's eye. Held still, the phone's image is drawn once and kept.
void BM_RenderFramePhoneCamera(benchmark::State& state) { RenderFrames(state, 0, true); }
BENCHMARK(BM_RenderFramePhoneCamera)->ArgName("pixelError")->DenseRange(5, 17, 3)->Unit(benchmark::kMillisecond);

// The phone turning: its image is marched afresh every frame, without the
// depth's detail, and the depth marched from the app's eye.
void BM_RenderFramePhoneTurning(benchmark::State& state) { RenderFrames(state, 0, true, true); }
BENCHMARK(BM_RenderFramePhoneTurning)->ArgName("pixelError")->DenseRange(5, 17, 3)->Unit(benchmark::kMillisecond);

// A generated tile of 1,025 × 1,025 heights becomes terrain data: the cast
// acceleration and the levels of detail, with the bytes that they hold.
void BM_TerrainData(benchmark::State& state) {
  TileHeights tile;
  if (const auto error = ReadTile(TilePath(kMountainTile), tile)) {
    state.SkipWithError(error->c_str());
    return;
  }
  std::shared_ptr<const TerrainData> data;
  for (auto _ : state) {
    data = TerrainData::Create(tile.resolution, tile.size, tile.heights);
    benchmark::DoNotOptimize(data.get());
  }
  if (!data) {
    state.SkipWithError("the tile makes no terrain data");
    return;
  }
  state.counters["heightBytes"] = static_cast<double>(data->heights.size() * sizeof(float));
  state.counters["detailBytes"] = static_cast<double>(data->detailBytes());
  state.counters["detailLevels"] = data->detailLevels();
}
BENCHMARK(BM_TerrainData)->Unit(benchmark::kMillisecond);

// The timed steps of the benchmarks below stand in functions of their own, so
// that an instruction count can be taken of them alone
// (valgrind --tool=callgrind --toggle-collect='*LoadTile*', and so on).
[[gnu::noinline]] std::shared_ptr<const TerrainData> LoadTile(bool withLevels) {
  TileHeights tile;
  if (ReadTile(TilePath(kMountainTile), tile)) return nullptr;
  std::shared_ptr<const TerrainData> data = TerrainData::Create(tile.resolution, tile.size, std::move(tile.heights));
  if (data && withLevels) benchmark::DoNotOptimize(data->detailLevels());
  return data;
}
[[gnu::noinline]] void StillFrame(Engine& engine) { engine.Frame(); }
[[gnu::noinline]] void PlaceCompassMarks(CompassBar& compass) { compass.UpdateUI(); }

// One tile's load as the tile scene does it: the file read and its terrain
// data made. Arg 0 ends when line casts can run on it; arg 1 also waits for
// the levels of detail that only the renderer reads.
void BM_TileLoad(benchmark::State& state) {
  const bool withLevels = state.range(0) != 0;
  std::shared_ptr<const TerrainData> data;
  for (auto _ : state) {
    // The tile before goes untimed: letting it go waits for its levels.
    state.PauseTiming();
    data.reset();
    state.ResumeTiming();
    data = LoadTile(withLevels);
    if (!data) {
      state.SkipWithError("the tile does not load");
      return;
    }
  }
}
BENCHMARK(BM_TileLoad)->ArgName("levels")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A frame of the main view in which nothing moves and nothing is read back:
// the phone still, the labels in place, no pass running. A fixed count of
// frames, so that an instruction count divides evenly.
void BM_IdleFrame(benchmark::State& state) {
  CountedView& view = Shared();
  if (const std::string problem = view.Problem(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  for (auto _ : state) StillFrame(view.engine);
  state.counters["labels"] = view.labels;
}
BENCHMARK(BM_IdleFrame)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The compass strip's before-render step: 361 marks and 16 names projected
// and placed along the strip.
void BM_CompassStripFrame(benchmark::State& state) {
  CountedView& view = Shared();
  auto* compass = FindObjectOfType<CompassBar>();
  if (!compass || !view.Problem().empty()) {
    state.SkipWithError("no compass strip in the main view");
    return;
  }
  for (auto _ : state) PlaceCompassMarks(*compass);
  state.counters["heading"] = compass->heading;
}
BENCHMARK(BM_CompassStripFrame)->Unit(benchmark::kMicrosecond);

// The outline pass alone, over that frame's depth.
void BM_OutlinePass(benchmark::State& state) {
  CountedView& view = Shared();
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
