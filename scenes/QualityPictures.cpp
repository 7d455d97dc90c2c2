// The quality block's pictures: the default position's summit, looking
// across its tile, drawn once at each quality step's pixel error.
#include "scenes/QualityPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "frame/Setting.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/ui/ui.h"
#include "platform/world/terrain.h"
#include "scenes/WorldData.h"
#include "view/geo/Map.h"

namespace orolume::scenes {

using namespace platform;

namespace {

// The view: from 30 m over the default position's summit, level, towards
// the middle of its tile, 2:1 like the picture's frame in the panel.
constexpr double kLatitude = 23.47009, kLongitude = 120.95732;
constexpr float kEyeMetres = 30;
constexpr int kWidth = 320, kHeight = 160;
constexpr float kVerticalFovDegrees = 30;
constexpr float kNearMetres = 40, kFarMetres = 60000;
constexpr float kStepShare = 0.004f;  // of the distance, between two samples along a column

const Vector3 kSun = Vector3(0.45f, 0.75f, -0.35f).normalized();
constexpr Color kZenith(0.24f, 0.45f, 0.82f);
constexpr Color kHorizon(0.78f, 0.85f, 0.93f);
constexpr Color kGround(0.34f, 0.42f, 0.27f);
constexpr Color kHaze(0.72f, 0.78f, 0.86f);
constexpr float kHazeMetres = 45000;  // half the ground's colour gone at about a third of it

struct View {
  std::shared_ptr<const TerrainData> data;
  Vector3 eye;  // in the tile's metres from its south-west corner, y up
  float heading = 0;  // radians clockwise from north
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
  view.heading = std::atan2(view.data->size / 2 - x, view.data->size / 2 - z);
  return true;
}

Color Shade(const TerrainData& data, float x, float z, float distance) {
  const float s = static_cast<float>(data.spacing());
  const auto h = [&](float px, float pz) { return static_cast<float>(data.SurfaceHeight(px, pz)); };
  const Vector3 normal =
      Vector3(-(h(x + s, z) - h(x - s, z)) / (2 * s), 1, -(h(x, z + s) - h(x, z - s)) / (2 * s)).normalized();
  const float light = 0.45f + 0.55f * std::max(0.0f, Vector3::Dot(normal, kSun));
  const Color lit(kGround.r * light, kGround.g * light, kGround.b * light);
  return Color::Lerp(lit, kHaze, 1 - std::exp(-distance / kHazeMetres));
}

void Put(Sprite& sprite, int x, int y, Color c) {
  // Rows from the top.
  std::uint8_t* p = &sprite.rgba[static_cast<std::size_t>(((kHeight - 1 - y) * kWidth + x) * 4)];
  p[0] = static_cast<std::uint8_t>(Mathf::Clamp01(c.r) * 255);
  p[1] = static_cast<std::uint8_t>(Mathf::Clamp01(c.g) * 255);
  p[2] = static_cast<std::uint8_t>(Mathf::Clamp01(c.b) * 255);
  p[3] = 255;
}

// Column by column, front to back, each ground sample filling the rows
// above those drawn so far; the sky above the last.
std::shared_ptr<const Sprite> Draw(const View& view) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "QualityView";
  sprite->width = kWidth;
  sprite->height = kHeight;
  sprite->rgba.resize(static_cast<std::size_t>(kWidth * kHeight * 4));
  const float focal = static_cast<float>(kHeight) / 2 / std::tan(kVerticalFovDegrees * Mathf::kDeg2Rad / 2);
  const float extent = view.data->size;
  for (int col = 0; col < kWidth; ++col) {
    const float u = (static_cast<float>(col) + 0.5f - kWidth / 2.0f) / focal;
    const float azimuth = view.heading + std::atan(u);
    // Distances along the ground, measured on the view axis, keep rows straight.
    const float hx = std::sin(azimuth), hz = std::cos(azimuth), axial = std::cos(std::atan(u));
    int top = 0;
    for (float run = kNearMetres; run < kFarMetres && top < kHeight; run += std::max(1.0f, run * kStepShare)) {
      const float x = view.eye.x + hx * run, z = view.eye.z + hz * run;
      if (x < 0 || z < 0 || x > extent || z > extent) break;
      const float rise = static_cast<float>(view.data->SurfaceHeight(x, z)) - view.eye.y;
      const int row = Mathf::FloorToInt(kHeight / 2.0f + focal * rise / (run * axial));
      if (row < top) continue;
      const Color c = Shade(*view.data, x, z, run);
      for (int y = top; y <= std::min(row, kHeight - 1); ++y) Put(*sprite, col, y, c);
      top = row + 1;
    }
    for (int y = top; y < kHeight; ++y) {
      const float elevation = (static_cast<float>(y) + 0.5f - kHeight / 2.0f) / focal;
      Put(*sprite, col, y, Color::Lerp(kHorizon, kZenith, Mathf::Clamp01(elevation * 2.5f)));
    }
  }
  return sprite;
}

}  // namespace

std::vector<std::shared_ptr<const Sprite>> DrawQualityPictures() {
  std::vector<std::shared_ptr<const Sprite>> pictures(Setting::kQualitySteps);
  View view;
  if (!FindView(view)) return pictures;
  // The renderer draws no view off the screen yet, so the grid is drawn here
  // at its full detail, once for all five steps; they differ once the
  // renderer draws each at its step's pixel error.
  const std::shared_ptr<const Sprite> picture = Draw(view);
  for (auto& slot : pictures) slot = picture;
  return pictures;
}

}  // namespace orolume::scenes
