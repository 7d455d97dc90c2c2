/*
 * Draws the outline material over a tiny synthetic camera frame and checks single pixels of the
 * result. Frame supplies the picture, a depth per pixel and normals, and its Draw runs the
 * material's pass on the CPU into a fresh texture, so one frame can serve several materials. Each
 * test then compares the output with the source, with fixed colours or with a drawing by a default
 * material.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/material.h"
#include "scenes/OutlineMaterial.h"

namespace orolume::scenes {
namespace {

using namespace platform;

constexpr int kW = 12, kH = 10;
constexpr int kSkyFrom = 6;  // rows 0-5 see a ridge 1 km away, rows 6-9 the sky
constexpr Color32 kGrey{100, 100, 100, 255};
constexpr Color32 kRed{200, 0, 0, 255};
constexpr float kInf = std::numeric_limits<float>::infinity();

// The depth is stored row by row, so pixel (x, y) is at y * kW + x. Infinite depth stands for sky;
// the constructor overwrites only the ridge's rows.
struct Frame {
  Texture2D source{kW, kH};
  std::vector<float> depth = std::vector<float>(kW * kH, kInf);
  std::vector<Vector3> normals = std::vector<Vector3>(kW * kH, Vector3::up());

  Frame() {
    source.Fill(kGrey);
    for (int y = 0; y < kSkyFrom; ++y) {
      for (int x = 0; x < kW; ++x) depth[y * kW + x] = 1000;
    }
  }

  Texture2D Draw(const Material& m) const {
    Texture2D out(kW, kH);
    // The normals go in as a callback, which borrows this frame and so must not be kept after the
    // call.
    m.pass({source, depth, [this]() -> const std::vector<Vector3>& { return normals; }, m}, out);
    return out;
  }
};

// Ranges from 0 to 765; the plain grey gives 300, and the 750 asked of a line means nearly white.
int Brightness(Color32 c) { return c.r + c.g + c.b; }

TEST(OutlineMaterial, LinesOnTheNearSideOfTheSkylineWithAShadowBelow) {
  const Frame frame;
  const auto material = MakeOutlineMaterial();
  const Texture2D out = frame.Draw(*material);
  for (int x = 0; x < kW; ++x) {
    EXPECT_GE(Brightness(out.GetPixel(x, 5)), 3 * 250) << "the ridge's top row, x " << x;
    EXPECT_GE(Brightness(out.GetPixel(x, 4)), 3 * 250) << "two pixels wide";
    EXPECT_LT(Brightness(out.GetPixel(x, 3)), Brightness(out.GetPixel(x, 2))) << "shadow deepest under the line";
    EXPECT_LT(Brightness(out.GetPixel(x, 2)), Brightness(kGrey));
    EXPECT_EQ(out.GetPixel(x, 1), kGrey) << "the ridge's face";
    EXPECT_EQ(out.GetPixel(x, kSkyFrom), kGrey) << "the sky keeps the camera image";
  }
}

TEST(OutlineMaterial, PropertiesThatShowTheImageUntouched) {
  const Frame frame;
  const std::vector<std::pair<std::string, float>> cases = {
      {"_Alpha", 0},
      {"_HideOutLine", 1},
      {"_Distance", 0.9f / 170},  // the ridge lies beyond 0.9 km
  };
  // A new material for each case keeps one property from hiding the effect of the next.
  for (const auto& [name, value] : cases) {
    auto material = MakeOutlineMaterial();
    material->SetFloat(name, value);
    EXPECT_EQ(frame.Draw(*material).pixels(), frame.source.pixels()) << name << " " << value;
  }
}

TEST(OutlineMaterial, DisplayParameters) {
  const Frame frame;
  const auto full = MakeOutlineMaterial();
  const Texture2D reference = frame.Draw(*full);

  auto soft = MakeOutlineMaterial();
  soft->SetFloat("_Contrast", 0);
  const Texture2D softer = frame.Draw(*soft);
  EXPECT_LT(Brightness(softer.GetPixel(3, 5)), Brightness(reference.GetPixel(3, 5)));
  EXPECT_GT(Brightness(softer.GetPixel(3, 5)), Brightness(kGrey));

  auto flat = MakeOutlineMaterial();
  flat->SetFloat("_Shadow", 0);
  const Texture2D unshaded = frame.Draw(*flat);
  EXPECT_EQ(unshaded.GetPixel(3, 5), reference.GetPixel(3, 5));
  EXPECT_EQ(unshaded.GetPixel(3, 3), kGrey) << "no shadow";

  auto faint = MakeOutlineMaterial();
  // The limit is 1.2 km, just past the ridge at 1 km, so the line is still drawn but dimmer.
  faint->SetFloat("_Distance", 1.2f / 170);  // the ridge near the viewing distance
  EXPECT_LT(Brightness(frame.Draw(*faint).GetPixel(3, 5)), Brightness(reference.GetPixel(3, 5)));
}

TEST(OutlineMaterial, TheFrozenFrameShowsBehindTheLines) {
  const Frame frame;
  auto frozen = std::make_shared<Texture2D>(kW, kH);
  frozen->Fill(kRed);
  auto material = MakeOutlineMaterial();
  material->SetTexture("_FocusTexture", frozen);
  material->SetFloat("_Focus", 1);
  Texture2D out = frame.Draw(*material);
  // Rows 8 and 0 lie clear of the line and its shadow, in rows 2 to 5, so they show the background
  // alone.
  EXPECT_EQ(out.GetPixel(3, 8), kRed);
  EXPECT_EQ(out.GetPixel(3, 0), kRed);
  EXPECT_GE(Brightness(out.GetPixel(3, 5)), 3 * 250) << "the lines stay";

  material->SetFloat("_Focus", 0);
  EXPECT_EQ(frame.Draw(*material).GetPixel(3, 8), kGrey) << "a resume shows the live image";
  material->SetFloat("_Focus", 1);
  material->SetTexture("_FocusTexture", std::make_shared<Texture2D>(3, 2));
  EXPECT_EQ(frame.Draw(*material).GetPixel(3, 8), kGrey) << "a frame of another size is not shown";
}

TEST(OutlineMaterial, SmoothGroundAndNearStepsDrawNothing) {
  Frame frame;
  // Ground receding a few percent a row, as a slope seen from above, with a
  // 10 m step near the viewer.
  for (int y = 0; y < kH; ++y) {
    // Every row is overwritten, so no sky remains. Depth runs from 40 at the bottom to about 62 in
    // row 9, plus 10 from x = 7 on.
    for (int x = 0; x < kW; ++x) frame.depth[y * kW + x] = 40 * std::pow(1.05f, static_cast<float>(y)) + (x > 6 ? 10 : 0);
  }
  EXPECT_EQ(frame.Draw(*MakeOutlineMaterial()).pixels(), frame.source.pixels());
}

}  // namespace
}  // namespace orolume::scenes
