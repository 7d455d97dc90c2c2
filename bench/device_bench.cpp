// The simulated phone's timeline: a long scenario scheduled, then run frame
// by frame at 60 per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "platform/device/Device.h"

namespace orolume::platform::device {
namespace {

constexpr int kFramesPerSecond = 60;

// Events spread over a minute in a shuffled order, many of them sharing a
// frame, as a long scenario file gives them.
void BM_TimelineScheduleAndRun(benchmark::State& state) {
  const int events = static_cast<int>(state.range(0));
  constexpr double kSpanSeconds = 60;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> frame(0, static_cast<int>(kSpanSeconds) * kFramesPerSecond);
  std::int64_t ran = 0;
  for (auto _ : state) {
    Device device;
    for (int i = 0; i < events; ++i) {
      device.At(static_cast<double>(frame(random)) / kFramesPerSecond, [&ran](Device&) { ++ran; });
    }
    for (int f = 0; f <= static_cast<int>(kSpanSeconds) * kFramesPerSecond; ++f) {
      device.RunDueEvents(static_cast<double>(f) / kFramesPerSecond);
    }
  }
  benchmark::DoNotOptimize(ran);
  state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_TimelineScheduleAndRun)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Drags of 15 steps each, the way the runner schedules a scenario's drags.
void BM_TimelineDrags(benchmark::State& state) {
  const int drags = static_cast<int>(state.range(0));
  constexpr int kSteps = 15;
  for (auto _ : state) {
    Device device;
    for (int i = 0; i < drags; ++i) device.Drag(i * 0.01, 0, {100, 100}, {500, 100}, 0.25, kSteps);
    for (double t = 0; t <= drags * 0.01 + 1; t += 1.0 / kFramesPerSecond) device.RunDueEvents(t);
    benchmark::DoNotOptimize(device.TakeTouchEvents());
  }
  state.SetItemsProcessed(state.iterations() * drags * (kSteps + 2));
}
BENCHMARK(BM_TimelineDrags)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orolume::platform::device
