// One before-render label layout with 300 labelled peaks on screen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "scenes/PeakPointTree.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PeakPoint.h"

namespace orolume {
namespace {

using namespace platform;

// All setup, including the first two layouts, happens before the timed loop, so an iteration
// measures UpdateUI alone with the labels already built.
void BM_LabelLayout300(benchmark::State& state) {
  device::Device device;
  device.screen = {1080, 2340, 420, Rect{0, 0, 1080, 2340}};
  Engine engine(device);
  UI::CalculatScale();
  UI::width = 1080;
  UI::height = 2340;
  GameObject* canvas = GameObject::CreateUI("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* labels = GameObject::CreateUI("Labels", canvas);
  GameObject* templ = scenes::BuildPeakPointTree(canvas);
  templ->SetActive(false);
  Camera* camera = GameObject::Create("View Camera")->AddComponent<Camera>();
  Peak* peak = GameObject::Create("Map")->AddComponent<Peak>();
  peak->viewCamera = camera;
  peak->peakPoint = templ;
  peak->canvas = labels;
  peak->data.clear();

  // The fixed seed keeps the scatter of peaks the same from run to run, so timings can be
  // compared.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(-0.9f, 0.9f), up(-0.2f, 0.6f), depth(2000, 90000);
  // Half the view's height at distance 1. Multiplied by d and a fraction it gives an offset that
  // stays on screen at any depth: up = 0.6 lies 60% of the way from the centre to the top edge,
  // near or far.
  const float t = std::tan(camera->fieldOfView * 0.5f * Mathf::kDeg2Rad);
  const float aspect = 1080.0f / 2340.0f;
  const char* names[] = {"雲嶺山", "北霞尖", "玉山南峰", "大霸", "雪山北稜角"};
  for (int id = 0; id < 300; ++id) {
    const float d = depth(random);
    Peak::PeakData entry;
    entry.name = names[id % 5];
    entry.ele = 3000;
    entry.location = {across(random) * d * t * aspect, up(random) * d * t, d};
    // The id must equal the entry's index in data, and the site is stored under that same id
    // before ShowOrHidePeak is called with it.
    peak->data.push_back(entry);
    Peak::PeakSite site;
    site.position = entry.location;
    peak->availablePeak.emplace(id, site);
    peak->ShowOrHidePeak(id, true);
  }
  // Two layouts and the UI layer's sizing in between, as two frames would do.
  peak->UpdateUI();
  engine.Frame();
  peak->UpdateUI();
  for (auto _ : state) {
    peak->UpdateUI();
    benchmark::ClobberMemory();
  }
  int shown = 0;
  // Counts the visible peaks whose label object is still active after the layout, which can be
  // fewer than visiblePeak holds.
  for (int id : peak->visiblePeak) shown += peak->availablePeak.at(id).point->gameObject()->activeSelf();
  state.counters["on_screen"] = shown;
}
BENCHMARK(BM_LabelLayout300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orolume
