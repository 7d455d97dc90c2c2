// The banner advert in the real main scene: it starts once the terrain
// spinner first closed, and the footer stands above it.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/Footer.h"
#include "frame/UI.h"
#include "platform/core/object.h"
#include "platform/render/render.h"
#include "platform/render/texture.h"
#include "platform/ui/draw.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "platform/ui/draw.h"
#include "tests/support/MainScene.h"
#include "view/geo/LoadingTerrain.h"

namespace orolume {
namespace {

using namespace platform;

using AdvertSceneTest = testing::MainSceneTest;

constexpr double kSettleSeconds = 5;

TEST_F(AdvertSceneTest, TheBannerShowsAfterTheTerrainSpinnerClosedAndTheFooterStandsAboveIt) {
  engine.Boot("Map");
  while (!LoadingTerrain::finish && Now() < 10) {
    EXPECT_EQ(device.ads.consentUpdates, 0) << "no advert before the first terrain has loaded";
    engine.Frame();
  }
  ASSERT_TRUE(LoadingTerrain::finish);
  engine.Advance(kSettleSeconds);
  ASSERT_TRUE(device.ads.banner.loaded && device.ads.banner.visible) << "the banner shows";
  const float banner = device.ads.banner.heightPixels;
  EXPECT_EQ(banner, std::round(50 * UI::dpiScale)) << "50 units high";
  EXPECT_EQ(UI::paddingBottom, banner + kBottomInset);
  EXPECT_EQ(device.ads.consentUpdates, 1);
  EXPECT_EQ(device.ads.loadRequests, 1);

  // What a finger meets: the banner over the inset, the footer's buttons over it.
  const float bannerTop = kBottomInset + banner;
  const GameObject* atBanner = ui::Raycast({kWidth / 2.0f, kBottomInset + banner / 2});
  ASSERT_NE(atBanner, nullptr);
  while (atBanner->parent()) atBanner = atBanner->parent();
  EXPECT_EQ(atBanner->name, "BannerView");
  const auto* photo = dynamic_cast<const RectTransform*>(GameObject::Find("Photo")->transform());
  ASSERT_NE(photo, nullptr);
  EXPECT_GE(photo->ScreenRect().y, bannerTop) << "the photo button stands above the banner";
  EXPECT_EQ(ui::Raycast(photo->ScreenRect().center())->name, "Photo");
  EXPECT_GE(Footer::height, bannerTop) << "and so the bands on the footer";

  // The banner is the phone's view over the app: the display shows it, the
  // app's own frame (and so its photos) does not hold it.
  Renderer::Render();
  Texture2D display = Renderer::ReadScreen();
  const int x = kWidth / 2, y = static_cast<int>(kBottomInset + banner / 4);
  const Color32 inFrame = display.GetPixel(x, y);
  ui::DrawOverlays(display);
  const Color32 shown = display.GetPixel(x, y);
  EXPECT_GT(shown.r + shown.g + shown.b, 3 * 200) << "a light box";
  EXPECT_NE(inFrame.r + inFrame.g + inFrame.b, shown.r + shown.g + shown.b);
}

}  // namespace
}  // namespace orolume
