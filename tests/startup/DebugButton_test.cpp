// The developer overlay in the real main scene: the folder that enables it,
// the three-finger toggle, its screenshots and its AR reset, all through
// fingers on the simulated screen.
#include "startup/DebugButton.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/render.h"
#include "platform/services/ar.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/MainScene.h"
#include "tests/support/Png.h"
#include "view/control/Controller.h"
#include "view/control/OutlinesPostprocessed.h"
#include "view/control/TakePicture.h"

namespace orolume {
namespace {

using namespace platform;

int Difference(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

struct Pixel {
  int x, y;
};

class DebugOverlayTest : public testing::MainSceneTest {
 protected:
  DebugOverlayTest() {
    device.app.dataFolder = folder + "/data";
    device.screenshots.folder = folder + "/shots";
  }

  void MakeDebugFolder() { std::filesystem::create_directories(folder + "/data/debug"); }

  // On the ground below the labels, clear of the bars and buttons.
  void Fingers(int count) {
    std::vector<Vector2> at;
    for (int i = 0; i < count; ++i) at.push_back({300.0f + 120.0f * static_cast<float>(i), 780});
    device.Touches(Now(), 10, at, 0.1);
    engine.Advance(0.3);
  }

  DebugButton& Overlay() {
    DebugButton* overlay = FindObjectOfType<DebugButton>();
    EXPECT_NE(overlay, nullptr);
    return *overlay;
  }

  // Whether each of the overlay's texts and buttons is active.
  std::vector<bool> PartsActive() {
    DebugButton& d = Overlay();
    std::vector<bool> active;
    for (const Component* c : std::initializer_list<const Component*>{
             d.text.get(), d.fps.get(), d.info.get(), d.adInfo.get(), d.takePictureButton.get(),
             d.takePictureButton2.get(), d.resetButton.get()}) {
      active.push_back(c && c->gameObject()->activeInHierarchy());
    }
    return active;
  }

  static Vector2 Centre(const Component& c) {
    return static_cast<const RectTransform*>(c.transform())->ScreenRect().center();
  }

  // The pixels inside a UI object's rectangle, a pixel in from its edges.
  static std::vector<Pixel> Inside(const Component& c) {
    const Rect r = static_cast<const RectTransform*>(c.transform())->ScreenRect();
    std::vector<Pixel> pixels;
    for (int y = static_cast<int>(r.y) + 1; y < static_cast<int>(r.y + r.height) - 1; ++y) {
      for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.x + r.width) - 1; ++x) {
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) pixels.push_back({x, y});
      }
    }
    return pixels;
  }

  template <class A, class B>
  static long MeanDifference(const std::vector<Pixel>& pixels, const A& a, const B& b) {
    long total = 0;
    for (const Pixel& p : pixels) total += Difference(a(p.x, p.y), b(p.x, p.y));
    return pixels.empty() ? 0 : total / static_cast<long>(pixels.size());
  }

  static Texture2D Screen() {
    Renderer::Render();
    return Renderer::ReadScreen();
  }
};

TEST_F(DebugOverlayTest, WithoutTheFolderThreeFingersDoNothing) {
  StartView();
  DebugButton& overlay = Overlay();
  EXPECT_FALSE(overlay.debugMode);
  const Vector2 reset = Centre(*overlay.resetButton);
  Fingers(3);
  EXPECT_FALSE(overlay.debug);
  EXPECT_EQ(PartsActive(), std::vector<bool>(7, false));
  EXPECT_FALSE(FindObjectOfType<Controller>()->alwaysHideSlowMove);
  // Where the reset button would be, a tap reaches the view and nothing else.
  const int resets = device.ar.resets;
  TapAt(reset);
  EXPECT_EQ(device.ar.resets, resets);
}

TEST_F(DebugOverlayTest, EachNewTouchOfThreeFingersShowsOrHidesTheOverlay) {
  MakeDebugFolder();
  StartView();
  DebugButton& overlay = Overlay();
  ASSERT_TRUE(overlay.debugMode);
  EXPECT_EQ(PartsActive(), std::vector<bool>(7, false)) << "hidden at first";
  const Controller* controller = FindObjectOfType<Controller>();

  Fingers(2);
  EXPECT_FALSE(overlay.debug) << "two fingers are not enough";
  // Three fingers held, and a fourth joining them: one toggle.
  device.Touches(Now(), 10, {{300, 780}, {420, 780}, {540, 780}}, 0.5);
  engine.Advance(0.1);
  EXPECT_TRUE(overlay.debug);
  device.Touches(Now(), 13, {{660, 780}}, 0.1);
  engine.Advance(0.6);
  EXPECT_TRUE(overlay.debug);
  EXPECT_EQ(PartsActive(), std::vector<bool>(7, true));
  EXPECT_TRUE(controller->alwaysHideSlowMove);
  // The location service's status, as it writes it.
  EXPECT_EQ(overlay.text->text.rfind("N: 23.47009 E: 120.9573", 0), 0u) << overlay.text->text;
  EXPECT_NE(overlay.text->text.find("AR Session: SessionTracking True"), std::string::npos) << overlay.text->text;
  EXPECT_EQ(overlay.fps->text, "FPS: 60");

  Fingers(5);
  EXPECT_FALSE(overlay.debug);
  EXPECT_EQ(PartsActive(), std::vector<bool>(7, false));
  EXPECT_TRUE(controller->alwaysHideSlowMove) << "hiding the overlay leaves the indicator hidden";
}

// The first screenshot holds the view alone, the second the view with its
// interface and outlines but without the overlay.
TEST_F(DebugOverlayTest, TheTwoScreenshotsLeaveOutWhatTheirButtonsSay) {
  MakeDebugFolder();
  // No banner advert raises the interface between the captures: its user refused consent.
  device.ads.userConsents = false;
  StartView();
  Fingers(3);
  DebugButton& overlay = Overlay();
  ASSERT_TRUE(overlay.debug);
  const auto* photo = FindObjectOfType<TakePicture>();
  auto& material = *FindObjectOfType<OutlinesPostprocessed>()->postprocessMaterial;
  CanvasGroup& canvas = *overlay.canvas;

  // The outlines' pixels: where the view with them differs from the view
  // without them, the interface out of the way.
  canvas.alpha = 0;
  const Texture2D lined = Screen();
  material.SetFloat("_HideOutLine", 1);
  const Texture2D bare = Screen();
  material.SetFloat("_HideOutLine", 0);
  canvas.alpha = 1;
  std::vector<Pixel> outline;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (Difference(lined.GetPixel(x, y), bare.GetPixel(x, y)) > 90) outline.push_back({x, y});
    }
  }
  ASSERT_GE(outline.size(), 500u) << "the view has ridge outlines";

  const Texture2D before = Screen();
  // The photo button's camera glyph: white on its dark disc.
  std::vector<Pixel> glyph;
  for (const Pixel& p : Inside(*photo->icon)) {
    const Color32 c = before.GetPixel(p.x, p.y);
    if (c.r + c.g + c.b >= 3 * 220) glyph.push_back(p);
  }
  ASSERT_GE(glyph.size(), 100u) << "the photo button shows";
  // The reset button, away from anything else of the interface.
  const std::vector<Pixel> resetButton = Inside(*overlay.resetButton);
  // Outline pixels that neither the interface nor the overlay covers.
  std::vector<Pixel> openOutline;
  for (const Pixel& p : outline) {
    if (Difference(before.GetPixel(p.x, p.y), lined.GetPixel(p.x, p.y)) < 8) openOutline.push_back(p);
  }
  ASSERT_GE(openOutline.size(), 200u);

  TapAt(Centre(*overlay.takePictureButton));
  ASSERT_EQ(device.screenshots.saved.size(), 1u) << "the tap took a screenshot";
  TapAt(Centre(*overlay.takePictureButton2));
  ASSERT_EQ(device.screenshots.saved.size(), 2u);
  for (const std::string& path : device.screenshots.saved) {
    const std::string name = std::filesystem::path(path).filename().string();
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(folder + "/shots"));
    // The wall clock of the phone, then the position.
    EXPECT_EQ(name.rfind("20260601_0900", 0), 0u) << name;
    EXPECT_NE(name.find("_23.47009_120.9573"), std::string::npos) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".png") << name;
  }
  const testing::DecodedPng first = testing::DecodePng(device.screenshots.saved[0]);
  const testing::DecodedPng second = testing::DecodePng(device.screenshots.saved[1]);
  ASSERT_EQ(first.width, kWidth);
  ASSERT_EQ(first.height, kHeight);
  ASSERT_EQ(second.width, kWidth);
  ASSERT_EQ(second.height, kHeight);
  const auto in = [](const testing::DecodedPng& png) { return [&png](int x, int y) { return png.At(x, y); }; };
  const auto of = [](const Texture2D& t) { return [&t](int x, int y) { return t.GetPixel(x, y); }; };

  EXPECT_GT(MeanDifference(glyph, in(first), of(before)), 120) << "no interface in the first";
  EXPECT_GT(MeanDifference(resetButton, in(first), of(before)), 100) << "nor the overlay";
  EXPECT_LT(MeanDifference(outline, in(first), of(bare)), 8) << "nor outlines";
  EXPECT_LT(MeanDifference(glyph, in(second), of(before)), 8) << "the interface in the second";
  EXPECT_LT(MeanDifference(openOutline, in(second), of(lined)), 8) << "and the outlines";
  EXPECT_GT(MeanDifference(resetButton, in(second), of(before)), 100) << "but not the overlay";

  // Everything is back once the screenshots are written.
  EXPECT_FALSE(overlay.waiting);
  EXPECT_EQ(canvas.alpha, 1.0f);
  EXPECT_EQ(overlay.debugCanvas->alpha, 1.0f);
  EXPECT_EQ(material.GetFloat("_HideOutLine"), 0.0f);
  EXPECT_LT(MeanDifference(glyph, of(Screen()), of(before)), 8);
}

// Two fingers on a screenshot button, lifted in the same frame: one click
// is ignored while the other's screenshot is under way.
TEST_F(DebugOverlayTest, TwoClicksAtOnceTakeOneScreenshot) {
  MakeDebugFolder();
  StartView();
  Fingers(3);
  DebugButton& overlay = Overlay();
  for (const Ref<Button>& button : {overlay.takePictureButton, overlay.takePictureButton2}) {
    const std::size_t before = device.screenshots.saved.size();
    const Vector2 at = Centre(*button);
    device.Touches(Now(), 20, {at, at + Vector2{4, 0}}, 0.05);
    engine.Advance(0.3);
    EXPECT_EQ(device.screenshots.saved.size(), before + 1) << button->gameObject()->name;
  }
}

// A screenshot that cannot be written still brings back what it hid, and
// the next one is taken.
TEST_F(DebugOverlayTest, AFailedScreenshotClearsTheWait) {
  MakeDebugFolder();
  // A file where the folder should be: no one can write there, root included.
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/shots") << "not a folder";
  StartView();
  Fingers(3);
  DebugButton& overlay = Overlay();
  auto& material = *FindObjectOfType<OutlinesPostprocessed>()->postprocessMaterial;

  TapAt(Centre(*overlay.takePictureButton));
  EXPECT_TRUE(device.screenshots.saved.empty());
  bool reported = false;
  for (const std::string& line : device.Lines(LogLevel::Error)) reported |= line.find("screenshots:") == 0;
  EXPECT_TRUE(reported);
  EXPECT_FALSE(overlay.waiting);
  EXPECT_EQ(overlay.canvas->alpha, 1.0f);
  EXPECT_EQ(material.GetFloat("_HideOutLine"), 0.0f);

  TapAt(Centre(*overlay.takePictureButton2));
  EXPECT_FALSE(overlay.waiting);
  EXPECT_EQ(overlay.debugCanvas->alpha, 1.0f);

  std::filesystem::remove(folder + "/shots");
  TapAt(Centre(*overlay.takePictureButton));
  EXPECT_EQ(device.screenshots.saved.size(), 1u) << "the next screenshot is taken";
}

TEST_F(DebugOverlayTest, TheResetButtonStartsTheSessionOver) {
  MakeDebugFolder();
  StartView();
  Fingers(3);
  ASSERT_EQ(device.ar.state, kArSessionTracking);
  const int resets = device.ar.resets;
  device.Tap(Now(), 0, Centre(*Overlay().resetButton));
  engine.Advance(0.1);
  EXPECT_EQ(device.ar.resets, resets + 1);
  EXPECT_EQ(device.ar.state, kArSessionInitializing);
  engine.Advance(1);
  EXPECT_EQ(device.ar.state, kArSessionTracking) << "and it tracks again";
}

}  // namespace
}  // namespace orolume
