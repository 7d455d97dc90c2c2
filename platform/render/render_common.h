#pragma once
// The renderer's constants: the march's steps, the levels of detail, the
// panorama's size, the sky, the ground and the haze; and the small helpers
// of angles and colours that the world model, the march and the frame share.
// Part of the renderer (render.cpp), and included there alone: the march's
// calls into the world model are the frame's hot path, and they stay inlined
// in that one translation unit. So its names stay in an unnamed namespace.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace orolume::platform {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kPi = Mathf::kPI;
// Rays nearer the vertical than this (rise over run) all land in the top or
// bottom row; a steeper view is rare and only has to look plausible.
constexpr float kMaxTan = 20;
// The march starts this far out and never steps less; each step is at least
// this share of the distance so far, about a pixel's worth of ground.
constexpr float kMinStep = 1;
constexpr float kStepGrowth = 0.008f;
constexpr int kSkipCooldown = 8;
// The march steps longer where the pixel error allows (World::StepGrowth),
// keeping the outlines of slopes up to this steep within it; and never longer
// than this share of the distance.
constexpr float kSteepest = 0.625f;
constexpr float kMaxStepGrowth = 0.012f;
// A coarse level's cell is sampled at least this share of its side apart,
// and once past its far side.
constexpr float kCellShare = 0.5f;
// Levels of detail drawn, at most: a tile of 2^16 cells a side.
constexpr int kMaxDetailLevels = 17;
// Panorama cells, at most; a view this wide is drawn coarser.
constexpr std::size_t kMaxCells = std::size_t{6} << 20;
// The cell size, in radians, of a view that gives none.
constexpr float kFallbackPixel = 1e-3f;
constexpr std::uint32_t kSkyCell = std::numeric_limits<std::uint32_t>::max();
// Distance at which haze hides two thirds of the ground's own colour.
constexpr float kHazeMetres = 25000;

const Vector3 kSun = Vector3(0.45f, 0.75f, -0.35f).normalized();
constexpr Color kZenith(0.24f, 0.45f, 0.82f);
constexpr Color kHorizon(0.78f, 0.85f, 0.93f);
constexpr Color kGround(0.34f, 0.42f, 0.27f);
constexpr float kAmbient = 0.35f;

// Good to some 1e-5 rad, far below a pixel, at a fraction of std::atan2's cost.
float FastAtan2(float y, float x) {
  const float ax = std::fabs(x), ay = std::fabs(y);
  const float hi = std::max(ax, ay);
  if (hi == 0) return 0;
  const float a = std::min(ax, ay) / hi;
  const float s = a * a;
  float r = ((-0.0464964749f * s + 0.15931422f) * s - 0.327622764f) * s * a + a;
  if (ay > ax) r = kPi / 2 - r;
  if (x < 0) r = kPi - r;
  return y < 0 ? -r : r;
}

float WrapPi(float a) {
  while (a > kPi) a -= 2 * kPi;
  while (a <= -kPi) a += 2 * kPi;
  return a;
}

Color32 ToBytes(Color c) {
  // A NaN channel reads as black rather than as an undefined byte.
  auto b = [](float v) { return static_cast<std::uint8_t>(Mathf::FloatToInt(Mathf::Clamp01(v) * 255.0f + 0.5f)); };
  return {b(c.r), b(c.g), b(c.b), 255};
}

Color32 SkyColour(float sinElevation) { return ToBytes(Color::Lerp(kHorizon, kZenith, sinElevation * 2.5f)); }

Color32 GroundColour(Vector3 normal, float distance) {
  const float light = kAmbient + (1 - kAmbient) * std::max(0.0f, Vector3::Dot(normal, kSun));
  const Color lit(kGround.r * light, kGround.g * light, kGround.b * light);
  return ToBytes(Color::Lerp(lit, kHorizon, 1 - std::exp(-distance / kHazeMetres)));
}

}  // namespace
}  // namespace orolume::platform
