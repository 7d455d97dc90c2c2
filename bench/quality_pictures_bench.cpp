// The settings panel's first opening draws the five quality pictures: the
// tile under the default position read from the world folder, then one
// picture per quality step.
#include <benchmark/benchmark.h>

#include "platform/ui/ui.h"
#include "scenes/QualityPictures.h"

namespace orolume {
namespace {

void BM_DrawQualityPictures(benchmark::State& state) {
  for (auto _ : state) {
    auto pictures = scenes::DrawQualityPictures();
    benchmark::DoNotOptimize(pictures);
  }
}
BENCHMARK(BM_DrawQualityPictures)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orolume
