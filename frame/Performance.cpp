#include "frame/Performance.h"

#include "frame/Setting.h"
#include "platform/core/time.h"
#include "platform/services/settings.h"

namespace orolume {

using namespace platform;

namespace {

constexpr float kWindowSeconds = 10;
// The clock reports a frame of no length as one nanosecond; its rate would
// outweigh a whole window of real frames.
constexpr float kShortestFrameSeconds = 1e-6f;

// The coarser step for a window's mean rate, from the slowest band up.
struct Band {
  float below;  // frames per second
  int step;
};
constexpr Band kBands[] = {{10, 5}, {15, 4}, {20, 3}, {25, 2}};
// The frame clock keeps whole nanoseconds and the rates are summed in single
// precision, so a steady 15 fps reads 14.999998: a rate this close to a
// band's edge counts as on it.
constexpr float kRateTolerance = 1e-4f;  // relative

}  // namespace

const bool* Performance::spinnerOpen = nullptr;

void Performance::Start() {
  if (PlayerPrefs::GetInt("performance", 1) == 0) Disabled(false);
}

void Performance::Update() {
  // Frames under the spinner are not counted, and the window waits.
  if (spinnerOpen && *spinnerOpen) return;
  const float frame = Time::deltaTime();
  // A frame of no length has no rate: skipped, not counted as an endless one.
  if (!(frame >= kShortestFrameSeconds)) return;
  ++count;
  fps += 1 / frame;
  time += frame;
  // At the end of each window its mean rate picks the coarsest step whose band it falls below.
  if (time <= kWindowSeconds) return;
  const float mean = fps / static_cast<float>(count);
  count = 0;
  fps = 0;
  time = 0;
  for (const Band& band : kBands) {
    if (!(mean < band.below * (1 - kRateTolerance))) continue;
    if (setting) setting->AutoSetQuality(band.step);
    // The slowest band also stops the watch for this run, without storing it.
    if (band.step == Setting::kQualitySteps) gameObject()->SetActive(false);
    return;
  }
}

void Performance::Disabled(bool save) {
  if (disabled) return;
  disabled = true;
  gameObject()->SetActive(false);
  // Stored only when asked, so that it holds for later runs too.
  if (!save) return;
  PlayerPrefs::SetInt("performance", 0);
  PlayerPrefs::Save();
}

}  // namespace orolume
