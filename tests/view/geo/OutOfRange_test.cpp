/*
 * Boots small scenes on a simulated device and drives the notice frame by frame, checking its
 * fades, its button and its layout. Boot sets the screen, registers a scene that builds the notice
 * and the GPS panel, and runs it until the notice has measured itself. The tests then call Open
 * and Close, advance the clock and read the public fields. The open and success flags are static,
 * so they outlive a scene and the tests set them explicitly where their value matters.
 */
#include "view/geo/OutOfRange.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "frame/SettingSwitch.h"
#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/device/Device.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "scenes/GPSInfoOutOfRangeAndGPSButtonTrees.h"
#include "view/geo/GPS.h"
#include "view/geo/GPSInfo.h"

namespace orolume {
namespace {

using namespace platform;

// The hub, and on a canvas the notice under the custom-location panel that
// its button opens.
class OutOfRangeTest : public ::testing::Test {
 protected:
  void Boot(int width = 1080, int height = 2340, float insetTop = 0, float insetBottom = 0) {
    // The safe area is measured from the bottom edge, so the bottom inset is its y and both insets
    // come off its height: 900 high with insets of 80 and 60 leaves 760.
    device.screen = {width, height, 440,
                     platform::Rect{0, insetBottom, static_cast<float>(width),
                                    static_cast<float>(height) - insetTop - insetBottom}};
    // The callback only fills notice and info when the scene is built, so both stay null until
    // engine.Boot has run.
    SceneManager::Register("NoticeTest", [this](Scene&) {
      scenes::Node("UI")->AddComponent<UI>();
      GameObject* canvas = scenes::Panel("Canvas");
      canvas->AddComponent<Canvas>();
      notice = scenes::BuildOutOfRangeTree(canvas, nullptr);
      info = scenes::BuildGPSInfoTree(canvas, nullptr, nullptr);
      notice->gpsInfo = info;
    });
    engine.Boot("NoticeTest");
    engine.Frames(3);
    // Open does nothing while this is false, so the tests using Boot start with it set.
    GPS::alreadySuccess = true;
  }

  GameObject* Root() const { return notice->transform()->parent()->gameObject(); }
  RectTransform* TextBlock() const { return static_cast<RectTransform*>(notice->panel->transform()); }
  RectTransform* IconBlock() const { return static_cast<RectTransform*>(notice->iconPanel->transform()); }
  Vector2 ButtonCentre() const { return notice->buttonBorder->rectTransform()->ScreenRect().center(); }
  // Frames until the layout has settled on its own sizes.
  void Settle() { engine.Frames(5); }

  device::Device device;
  // Takes a reference to device, so it has to be declared after it; members are destroyed in
  // reverse, and the engine goes first.
  Engine engine{device};
  OutOfRange* notice = nullptr;
  GPSInfo* info = nullptr;
};

TEST_F(OutOfRangeTest, ItClosesAfterItsFirstLayoutAndOpensOnlyAfterASuccessfulStart) {
  Boot();
  EXPECT_FALSE(Root()->activeSelf());
  EXPECT_TRUE(notice->alreadyResize);
  EXPECT_FALSE(notice->image->raycastTarget);

  GPS::alreadySuccess = false;
  notice->Open(true);
  EXPECT_FALSE(OutOfRange::open);
  EXPECT_FALSE(Root()->activeSelf());
  GPS::alreadySuccess = true;

  notice->Open(false);
  EXPECT_TRUE(OutOfRange::open);
  EXPECT_TRUE(Root()->activeSelf());
  EXPECT_TRUE(notice->image->raycastTarget);
  engine.Advance(0.1);
  // Read partway through the fade, so the second Open below can be shown to leave it exactly where
  // it was.
  const float rate = notice->rate;
  EXPECT_GT(rate, 0);
  EXPECT_LT(rate, 1);
  notice->Open(true);
  EXPECT_EQ(notice->rate, rate) << "a second open neither jumps nor restarts";
  engine.Advance(0.2);
  EXPECT_FLOAT_EQ(notice->rate, 1);
  EXPECT_FLOAT_EQ(notice->iconGroup->alpha, 1);
  EXPECT_FLOAT_EQ(notice->textGroup->alpha, 1);
  EXPECT_FLOAT_EQ(notice->image->color.a, 1) << "opaque, whatever the scene's alpha";
  EXPECT_FLOAT_EQ(notice->image->color.g, UI::themeColor.g);

  notice->Close();
  EXPECT_FALSE(OutOfRange::open);
  EXPECT_FALSE(notice->image->raycastTarget);
  EXPECT_FALSE(notice->buttonBorder->raycastTarget);
  // The object must outlast its fade: still active 0.35 s after Close, inactive by 0.45 s.
  engine.Advance(0.35);
  EXPECT_TRUE(Root()->activeSelf());
  engine.Advance(0.1);
  EXPECT_FALSE(Root()->activeSelf());
  EXPECT_EQ(notice->rate, 0);
  EXPECT_TRUE(notice->buttonBorder->raycastTarget) << "ready for the next opening";
  const double closedAt = UI::windowCloseTime;
  notice->Close();
  EXPECT_EQ(UI::windowCloseTime, closedAt) << "no window of the back-key order";
}

TEST_F(OutOfRangeTest, AfterAnInterruptedCloseTheButtonWaitsForTheFadeIn) {
  Boot();
  notice->Open(false);
  engine.Advance(0.5);
  // The sequence reopens the notice 0.1 s into its closing fade, while the button is still
  // disarmed by Close, so that the tap lands on a half-visible button.
  notice->Close();
  engine.Advance(0.1);
  notice->Open(false);
  engine.Frame();
  // The tap time is in seconds, hence the division of the engine's nanosecond clock.
  device.Tap(static_cast<double>(engine.nanos()) / 1e9, 0, ButtonCentre());
  engine.Advance(0.1);
  EXPECT_FALSE(GPSInfo::open) << "not armed while fading in";
  engine.Advance(0.3);
  ASSERT_TRUE(notice->buttonBorder->raycastTarget);

  device.TouchDown(0, ButtonCentre());
  engine.Frame();
  EXPECT_FLOAT_EQ(notice->buttonText->transform()->localScale().x, 0.97f);
  EXPECT_FLOAT_EQ(notice->buttonBorder->transform()->localScale().y, 0.97f);
  device.TouchUp(0, ButtonCentre());
  engine.Frame();
  EXPECT_FLOAT_EQ(notice->buttonText->transform()->localScale().x, 1);
  EXPECT_TRUE(GPSInfo::open) << "at once, without the confirmed-tap gate";
  EXPECT_FALSE(info->settingSwitch->gameObject()->activeSelf()) << "forced on and hidden";
}

TEST_F(OutOfRangeTest, TheBlocksShareTheScreenAndTheIconShrinksButNeverBelowNothing) {
  struct Case {
    const char* name;
    // Less the insets of 140, the three heights leave 2200, 760 and 260 pixels for the two blocks.
    int height;
    float insetTop, insetBottom;
    enum { kFull, kShrunk, kNone } icon;
  } cases[] = {
      {"tall", 2340, 80, 60, Case::kFull},
      {"short", 900, 80, 60, Case::kShrunk},
      {"shorter than the text block", 400, 80, 60, Case::kNone},
  };
  for (const Case& c : cases) {
    // Each case on a phone of its own.
    device::Device d;
    Engine e{d};
    d.screen = {1080, c.height, 440,
                platform::Rect{0, c.insetBottom, 1080, static_cast<float>(c.height) - c.insetTop - c.insetBottom}};
    OutOfRange* n = nullptr;
    SceneManager::Register("NoticeCase", [&n](Scene&) {
      scenes::Node("UI")->AddComponent<UI>();
      GameObject* canvas = scenes::Panel("Canvas");
      canvas->AddComponent<Canvas>();
      n = scenes::BuildOutOfRangeTree(canvas, nullptr);
    });
    e.Boot("NoticeCase");
    e.Frames(3);
    GPS::alreadySuccess = true;
    // Static, so a value left by an earlier test or case would make the Open below count as a
    // second one.
    OutOfRange::open = false;
    n->Open(true);
    e.Frames(5);
    const float dpi = UI::dpiScale;
    auto* text = static_cast<RectTransform*>(n->panel->transform());
    auto* icon = static_cast<RectTransform*>(n->iconPanel->transform());
    const float hT = text->rect().height, hI = icon->rect().height;
    const float free = static_cast<float>(c.height) - c.insetTop - c.insetBottom;
    EXPECT_EQ(n->info->fontSize, Mathf::RoundToInt(15 * dpi)) << c.name;
    EXPECT_EQ(n->gps->fontSize, Mathf::RoundToInt(8 * dpi)) << c.name;
    EXPECT_FLOAT_EQ(n->icon->sizeDelta.x, 70 * dpi) << c.name;
    const float s = icon->localScale().y;
    // The text keeps its full height and the icon takes what is left. With 260 free and a taller
    // text the quotient is negative, and the clamp turns it into 0 instead of a mirrored icon.
    EXPECT_FLOAT_EQ(s, std::clamp((free - hT) / hI, 0.0f, 1.0f)) << c.name;
    switch (c.icon) {
      case Case::kFull: EXPECT_EQ(s, 1) << c.name; break;
      case Case::kShrunk: EXPECT_TRUE(s > 0 && s < 1) << c.name << ": " << s; break;
      case Case::kNone: EXPECT_EQ(s, 0) << c.name; break;
    }
    // The spare height counts the icon unscaled, so it is 0 whenever the icon has to shrink. Half
    // of it, at most 40 dp, goes between the blocks and the rest is split evenly outside them: 100
    // spare pixels under the cap give a gap of 50 and edges of 25.
    const float r = std::max(0.0f, free - hT - hI);
    const float edge = (r - std::min(r / 2, 40 * dpi)) / 2;
    // The text is placed upwards from the bottom of the screen and the icon downwards from the
    // top, hence the opposite signs.
    EXPECT_FLOAT_EQ(text->anchoredPosition.y, c.insetBottom + edge) << c.name;
    EXPECT_FLOAT_EQ(icon->anchoredPosition.y, -c.insetTop - edge) << c.name;
    if (r > 0) {
      const float gap = icon->ScreenRect().yMin() - text->ScreenRect().yMax();
      EXPECT_NEAR(gap, std::min(r / 2, 40 * dpi), 0.01f) << c.name;
      EXPECT_LE(gap, 40 * dpi + 0.01f) << c.name;
    } else {
      EXPECT_EQ(edge, 0) << c.name << ": both blocks at the insets";
    }
    OutOfRange::open = false;
  }
}

TEST_F(OutOfRangeTest, AWidthChangeAloneDoesNotLayItOutAgain) {
  Boot();
  notice->Open(true);
  Settle();
  // The text block is 174 dp wide and centred, so each side gets half of what remains of 1080
  // pixels.
  const float side = (1080 - 174 * UI::dpiScale) / 2;
  EXPECT_FLOAT_EQ(TextBlock()->offsetMin().x, side);
  device.screen.width = 700;
  device.screen.safeArea.width = 700;
  Settle();
  EXPECT_FLOAT_EQ(TextBlock()->offsetMin().x, side) << "the width is not an input of the layout";
  // A height change triggers a new layout, which then also picks up the 700 pixel width set
  // earlier and leaves no side margin.
  device.screen.height = 2300;
  device.screen.safeArea.height = 2300;
  Settle();
  EXPECT_FLOAT_EQ(TextBlock()->offsetMin().x, 0) << "the height is, and the width then follows";
}

}  // namespace
}  // namespace orolume
