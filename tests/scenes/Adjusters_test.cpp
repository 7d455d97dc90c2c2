// The adjusters in the real main scene, as drawn: each keeps to its own place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frame/UI.h"
#include "platform/core/object.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "startup/Tracking.h"
#include "tests/support/MainScene.h"

namespace orolume {
namespace {

using namespace platform;

Rect ScreenRectOf(const char* path) {
  const GameObject* g = GameObject::Find(path);
  EXPECT_NE(g, nullptr) << path;
  return g ? static_cast<const RectTransform*>(g->transform())->ScreenRect() : Rect{};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

int Brightness(const Texture2D& screen, float x, float y) {
  const Color32 c = screen.GetPixel(static_cast<int>(x), static_cast<int>(y));
  return (c.r + c.g + c.b) / 3;
}

class AdjustersTest : public testing::MainSceneTest {};

// The ruler's strip runs far past its band on either side; only the band
// shows its dark track.
TEST_F(AdjustersTest, TheRulersTrackIsDrawnOnlyWithinItsBand) {
  StartView();
  const Rect band = ScreenRectOf("VisibilitySlider/Block");
  const Rect strip = ScreenRectOf("VisibilitySlider/Ruler");
  ASSERT_GT(band.x, 40) << "the band leaves room beside it";
  ASSERT_LT(strip.x, band.x) << "the strip reaches past the band";
  Renderer::Render();
  const Texture2D& screen = Renderer::ReadScreen();
  const float y = strip.y + strip.height / 2, above = strip.y + strip.height * 4;
  for (const float x : {band.x - 20, band.x / 2}) {
    EXPECT_LE(std::abs(Brightness(screen, x, y) - Brightness(screen, x, above)), 4)
        << "no track beside the band, at " << x;
  }
  EXPECT_LT(Brightness(screen, band.x + 20, y), Brightness(screen, band.x + 20, above) - 4) << "the track in the band";
}

// Held off its middle, the height bar shows its popup beside itself, towards
// the screen's middle, not over the labels in the middle.
TEST_F(AdjustersTest, TheHeightBarsPopupStandsBesideTheBar) {
  StartView();
  const Rect bar = ScreenRectOf("Height/HeightBar");
  const Vector2 from = bar.center();
  device.Drag(Now(), 0, from, from + Vector2{0, 300}, 2, 40);
  engine.Advance(1.5);
  const GameObject* popup = GameObject::Find("Height/HeightInfo");
  ASSERT_NE(popup, nullptr);
  ASSERT_GT(CanvasGroup::EffectiveAlpha(popup), 0.5f) << "the popup shows";
  const Rect info = static_cast<const RectTransform*>(popup->transform())->ScreenRect();
  const Rect track = ScreenRectOf("Height/HeightBar/Background");
  const float gap = 10 * UI::dpiScale;
  EXPECT_LE(info.x + info.width, track.x) << "left of the bar";
  EXPECT_GE(info.x + info.width, track.x - gap) << "right beside it";
  EXPECT_NEAR(info.center().y, bar.center().y, 1) << "level with the bar's middle";
}

// The tracking banner hangs under the header's buttons, over the compass
// strip; the roll bar, which hangs under the strip, moves below it.
TEST_F(AdjustersTest, TheTrackingBannerAndTheRollBarEachHaveTheirOwnPlace) {
  StartView();
  device.LoseTracking(Now(), 5);
  engine.Advance(4);
  ASSERT_TRUE(Tracking::open);
  const Rect banner = ScreenRectOf("Canvas/Tracking/Panel");
  const Rect rollBar = ScreenRectOf("Canvas/Header/RollBar");
  ASSERT_GT(banner.height, 0);
  EXPECT_FALSE(Overlap(banner, rollBar)) << "banner from " << banner.y << " to " << banner.y + banner.height
                                         << ", roll bar from " << rollBar.y << " to " << rollBar.y + rollBar.height;
}

}  // namespace
}  // namespace orolume
