// The quality block's pictures: the default position's summit, looking
// across its tile, drawn once at each quality step's pixel error.
#include "scenes/QualityPictures.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "frame/Setting.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/render/render.h"
#include "platform/render/texture.h"
#include "platform/ui/ui.h"
#include "platform/world/terrain.h"
#include "view/geo/Map.h"
#include "view/geo/WorldData.h"

namespace orolume::scenes {

using namespace platform;

namespace {

// The view: from 30 m over the default position's summit, level, towards
// the middle of its tile, 2:1 like the picture's frame in the panel.
constexpr double kLatitude = 23.47009, kLongitude = 120.95732;
constexpr float kEyeMetres = 30;
constexpr int kWidth = 320, kHeight = 160;
constexpr float kVerticalFovDegrees = 30;
constexpr float kNearMetres = 1, kFarMetres = 60000;

struct View {
  std::shared_ptr<const TerrainData> data;
  Vector3 eye;  // in the tile's metres from its south-west corner, y up
  float heading = 0;  // degrees clockwise from north
};

// The tile under the default position, read afresh from the world folder.
bool FindView(View& view) {
  Map map;
  const Vector3 at = map.GetLocationValue(kLongitude, kLatitude, false);
  const int column = map.CellColumn(at.x), row = map.CellRow(at.z);
  const int tile = map.GetTerrain(column, row);
  TileHeights heights;
  if (auto error = ReadTile(TilePath(tile), heights)) {
    Debug::LogError("quality pictures: " + *error);
    return false;
  }
  view.data = TerrainData::Create(heights.resolution, heights.size, std::move(heights.heights));
  if (!view.data) return false;
  // The tile's south-west corner, as the terrain world places it.
  const float x0 = map.size * static_cast<float>(column - map.terrainXIndex) - map.size / 2;
  const float z0 = map.size * static_cast<float>(row - map.terrainYIndex) - map.size / 2;
  const float x = at.x - x0, z = at.z - z0;
  view.eye = {x, static_cast<float>(view.data->SurfaceHeight(x, z)) + kEyeMetres, z};
  view.heading = std::atan2(view.data->size / 2 - x, view.data->size / 2 - z) * Mathf::kRad2Deg;
  return true;
}

// The renderer's image, rows from the bottom, as a sprite's rows from the top.
std::shared_ptr<const Sprite> ToSprite(const Texture2D& image) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "QualityView";
  sprite->width = image.width();
  sprite->height = image.height();
  sprite->rgba.resize(static_cast<std::size_t>(image.width()) * image.height() * 4);
  std::uint8_t* out = sprite->rgba.data();
  for (int y = image.height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.width(); ++x) {
      const Color32 c = image.GetPixel(x, y);
      *out++ = c.r;
      *out++ = c.g;
      *out++ = c.b;
      *out++ = 255;
    }
  }
  return sprite;
}

}  // namespace

std::vector<std::shared_ptr<const Sprite>> DrawQualityPictures() {
  std::vector<std::shared_ptr<const Sprite>> pictures(Setting::kQualitySteps);
  View view;
  if (!FindView(view)) return pictures;
  Renderer::ViewPose pose;
  pose.position = view.eye;
  pose.rotation = Quaternion::Euler(0, view.heading, 0);
  pose.fieldOfView = kVerticalFovDegrees;
  pose.nearClipPlane = kNearMetres;
  pose.farClipPlane = kFarMetres;
  for (int step = 1; step <= Setting::kQualitySteps; ++step) {
    const int pixelError = Setting::kQualityStepPixels * step + Setting::kQualityBasePixels;
    const Renderer::TerrainTile tile{view.data, Vector3::zero(), static_cast<float>(pixelError)};
    pictures[static_cast<std::size_t>(step - 1)] = ToSprite(Renderer::RenderTerrain({tile}, pose, kWidth, kHeight));
  }
  return pictures;
}

}  // namespace orolume::scenes
