/*
 * Builds the advert area's object tree and draws its spinner texture pixel by pixel. The area and
 * the spinner start at zero size, and the component receives the spinner's image so that it can
 * reach it later.
 */
#include "scenes/AdvertisementTree.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "scenes/Builder.h"
#include "startup/Advertisement.h"

namespace orolume::scenes {

using platform::GameObject;

namespace {

constexpr int kSpinnerPixels = 96;
constexpr int kSpokes = 14;

// A ring of spokes that fade round the circle, as a spinner that turns in
// steps of one spoke shows.
std::shared_ptr<const platform::Sprite> SpinnerSprite() {
  auto sprite = std::make_shared<platform::Sprite>();
  sprite->name = "AdvertSpinner";
  sprite->width = sprite->height = kSpinnerPixels;
  sprite->rgba.assign(static_cast<std::size_t>(kSpinnerPixels * kSpinnerPixels * 4), 0);
  const float c = kSpinnerPixels / 2.0f;
  const float inner = c * 0.5f, outer = c * 0.95f, halfWidth = c * 0.09f;
  const float kPi = 3.14159265f;
  for (int y = 0; y < kSpinnerPixels; ++y) {
    for (int x = 0; x < kSpinnerPixels; ++x) {
      // Rows run from the top, so y is flipped to make dy point up.
      const float dx = static_cast<float>(x) + 0.5f - c, dy = c - (static_cast<float>(y) + 0.5f);
      const float r = std::hypot(dx, dy);
      if (r < inner || r > outer) continue;
      // Clockwise from the top, as the spinner turns.
      float angle = std::atan2(dx, dy);
      if (angle < 0) angle += 2 * kPi;
      const float spoke = std::round(angle / (2 * kPi / kSpokes));
      const float centre = spoke * (2 * kPi / kSpokes);
      // The sine times r is the distance from the spoke's centre line, which keeps spokes equally
      // wide (about 8.6 pixels) along their length.
      if (std::fabs(std::sin(angle - centre) * r) > halfWidth) continue;
      // Just left of the top, 355 degrees rounds to spoke 14, which must wrap to 0.
      const int index = static_cast<int>(spoke) % kSpokes;
      std::uint8_t* p = &sprite->rgba[static_cast<std::size_t>((y * kSpinnerPixels + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      // Alpha climbs clockwise from 77 at spoke 0 to 255 at spoke 13.
      p[3] = static_cast<std::uint8_t>(255 * (0.25f + 0.75f * static_cast<float>(index + 1) / kSpokes));
    }
  }
  return sprite;
}

}  // namespace

Advertisement* BuildAdvertisementTree(GameObject* parent) {
  GameObject* area = Box("Advertisement", parent, {0.5f, 0}, {0, 0});
  GameObject* spinner = Box("Waitting", area, {0.5f, 1}, {0, 0});
  // Box put the pivot at the top edge; centred, the spinner turns in place.
  Rect(spinner)->pivot = {0.5f, 0.5f};
  auto* image = spinner->AddComponent<platform::Image>();
  image->sprite = SpinnerSprite();
  // Zero alpha keeps the spinner invisible at first.
  image->color = platform::Color(1, 1, 1, 0);
  image->raycastTarget = false;
  auto* advert = area->AddComponent<Advertisement>();
  advert->waitting = image;
  return advert;
}

}  // namespace orolume::scenes
