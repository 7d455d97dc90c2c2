// Text measuring, as layout asks for it every frame: peak labels and a
// panel of rich text, with the glyph advances already cached, and the first
// sight of a text whose glyphs are new.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ui/text.h"

namespace orolume::platform {
namespace {

constexpr const char* kLabel = "玉山主峰 3952 m";
constexpr const char* kPanel =
    "<size=36>玉山主峰</size>\n"
    "海拔 3952 m，距離 12.4 km\n"
    "<size=20>Yushan Main Peak, the highest summit of Taiwan</size>\n"
    "方位 NE 42°　仰角 3.1°";

void BM_MeasureLabel(benchmark::State& state) {
  Font& font = *Font::Default();
  MeasureText(font, kLabel, 28, 1);
  for (auto _ : state) benchmark::DoNotOptimize(MeasureText(font, kLabel, 28, 1));
}
BENCHMARK(BM_MeasureLabel);

void BM_MeasureRichPanel(benchmark::State& state) {
  Font& font = *Font::Default();
  MeasureText(font, kPanel, 24, 1.2f);
  for (auto _ : state) benchmark::DoNotOptimize(MeasureText(font, kPanel, 24, 1.2f));
}
BENCHMARK(BM_MeasureRichPanel);

void BM_LayoutRichPanel(benchmark::State& state) {
  Font& font = *Font::Default();
  const Rect area{-300, -100, 600, 200};
  for (auto _ : state) benchmark::DoNotOptimize(LayoutText(font, kPanel, 24, 1.2f, TextAnchor::MiddleCenter, area));
}
BENCHMARK(BM_LayoutRichPanel);

// Each pass uses a pixel size not seen before, so every advance comes from
// the font file; the pass count is fixed, as every pass grows the cache.
void BM_MeasureLabelUncached(benchmark::State& state) {
  Font& font = *Font::Default();
  int size = 1000;
  for (auto _ : state) benchmark::DoNotOptimize(MeasureText(font, kLabel, ++size, 1));
}
BENCHMARK(BM_MeasureLabelUncached)->Iterations(20000);

}  // namespace
}  // namespace orolume::platform
