#include "platform/render/render.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/render/image_io.h"
#include "platform/world/terrain.h"
#include "tests/support/FileLimit.h"
#include "tests/support/Png.h"
#include "tests/support/TempFolder.h"

namespace orolume::platform {
namespace {

// One flat 1 km tile with a 150 m hill 600 m north of a viewer standing
// 10 m up near its south edge, looking north.
class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kResolution = 101;
  static constexpr float kSize = 1000;
  static constexpr Vector3 kHillTop{500, 150, 700};

  RenderTest() {
    device.screen.width = 80;
    device.screen.height = 60;
    std::vector<float> heights(kResolution * kResolution);
    for (int r = 0; r < kResolution; ++r) {
      for (int c = 0; c < kResolution; ++c) {
        const float dx = c * 10.0f - kHillTop.x, dz = r * 10.0f - kHillTop.z;
        heights[r * kResolution + c] = kHillTop.y * std::exp(-(dx * dx + dz * dz) / (2 * 60.0f * 60.0f));
      }
    }
    GameObject::Create("Tile")->AddComponent<Terrain>()->terrainData =
        TerrainData::Create(kResolution, kSize, std::move(heights));
    GameObject* eye = GameObject::Create("Camera");
    camera = eye->AddComponent<Camera>();
    eye->AddComponent<CameraImageSource>();
    camera->transform()->SetPosition({500, 10, 100});
  }

  float DepthAt(int x, int y) const { return Renderer::depth()[static_cast<std::size_t>(y) * 80 + x]; }
  Vector3 NormalAt(int x, int y) const { return Renderer::normals()[static_cast<std::size_t>(y) * 80 + x]; }

  device::Device device;
  Engine engine{device};
  Camera* camera = nullptr;
};

bool LooksLikeSky(Color32 c) { return c.b > c.g && c.b > c.r; }

TEST_F(RenderTest, DrawsSkyAboveTheHorizonAndTerrainBelowIt) {
  const Texture2D& screen = Renderer::ReadScreen();
  ASSERT_EQ(screen.width(), 80);
  ASSERT_EQ(screen.height(), 60);
  EXPECT_TRUE(LooksLikeSky(screen.GetPixel(10, 59)));
  EXPECT_FALSE(LooksLikeSky(screen.GetPixel(40, 0))) << "the ground right below";
  const Vector3 top = camera->WorldToScreenPoint(kHillTop);
  const int x = static_cast<int>(top.x), y = static_cast<int>(top.y);
  ASSERT_GT(y, 33) << "the hill rises above the horizon";
  EXPECT_FALSE(LooksLikeSky(screen.GetPixel(x, y - 3)));
  EXPECT_TRUE(LooksLikeSky(screen.GetPixel(x, y + 3)));
}

TEST_F(RenderTest, DepthGrowsWithDistanceAndIsInfiniteInTheSky) {
  Renderer::Render();
  // Straight down the middle of the view: ground, then the hill's face, then sky.
  float previous = 0;
  int firstSky = -1;
  for (int y = 0; y < 60; ++y) {
    const float d = DepthAt(40, y);
    if (std::isinf(d)) {
      firstSky = y;
      break;
    }
    EXPECT_GE(d, previous - 1) << "row " << y;
    previous = d;
  }
  ASSERT_GT(firstSky, 30);
  for (int y = firstSky; y < 60; ++y) EXPECT_TRUE(std::isinf(DepthAt(40, y))) << "row " << y;
  // The bottom ray falls 30° to the ground 10 m below.
  EXPECT_NEAR(DepthAt(40, 0), 10 / std::tan(30 * Mathf::kDeg2Rad), 1.5);
}

// Under several poses, pixels that see the flat ground read the depth of
// where their ray meets it.
TEST_F(RenderTest, DepthFollowsPitchAndRollOfTheTerrainCamera) {
  const Vector3 poses[] = {{0, 0, 0}, {20, 0, 0}, {15, 10, 30}, {-10, -20, -25}};
  for (const Vector3& euler : poses) {
    camera->transform()->SetEulerAngles(euler);
    Renderer::Render();
    const Matrix4x4 unproject = (camera->projectionMatrix() * camera->worldToCameraMatrix()).inverse();
    const Vector3 eye = camera->transform()->position();
    const Vector3 forward = camera->transform()->forward();
    // Depth of the ground seen through screen point (x, y).
    auto groundDepth = [&](float x, float y) {
      const Vector3 far = unproject.MultiplyPoint({x / 40 - 1, y / 30 - 1, 1});
      const Vector3 ray = (far - eye).normalized();
      return ray.y < 0 ? Vector3::Dot(ray * (-eye.y / ray.y), forward) : 1e9f;
    };
    for (const auto& [x, y] : {std::pair{20, 4}, {60, 8}, {40, 14}}) {
      const float expected = groundDepth(x + 0.5f, y + 0.5f);
      ASSERT_LT(expected, 500) << "pixel " << x << "," << y << " sees the ground";
      // A pixel here spans a degree; the depth is good to within one, and the
      // metre the ground is sampled at nearby.
      const float pixel = std::fabs(groundDepth(x + 0.5f, y) - groundDepth(x + 0.5f, y + 1)) +
                          std::fabs(groundDepth(x, y + 0.5f) - groundDepth(x + 1, y + 0.5f));
      EXPECT_NEAR(DepthAt(x, y), expected, pixel + 1)
          << euler.x << " " << euler.y << " " << euler.z << " pixel " << x << "," << y;
    }
  }
}

TEST_F(RenderTest, NormalsPointUpOnFlatGroundAndAwayFromTheHillsFace) {
  Renderer::Render();
  const Vector3 flat = NormalAt(40, 2);
  EXPECT_NEAR(flat.y, 1, 1e-3);
  const Vector3 face = camera->WorldToScreenPoint({500, 75, 630});
  const Vector3 n = NormalAt(static_cast<int>(face.x), static_cast<int>(face.y));
  EXPECT_LT(n.z, -0.3f) << "the south face looks back at the viewer";
  EXPECT_EQ(NormalAt(10, 59), Vector3::zero()) << "sky";
}

TEST_F(RenderTest, AnInvertingPassAppliesOnlyWhileEnabled) {
  const Texture2D plain = Renderer::ReadScreen();
  Material invert;
  std::size_t depthSeen = 0;
  invert.pass = [&](const ImagePassInput& in, Texture2D& out) {
    depthSeen = in.depth.size();
    for (std::size_t i = 0; i < out.pixels().size(); ++i) {
      const Color32 c = in.source.pixels()[i];
      out.pixels()[i] = {static_cast<std::uint8_t>(255 - c.r), static_cast<std::uint8_t>(255 - c.g),
                         static_cast<std::uint8_t>(255 - c.b), c.a};
    }
  };
  auto* effect = camera->gameObject()->AddComponent<ImageEffect>();
  effect->material = &invert;
  effect->SetEnabled(false);
  Renderer::Render();
  EXPECT_EQ(Renderer::ReadScreen().pixels(), plain.pixels());
  effect->SetEnabled(true);
  Renderer::Render();
  const Texture2D& inverted = Renderer::ReadScreen();
  EXPECT_EQ(depthSeen, 80u * 60u);
  for (const auto& [x, y] : {std::pair{0, 0}, {40, 30}, {79, 59}}) {
    EXPECT_EQ(inverted.GetPixel(x, y).g, 255 - plain.GetPixel(x, y).g) << x << "," << y;
  }
}

// Counts what a camera's frame asks of it.
class FrameProbe : public CameraHook {
 public:
  int synced = 0;
  int drawn = 0;
  void OnPreRender() override { ++synced; }
  bool OnRenderImage(const Texture2D&, Texture2D&) override {
    ++drawn;
    return false;
  }
};

// Every frame syncs its cameras, as on the phone; headless frames draw pixels
// only when asked.
TEST_F(RenderTest, HeadlessFramesSyncTheirCamerasButDrawOnlyWhenAsked) {
  int handled = 0;
  Renderer::OnPreRender(camera, [&] { ++handled; });
  auto* probe = camera->gameObject()->AddComponent<FrameProbe>();
  engine.Frame();
  EXPECT_EQ(probe->drawn, 0);
  EXPECT_EQ(probe->synced, 1) << "a frame that draws nothing still syncs";
  EXPECT_EQ(handled, 1);
  Renderer::RequestFrame();
  engine.Frame();
  EXPECT_EQ(probe->drawn, 1);
  EXPECT_EQ(probe->synced, 2) << "once a frame, drawn or not";
  engine.Frame();
  EXPECT_EQ(probe->drawn, 1) << "a request lasts one frame";
  engine.readBackHook = [] { Renderer::ReadScreen(); };
  engine.Frame();
  EXPECT_EQ(probe->drawn, 2) << "a read at the end of the frame draws it";
  engine.readBackHook = nullptr;
  Renderer::ReadScreen();
  EXPECT_EQ(probe->drawn, 2) << "outside the end of a frame the last one is read";
}

// The renderer joins each engine afresh, even one built where the last one
// stood: it draws the new engine's frames, and never hands out the last
// engine's picture.
TEST(RenderEngines, AnEngineBuiltAfterAnotherDrawsItsOwnFrames) {
  std::optional<Engine> engine;  // one place, so that the second engine takes the first one's address
  device::Device first;
  first.screen.width = 80;
  first.screen.height = 60;
  engine.emplace(first);
  GameObject* eye = GameObject::Create("Camera");
  eye->AddComponent<Camera>();
  eye->AddComponent<CameraImageSource>();
  Renderer::RequestFrame();
  engine->Frame();
  ASSERT_EQ(Renderer::ReadScreen().width(), 80);
  engine.reset();

  device::Device second;
  second.screen.width = 40;
  second.screen.height = 30;
  engine.emplace(second);
  eye = GameObject::Create("Camera");
  eye->AddComponent<Camera>();
  eye->AddComponent<CameraImageSource>();
  auto* probe = eye->AddComponent<FrameProbe>();
  EXPECT_EQ(Renderer::ReadScreen().width(), 40) << "the new engine's picture, not the last one's";
  Renderer::RequestFrame();
  engine->Frame();
  EXPECT_EQ(probe->synced, 2) << "its frames sync the camera";
  EXPECT_EQ(probe->drawn, 2) << "and draw when asked";
}

// The renderer keeps a list of camera markers; markers that come, go, turn
// off or are copied must still decide which camera a frame syncs, the first
// active one in scene order.
TEST_F(RenderTest, FramesSyncTheFirstActiveMarkedCameraAsMarkersComeAndGo) {
  auto* first = camera->gameObject()->AddComponent<FrameProbe>();
  GameObject* otherEye = GameObject::Create("Other Camera");
  otherEye->AddComponent<Camera>();
  auto* second = otherEye->AddComponent<FrameProbe>();
  GameObject* copy = nullptr;
  struct Step {
    const char* what;
    std::function<void()> change;
    int firstSynced, secondSynced;
  } steps[] = {
      {"one marker", [] {}, 1, 0},
      {"a second marker, later in the scene", [&] { otherEye->AddComponent<CameraImageSource>(); }, 1, 0},
      {"the first camera's object off", [&] { camera->gameObject()->SetActive(false); }, 0, 1},
      {"the second marker turned off", [&] { otherEye->GetComponent<CameraImageSource>()->SetEnabled(false); }, 0, 0},
      {"the second marker on, then destroyed",
       [&] {
         otherEye->GetComponent<CameraImageSource>()->SetEnabled(true);
         Destroy(otherEye->GetComponent<CameraImageSource>());
       },
       0, 1},
      {"gone at the frame's end", [] {}, 0, 0},
      {"the first camera's object on again", [&] { camera->gameObject()->SetActive(true); }, 1, 0},
      {"the first camera copied to the front of the scene, where its copy is synced in its place",
       [&] { copy = GameObject::Instantiate(camera->gameObject()); copy->transform()->SetAsFirstSibling(); }, 0, 0},
  };
  for (const Step& step : steps) {
    step.change();
    const int firstBefore = first->synced, secondBefore = second->synced;
    engine.Frame();
    EXPECT_EQ(first->synced - firstBefore, step.firstSynced) << step.what;
    EXPECT_EQ(second->synced - secondBefore, step.secondSynced) << step.what;
  }
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<FrameProbe>()->synced, first->synced + 1) << "the copy counts on from the count it took over";
}

// Behind a near hill the valley is hidden and passed quickly; a farther,
// taller hill must still rise above it in the picture and in the depth.
TEST(RenderOcclusion, AFartherTallerHillShowsAboveANearerOne) {
  device::Device device;
  device.screen.width = 60;
  device.screen.height = 80;
  Engine engine{device};
  constexpr int kResolution = 201;
  constexpr float kSpacing = 20;
  auto hill = [](float dx, float dz, float height, float radius) {
    return height * std::exp(-(dx * dx + dz * dz) / (2 * radius * radius));
  };
  std::vector<float> heights(kResolution * kResolution);
  for (int r = 0; r < kResolution; ++r) {
    for (int c = 0; c < kResolution; ++c) {
      const float x = c * kSpacing, z = r * kSpacing;
      heights[r * kResolution + c] = hill(x - 2000, z - 800, 100, 150) + hill(x - 2000, z - 3000, 1200, 300);
    }
  }
  GameObject::Create("Tile")->AddComponent<Terrain>()->terrainData =
      TerrainData::Create(kResolution, kSpacing * (kResolution - 1), std::move(heights));
  GameObject* eye = GameObject::Create("Camera");
  Camera* camera = eye->AddComponent<Camera>();
  eye->AddComponent<CameraImageSource>();
  camera->transform()->SetPosition({2000, 10, 100});

  Renderer::Render();
  const Vector3 nearTop = camera->WorldToScreenPoint({2000, 100, 800});
  const Vector3 farTop = camera->WorldToScreenPoint({2000, 1200, 3000});
  const int x = static_cast<int>(nearTop.x);
  ASSERT_GT(farTop.y, nearTop.y + 6) << "the far hill stands higher in the view";
  const float nearFace = Renderer::depth()[static_cast<std::size_t>(nearTop.y - 2) * 60 + x];
  EXPECT_NEAR(nearFace, 700, 250) << "the near hill's top";
  const int between = static_cast<int>((nearTop.y + farTop.y) / 2);
  const float depth = Renderer::depth()[static_cast<std::size_t>(between) * 60 + x];
  EXPECT_NEAR(depth, 2900, 400) << "the far hill's face, past the hidden valley";
  EXPECT_FALSE(LooksLikeSky(Renderer::ReadScreen().GetPixel(x, between)));
  EXPECT_TRUE(std::isinf(Renderer::depth()[static_cast<std::size_t>(farTop.y + 3) * 60 + x])) << "sky above it";
}

// A flat tile of 40 km with the eye 2 km above it and some 30 km from the
// scene's origin, as in the app, looking north and down by 10°.
class RenderScreens : public ::testing::Test {
 protected:
  static constexpr int kResolution = 41;
  static constexpr float kSize = 40000;
  static constexpr Vector3 kTileOrigin{-40000, 0, -50000};
  static constexpr Vector3 kEye{-20000, 2000, -45000};

  RenderScreens() {
    GameObject* tile = GameObject::Create("Tile");
    tile->transform()->SetPosition(kTileOrigin);
    tile->AddComponent<Terrain>()->terrainData =
        TerrainData::Create(kResolution, kSize, std::vector<float>(kResolution * kResolution, 0.0f));
    GameObject* eye = GameObject::Create("Camera");
    camera = eye->AddComponent<Camera>();
    eye->AddComponent<CameraImageSource>();
    camera->transform()->SetPosition(kEye);
    camera->transform()->SetEulerAngles({10, 0, 0});
  }

  // Depth of the flat ground through the middle of pixel (x, y); a pixel's
  // height in depth at that place, for the tolerance.
  float GroundDepth(float x, float y) const {
    const Matrix4x4 unproject = (camera->projectionMatrix() * camera->worldToCameraMatrix()).inverse();
    const Vector3 far = unproject.MultiplyPoint({2 * x / static_cast<float>(device.screen.width) - 1,
                                                 2 * y / static_cast<float>(device.screen.height) - 1, 1});
    const Vector3 ray = (far - kEye).normalized();
    return Vector3::Dot(ray * (-kEye.y / ray.y), camera->transform()->forward());
  }

  device::Device device;
  Engine engine{device};
  Camera* camera = nullptr;
};

// Screens far taller than wide once lost the rays' horizontal extent and
// looked up NaN cells; every size is drawn, and the ground where it is.
TEST_F(RenderScreens, DrawsTallNarrowAndTinyScreens) {
  const std::pair<int, int> sizes[] = {{1, 1500}, {1, 2340}, {2, 4000}, {10, 16384}, {1, 1}, {2, 1}, {4000, 2}};
  for (const auto& [w, h] : sizes) {
    device.screen.width = w;
    device.screen.height = h;
    Renderer::Render();
    const Texture2D& screen = Renderer::ReadScreen();
    ASSERT_EQ(screen.width(), w);
    ASSERT_EQ(screen.height(), h);
    ASSERT_EQ(Renderer::depth().size(), static_cast<std::size_t>(w) * h);
    const int x = w / 2;
    // The view spans 30° each way about 10° down: the bottom fifth sees the
    // ground within the tile, the top the sky.
    for (const float share : {0.0f, 0.1f, 0.2f}) {
      const int y = static_cast<int>(share * static_cast<float>(h));
      const float expected = GroundDepth(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float pixel = std::fabs(GroundDepth(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 1.5f) - expected);
      EXPECT_NEAR(Renderer::depth()[static_cast<std::size_t>(y) * w + x], expected, 0.02f * expected + pixel)
          << w << " x " << h << ", row " << y;
    }
    if (h < 2) continue;  // one row, and it looks down
    EXPECT_TRUE(std::isinf(Renderer::depth()[static_cast<std::size_t>(h - 1) * w + x])) << w << " x " << h;
    EXPECT_TRUE(LooksLikeSky(screen.GetPixel(x, h - 1))) << w << " x " << h;
  }
}

// Far from the origin the rays are still exact across the whole screen: the
// top of a cone near the screen's right edge is drawn where the camera
// projects it.
TEST_F(RenderScreens, RaysStayExactAcrossTheScreenFarFromTheOrigin) {
  constexpr int kConeResolution = 401;
  constexpr float kSpacing = kSize / (kConeResolution - 1);
  constexpr float kSlope = 0.5f;
  const Vector3 top = kEye + Vector3{2000, 1000, 10000};  // some 11° right of the view's middle
  std::vector<float> heights(kConeResolution * kConeResolution);
  for (int r = 0; r < kConeResolution; ++r) {
    for (int c = 0; c < kConeResolution; ++c) {
      const float dx = kTileOrigin.x + c * kSpacing - top.x, dz = kTileOrigin.z + r * kSpacing - top.z;
      heights[static_cast<std::size_t>(r) * kConeResolution + c] = std::max(0.0f, top.y - kSlope * std::hypot(dx, dz));
    }
  }
  // The cone's tile takes the flat one's place.
  FindObjectOfType<Terrain>()->terrainData = TerrainData::Create(kConeResolution, kSize, std::move(heights));
  device.screen.width = 1080;
  device.screen.height = 2340;
  camera->transform()->SetEulerAngles({0, 0, 0});

  Renderer::Render();
  // The highest ground of each column; the top is amid the columns that
  // reach the highest row.
  std::vector<int> rise(1080, -1);
  for (int x = 0; x < 1080; ++x) {
    for (int y = 2339; y >= 0 && rise[x] < 0; --y) {
      if (std::isfinite(Renderer::depth()[static_cast<std::size_t>(y) * 1080 + x])) rise[x] = y;
    }
  }
  const int highestRow = *std::max_element(rise.begin(), rise.end());
  float sum = 0, count = 0;
  for (int x = 0; x < 1080; ++x) {
    if (rise[x] == highestRow) {
      sum += static_cast<float>(x) + 0.5f;
      ++count;
    }
  }
  const Vector3 expected = camera->WorldToScreenPoint(top);
  ASSERT_GT(expected.x, 900) << "near the right edge";
  EXPECT_NEAR(sum / count, expected.x, 1);
  // The march samples the slope some 80 m apart out there.
  EXPECT_NEAR(highestRow, expected.y, 6);
}

// Whatever reaches the renderer, it draws every pixel inside its buffers:
// a pixel error that is not a number or no bound at all, heights whose
// differences overflow, a tile out of float range, an eye or a projection
// that is not a number. The cases add up.
TEST_F(RenderScreens, DrawsBrokenWorldsAndPosesWithinItsBuffers) {
  device.screen.width = 40;
  device.screen.height = 60;
  struct Case {
    const char* name;
    std::function<void()> apply;
  };
  auto pixelError = [](float e) {
    return [e] {
      for (Terrain* t : FindObjectsOfType<Terrain>()) t->heightmapPixelError = e;
    };
  };
  const Case cases[] = {
      {"pixel error not a number", pixelError(std::nanf(""))},
      {"pixel error infinite", pixelError(std::numeric_limits<float>::infinity())},
      {"heights near the float limit",
       [] {
         std::vector<float> heights(kResolution * kResolution, 0.0f);
         for (std::size_t i = 0; i < heights.size(); i += 2) heights[i] = 3e38f;
         GameObject* tile = GameObject::Create("Huge");
         tile->transform()->SetPosition(kTileOrigin + Vector3{0, 0, kSize});
         Terrain* huge = tile->AddComponent<Terrain>();
         huge->terrainData = TerrainData::Create(kResolution, kSize, std::move(heights));
         huge->heightmapPixelError = std::numeric_limits<float>::infinity();
       }},
      {"a tile out of float range",
       [] {
         GameObject* tile = GameObject::Create("Far");
         tile->transform()->SetPosition({3e38f, -3e38f, 3e38f});
         tile->AddComponent<Terrain>()->terrainData =
             TerrainData::Create(kResolution, 3e38f, std::vector<float>(kResolution * kResolution, 3e38f));
       }},
      {"eye not a number", [this] { camera->transform()->SetPosition({std::nanf(""), 2000, std::nanf("")}); }},
      {"eye height not a number", [this] { camera->transform()->SetPosition({kEye.x, std::nanf(""), kEye.z}); }},
      {"projection not a number",
       [this] {
         Matrix4x4 broken = camera->projectionMatrix();
         broken.m(0, 0) = std::nanf("");
         camera->SetProjectionMatrix(broken);
       }},
      {"projection of no extent", [this] { camera->SetProjectionMatrix(Matrix4x4()); }},
  };
  for (const Case& c : cases) {
    c.apply();
    Renderer::Render();
    ASSERT_EQ(Renderer::ReadScreen().pixels().size(), 40u * 60u) << c.name;
    for (const float d : Renderer::depth()) ASSERT_FALSE(std::isnan(d)) << c.name;
    const std::vector<Vector3>& normals = Renderer::normals();
    ASSERT_EQ(normals.size(), 40u * 60u) << c.name;
  }
}

TEST(ImageIo, WritesTheTopRowFirst) {
  Texture2D image(3, 2);
  image.SetPixel(0, 0, {10, 20, 30, 255});
  image.SetPixel(2, 0, {200, 0, 0, 128});
  image.SetPixel(1, 1, {0, 250, 5, 255});
  const ::orolume::testing::TempFolder temp{"render"};
  const std::string path = temp / "render_test.png";
  std::string error;
  ASSERT_TRUE(WritePng(image, path, &error)) << error;

  png_image read{};
  read.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&read, path.c_str()));
  read.format = PNG_FORMAT_RGBA;
  ASSERT_EQ(read.width, 3u);
  ASSERT_EQ(read.height, 2u);
  std::vector<Color32> file(6);
  ASSERT_TRUE(png_image_finish_read(&read, nullptr, file.data(), 0, nullptr));
  std::remove(path.c_str());
  EXPECT_EQ(file[3 + 0], image.GetPixel(0, 0)) << "bottom row last";
  EXPECT_EQ(file[3 + 2], image.GetPixel(2, 0));
  EXPECT_EQ(file[1], image.GetPixel(1, 1));

  EXPECT_FALSE(WritePng(image, "/nonexistent-dir/x.png", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

// A full disk or a kill in the middle of the write never leaves part of a
// picture under the name: the file there before stays as it was (or none
// appears), and the next write clears what the killed one left behind.
TEST(WritePng, AFullDiskOrAKillMidWriteLeavesThePictureWholeOrUntouched) {
  namespace fs = std::filesystem;
  using ::orolume::testing::PastTheLimit;
  constexpr std::size_t kLimitBytes = 4096;  // well under the picture's PNG
  const Texture2D picture = ::orolume::testing::Noise(64, 64);
  auto read = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  for (const PastTheLimit past : {PastTheLimit::kWriteFails, PastTheLimit::kProcessKilled}) {
    for (const bool earlier : {false, true}) {
      SCOPED_TRACE(std::string(past == PastTheLimit::kWriteFails ? "full disk" : "killed") +
                   (earlier ? ", over an earlier picture" : ", a new name"));
      const ::orolume::testing::TempFolder temp{"write-png"};
      const fs::path folder = temp.path();
      const std::string path = (folder / "screen.png").string();
      std::string error;
      if (earlier) {
        ASSERT_TRUE(WritePng(Texture2D(2, 2), path, &error)) << error;
      }
      const std::string before = earlier ? read(path) : std::string();

      const int status = ::orolume::testing::WriteWithFileLimit(kLimitBytes, past, [&] {
        std::string why;
        return WritePng(picture, path, &why);
      });
      if (past == PastTheLimit::kWriteFails) {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << "reported as failed";
      } else {
        EXPECT_TRUE(WIFSIGNALED(status));
      }
      EXPECT_EQ(fs::exists(path), earlier);
      EXPECT_TRUE((earlier ? read(path) : std::string()) == before) << "the earlier picture is as it was";
      if (past == PastTheLimit::kWriteFails) {
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), earlier ? 1 : 0)
            << "no temporary file left";
      }

      ASSERT_TRUE(WritePng(picture, path, &error)) << error;
      EXPECT_EQ(::orolume::testing::DecodePng(path).width, 64);
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
          << "the killed write's temporary file is gone";
    }
  }
}

}  // namespace
}  // namespace orolume::platform
