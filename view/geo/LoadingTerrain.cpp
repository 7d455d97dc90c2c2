#include "view/geo/LoadingTerrain.h"

#include <algorithm>
#include <cmath>

#include "frame/Performance.h"
#include "frame/UI.h"
#include "platform/core/time.h"
#include "platform/services/screen.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace orolume {

using platform::Ease;
using platform::Tween;

bool LoadingTerrain::open = false;
bool LoadingTerrain::finish = false;
void (*LoadingTerrain::openAdvertisement)(const platform::Ref<Advertisement>&) = nullptr;

namespace {
constexpr float kDegreesPerSecond = 500;

// The frame-rate watch, in the frame layer below, skips the frames under the
// spinner.
[[maybe_unused]] const bool kWatchSeesTheSpinner = (Performance::spinnerOpen = &LoadingTerrain::open, true);
}  // namespace

void LoadingTerrain::Start() {
  // It is active in the scene only so that it starts; an Open that came
  // first keeps it showing.
  if (!open) gameObject()->SetActive(false);
}

void LoadingTerrain::Update() {
  // The remainder keeps the angle below a full turn: 350 degrees plus a 0.04 s frame gives 370,
  // stored as 10.
  rotation = std::fmod(rotation + platform::Time::deltaTime() * kDegreesPerSecond, 360.0f);
  if (image) image->SetLocalRotation(platform::Quaternion::Euler(0, 0, -rotation));
  Resize();
}

void LoadingTerrain::Open() {
  if (open) return;
  open = true;
  gameObject()->SetActive(true);
  Resize();
  tween.Kill();
  tween = Tween::To(
              this, [this] { return rate; }, [this](float value) { rate = value; }, 1, 0.3f)
              .SetEase(Ease::OutQuart)
              .OnUpdate([this] { UpdateTween(); });
}

void LoadingTerrain::Close() {
  if (!open) return;
  open = false;
  finish = true;
  tween.Kill();
  // A short hold first, so a neighbourhood that follows at once does not flicker.
  tween = Tween::To(
              this, [this] { return rate; }, [this](float value) { rate = value; }, rate, 0.2f)
              .SetEase(Ease::OutQuart)
              .OnComplete([this] {
                tween = Tween::To(
                            this, [this] { return rate; }, [this](float value) { rate = value; }, 0, 0.4f)
                            .SetEase(Ease::OutQuart)
                            .OnUpdate([this] { UpdateTween(); })
                            .OnComplete([this] {
                              gameObject()->SetActive(false);
                              if (openAdvertisement) openAdvertisement(advertisement);
                            });
              });
}

void LoadingTerrain::Resize() {
  if (!image) return;
  const float smaller = static_cast<float>(std::min(platform::Screen::width(), platform::Screen::height()));
  // With dpiScale 3, a 1080-pixel shorter side gives min(300, 540) = 300, and a 480-pixel one
  // gives 240.
  const float side = std::min(100 * UI::dpiScale, 0.5f * smaller);
  image->sizeDelta = {side, side};
}

void LoadingTerrain::UpdateTween() {
  if (group) group->alpha = rate;
}

}  // namespace orolume
