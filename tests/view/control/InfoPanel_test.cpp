/*
 * Tests the strip above the footer that shows position and altitude: which icons a call to Set
 * shows, how the icons animate, and how the row is sized for the density and the screen width. The
 * first fixture builds the strip alone on a simulated device, and its tests set the fix and the
 * GPS flags, call the panel and step the engine by hand, so elapsed time is a known number of
 * frames. The second starts the whole main view and ends by reading rendered pixels. The GPS,
 * InfoPanel and UI values are statics that outlive a test, so the first fixture sets what it needs
 * before it builds the strip and clears the flags afterwards.
 */
#include "view/control/InfoPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/Footer.h"
#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/render/render.h"
#include "platform/services/location.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "scenes/InfoPanelTree.h"
#include "tests/support/MainScene.h"
#include "view/geo/GPS.h"

namespace orolume {
namespace {

using namespace platform;

constexpr int kScreenWidth = 1080, kScreenHeight = 2340;
constexpr float kDpi = 192;  // two pixels per density unit
constexpr float kD = 2;
constexpr double kFrame = 1.0 / 60;
constexpr float kTolerance = 0.01f;

// A missing icon counts as not shown. The answer comes from the icon's own active flag, not from
// its parents or its alpha.
bool Shown(const Ref<Graphic>& icon) { return icon && icon->gameObject()->activeSelf(); }

// The strip as the main scene builds it, in a footer-wide band on a canvas,
// with the location service running and its accuracy already reported.
class InfoPanelTest : public ::testing::Test {
 protected:
  // The members are initialised before this body runs, so the engine already exists when the
  // objects are created. lastDpi is cleared because an earlier test may have left its own value in
  // the static.
  InfoPanelTest() {
    device.screen = {kScreenWidth, kScreenHeight, kDpi, Rect{0, 0, kScreenWidth, kScreenHeight}};
    UI::lastDpi = 0;
    UI::CalculatScale();
    // The fourth number is the accuracy in metres. 5 is well inside the 30 m limit, so a test
    // starts without a reason to warn.
    device.location.SetFix(23.5f, 121, 1200, 5, 8);
    device.location.StartSequence({{LocationServiceStatus::Running, 0}});
    device.location.Start(1, 1);
    GPS::alreadySuccess = true;
    GPS::canCheckAccuracy = true;

    GameObject* canvas = scenes::Panel("Canvas");
    canvas->AddComponent<Canvas>();
    panel = scenes::BuildInfoPanelTree(scenes::Panel("Footer", canvas));
  }
  // Without this reset the next test in the same process would start with the accuracy check
  // armed, or with a leftover custom position or warning.
  ~InfoPanelTest() override {
    GPS::alreadySuccess = false;
    GPS::canCheckAccuracy = false;
    GPS::custom = false;
    InfoPanel::gpsWarning = false;
    InfoPanel::outOfAccuracy = false;
  }

  // Repeats the constructor's fix with another accuracy, so a changed warning can come from the
  // accuracy alone.
  void SetAccuracy(float metres) { device.location.SetFix(23.5f, 121, 1200, metres, 8); }

  // Frames until the row has its design size and its icons' padding; the
  // layout runs after the strip's step, so a layout change shows a frame on.
  void LayOut() {
    for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
  }

  float SiteScale() const { return panel->siteIcon->transform()->localScale().x; }

  // The engine is built from the device, so the device has to be declared first; it is then also
  // destroyed after the engine.
  device::Device device;
  Engine engine{device};
  InfoPanel* panel = nullptr;
};

// The table separates three results. outOfAccuracy needs 30 m or worse and a location that is on
// or custom; gpsWarning needs the same but no custom position; the icon shows for gpsWarning, or
// when location is off without a custom position. The limit is inclusive: 29.9 passes and 30
// warns.
TEST_F(InfoPanelTest, TheAccuracyRuleAndTheIconsItShows) {
  struct Case {
    const char* name;
    float accuracy;
    bool custom;
    bool locationOn;
    bool gpsWarning, outOfAccuracy, warningShown;
  } cases[] = {
      {"just inside", 29.9f, false, true, false, false, false},
      {"exactly 30 m", 30, false, true, true, true, true},
      {"custom, just inside", 29.9f, true, true, false, false, false},
      {"custom, exactly 30 m", 30, true, true, false, true, false},
      {"custom, 50 m", 50, true, true, false, true, false},
      // Switched off, the service reports no accuracy, yet the icon warns.
      {"location off", 50, false, false, false, false, true},
      // A custom position counts as location on.
      {"location off, custom", 50, true, false, false, true, false},
  };
  engine.Frame(kFrame);
  // The cases share one panel, so they also check that Set clears what the case before it left:
  // the second case raises the warning and the third expects it gone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetAccuracy(c.accuracy);
    device.location.enabledByUser = c.locationOn;
    GPS::custom = c.custom;
    // Set judges the accuracy, the switch and GPS::custom during the call, so they are put in
    // place first and no frame is needed before the checks.
    panel->Set("23.5°N  121°E", c.custom);
    EXPECT_EQ(InfoPanel::gpsWarning, c.gpsWarning);
    EXPECT_EQ(InfoPanel::outOfAccuracy, c.outOfAccuracy);
    EXPECT_EQ(Shown(panel->warningIcon), c.warningShown);
    // The lock and the site icon exclude each other, and the custom flag picks one. The edit icon
    // stays in every case.
    EXPECT_EQ(Shown(panel->lockIcon), c.custom);
    EXPECT_EQ(Shown(panel->siteIcon), !c.custom);
    EXPECT_TRUE(Shown(panel->editIcon));
    EXPECT_EQ(panel->info->text, "23.5°N  121°E");
  }
}

TEST_F(InfoPanelTest, NoWarningBeforeTheAccuracyIsArmed) {
  // The fixture has armed the check, so it is disarmed before Set. 80 m is far past the limit,
  // which leaves the flag as the reason for the silence.
  GPS::canCheckAccuracy = false;
  SetAccuracy(80);
  panel->Set("23.5°N  121°E", false);
  EXPECT_FALSE(InfoPanel::gpsWarning);
  EXPECT_FALSE(InfoPanel::outOfAccuracy);
  EXPECT_FALSE(Shown(panel->warningIcon));
}

TEST_F(InfoPanelTest, TheMovingIconCrossFadesWithTheWarningAndReversesWithoutAJump) {
  engine.Frame(kFrame);
  // At rest the rate is 0, which scales the site icon to nothing and leaves the warning icon at
  // full size and opacity.
  EXPECT_EQ(SiteScale(), 0) << "still at start";
  EXPECT_EQ(panel->warningIcon->transform()->localScale().x, 1);
  EXPECT_EQ(panel->warningIcon->color.a, 1);

  panel->Moving(true);
  for (int i = 0; i < 9; ++i) engine.Frame(kFrame);
  // Nine frames are 0.15 s, half of the 0.3 s, so the rate is 1 - 0.0625 = 0.9375.
  const float half = 1 - std::pow(0.5f, 4);  // out-quart halfway through 0.3 s
  EXPECT_NEAR(panel->rate, half, 1e-4);
  // One rate drives both icons: the site icon takes it as scale and alpha, the warning icon takes
  // 1 minus it, so the two add up to 1 at each moment.
  EXPECT_FLOAT_EQ(SiteScale(), panel->rate);
  EXPECT_FLOAT_EQ(panel->siteIcon->color.a, panel->rate);
  EXPECT_FLOAT_EQ(panel->warningIcon->transform()->localScale().x, 1 - panel->rate);
  EXPECT_FLOAT_EQ(panel->warningIcon->color.a, 1 - panel->rate);

  panel->Moving(false);
  float last = panel->rate;
  engine.Frame(kFrame);
  // The factor left after one frame is (59/60)^4, about 0.935, so the rate should be 0.9375 *
  // 0.935, about 0.877. A fade that restarted from 1 would give 0.935 and show as a jump.
  const float first = 1 - std::pow(1 - static_cast<float>(kFrame), 4);  // out-quart over 1 s, one frame in
  EXPECT_NEAR(panel->rate, half * (1 - first), 1e-4) << "from where it was, not from an end";
  // Falling every frame, reaching 0 after 1 s.
  for (int i = 1; i < 60; ++i) {
    last = panel->rate;
    engine.Frame(kFrame);
    ASSERT_LT(panel->rate, last) << i;
  }
  // One frame before the loop and 59 in it make the full second. The end must be exactly 0, not
  // merely close to it.
  EXPECT_EQ(panel->rate, 0);
  EXPECT_EQ(SiteScale(), 0);
  EXPECT_EQ(panel->warningIcon->color.a, 1);
}

TEST_F(InfoPanelTest, TheMovingIconSpinsClockwiseAndTheLockBlinksOnceASecond) {
  panel->Moving(true);
  engine.Frame(kFrame);
  const float start = panel->siteIcon->transform()->localEulerAngles().z;
  for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
  // Clockwise lowers z, and 30 frames at 3 degrees make 90. Adding 360 before fmod covers the
  // wrap: from 30 down to 300 gives 30 - 300 + 360 = 90.
  EXPECT_NEAR(std::fmod(start - panel->siteIcon->transform()->localEulerAngles().z + 360, 360), 90, 0.01f)
      << "180 degrees a second, clockwise";

  GPS::custom = true;
  panel->Set("23.47009°N  120.9573°E", true);
  // Opaque, then eased in-out (quint) to gone at half a second and back by
  // a whole one. Each frame shows the phase that the frames before it reached.
  struct Step {
    // Frames are counted from the previous step, not from Set. After 1 + 12 frames the phase shown
    // is 12/60 = 0.2 s, which is 0.4 of the half-second fade, so the alpha is 1 - 16 * 0.4^5,
    // about 0.836.
    int frames;
    float alpha;
  } steps[] = {{1, 1},  {12, 1 - 16 * std::pow(0.4f, 5)}, {3, 0.5f}, {3, 16 * std::pow(0.4f, 5)},
                 {12, 0}, {15, 0.5f},                         {15, 1}};
  int frames = 0;
  for (const Step& s : steps) {
    for (int i = 0; i < s.frames; ++i) engine.Frame(kFrame);
    frames += s.frames;
    EXPECT_NEAR(panel->lockIcon->color.a, s.alpha, 1e-3) << frames << " frames";
  }

  panel->Set("23.47009°N  120.9573°E", true);
  engine.Frame(kFrame);
  EXPECT_EQ(panel->lockIcon->color.a, 1) << "a new Set restarts the blink";
}

TEST_F(InfoPanelTest, TheStripRowBlockAndIconsAtADensityScale) {
  panel->Set("23.5°N  121°E", false);
  panel->SetAltitude("  1200m");
  LayOut();
  const auto* strip = static_cast<const RectTransform*>(panel->transform());
  EXPECT_FLOAT_EQ(strip->sizeDelta.y, 18.6f * kD);
  EXPECT_NEAR(strip->ScreenRect().width, kScreenWidth, kTolerance) << "across the footer";
  // The row's rect is its size before scaling and ScreenRect is the size after it; the
  // expectations below convert from one to the other with k.
  const Rect design = panel->row->rect();
  const float h = design.height, w = design.width;
  ASSERT_GT(h, 0);
  EXPECT_EQ(panel->row->anchoredPosition, (Vector2{0, -4.5f * kD}));
  // The row is scaled to 9.6 units, 19.2 pixels here. With 4.5 units of padding above and below,
  // that makes the strip's 18.6.
  const float k = 9.6f * kD / h;
  EXPECT_FLOAT_EQ(panel->row->localScale().x, k);
  const Rect row = panel->row->ScreenRect();
  EXPECT_NEAR(row.height, 9.6f * kD, kTolerance);
  EXPECT_NEAR(strip->ScreenRect().yMax() - row.yMax(), 4.5f * kD, kTolerance) << "the padding above the row";

  // An icon is h wide and centred 0.75h outside the text, so its outer edge lies 1.25h out, and
  // the padding reserves that much. The padding is a whole number: an h of 50 gives 62, not 62.5.
  const int side = static_cast<int>(1.25f * h);
  EXPECT_EQ(panel->layout->padding.left, side);
  EXPECT_EQ(panel->layout->padding.right, side);
  EXPECT_NEAR(w, static_cast<float>(2 * side) + panel->info->preferredWidth() + panel->altitudeInfo->preferredWidth(),
              0.5f)
      << "the padding is part of the row";
  // The block is 20 units, 40 pixels here, wider than the row as scaled.
  EXPECT_FLOAT_EQ(panel->block->sizeDelta.x, 20 * kD + w * k);
  EXPECT_NEAR(panel->block->ScreenRect().height, 18.6f * kD, kTolerance) << "as tall as the strip";

  // The icons stand in the row's padding, h by h before the row's scale.
  const Rect position = panel->info->rectTransform()->ScreenRect();
  const Rect altitude = panel->altitudeInfo->rectTransform()->ScreenRect();
  for (const Ref<Graphic>* icon : {&panel->warningIcon, &panel->siteIcon, &panel->lockIcon, &panel->editIcon}) {
    EXPECT_EQ((*icon)->rectTransform()->sizeDelta, (Vector2{h, h}));
    // The loop holds pointers to the panel's own fields, so comparing addresses tells the edit
    // icon, on the right, from the three on the left.
    EXPECT_EQ((*icon)->rectTransform()->anchoredPosition.x, icon == &panel->editIcon ? 0.75f * h : -0.75f * h);
  }
  // Set was called without a custom position, which hides the lock, so it is switched on before it
  // is measured.
  panel->lockIcon->gameObject()->SetActive(true);
  for (const Ref<Graphic>* icon : {&panel->warningIcon, &panel->lockIcon}) {
    const Rect r = (*icon)->rectTransform()->ScreenRect();
    EXPECT_NEAR(r.center().x, position.x - 0.75f * h * k, kTolerance);
    EXPECT_NEAR(r.center().y, position.center().y, kTolerance);
    // Truncating the padding loses less than one design pixel, which is k on the screen, so an
    // icon may stick out by that much.
    EXPECT_GE(r.x, row.x - k) << "inside the row, but for the padding's truncation";
  }
  const Rect edit = panel->editIcon->rectTransform()->ScreenRect();
  EXPECT_NEAR(edit.center().x, altitude.xMax() + 0.75f * h * k, kTolerance);
  EXPECT_LE(edit.xMax(), row.xMax() + k);

  // A new density lays the strip out again.
  device.screen.dpi = 288;
  UI::CalculatScale();
  LayOut();
  // 288 dpi gives a scale of 3, so the strip grows from 37.2 to 55.8 pixels, and the row follows
  // through a new scale while its design size and padding stay.
  EXPECT_FLOAT_EQ(strip->sizeDelta.y, 18.6f * 3);
  EXPECT_EQ(panel->row->anchoredPosition, (Vector2{0, -4.5f * 3}));
  EXPECT_NEAR(panel->row->ScreenRect().height, 9.6f * 3, kTolerance);
  EXPECT_EQ(panel->layout->padding.left, side) << "the icons are placed once";
}

TEST_F(InfoPanelTest, APositionWiderThanTheScreenScalesTheWholeRowToTheScreenWidth) {
  panel->Set(std::string(60, 'W') + "  " + std::string(60, 'W'), false);
  panel->SetAltitude("  1200m");
  LayOut();
  const Rect design = panel->row->rect();
  // Makes sure that the text is long enough: if the row fitted at the normal height, the width
  // limit below would not be exercised.
  ASSERT_GT(design.width * 9.6f * kD / design.height, kScreenWidth) << "too wide at the strip's height";
  const float k = panel->row->localScale().x;
  // The width now decides the scale instead of the height: a design width of 2700, say, would give
  // 1080 / 2700 = 0.4, and the row becomes lower than 9.6 units.
  EXPECT_FLOAT_EQ(k, kScreenWidth / design.width);
  const Rect row = panel->row->ScreenRect();
  EXPECT_NEAR(row.width, kScreenWidth, kTolerance);
  EXPECT_NEAR(row.x, 0, kTolerance);
  EXPECT_LT(row.height, 9.6f * kD);
  // Icons included.
  EXPECT_GE(panel->warningIcon->rectTransform()->ScreenRect().x, -k);
  EXPECT_LE(panel->editIcon->rectTransform()->ScreenRect().xMax(), kScreenWidth + k);
  EXPECT_NEAR(panel->warningIcon->rectTransform()->ScreenRect().height, design.height * k, kTolerance);
}

// ---- in the main scene -------------------------------------------------------------

class InfoPanelSceneTest : public testing::MainSceneTest {};

TEST_F(InfoPanelSceneTest, TheStripStandsOnTheFooterButtonsAndShowsThePosition) {
  StartView();
  // The scene brings its own screen, so sizes are taken from the scale in force and not from kD.
  const float d = UI::dpiScale;
  const auto* footer = FindObjectOfType<Footer>();
  const auto* panel = FindObjectOfType<InfoPanel>();
  ASSERT_TRUE(footer && panel);
  EXPECT_EQ(panel->info->text, "23.47009°N  120.9573°E");
  // Position and altitude are separate texts side by side; the two leading spaces keep them apart.
  EXPECT_EQ(panel->altitudeInfo->text.substr(0, 2), "  ");

  const Rect strip = static_cast<const RectTransform*>(panel->transform())->ScreenRect();
  const Rect content = footer->content->ScreenRect();
  // Screen y grows upwards, so the strip's lower edge has to meet the top of the footer's content.
  EXPECT_NEAR(strip.y, content.yMax(), 0.01f) << "on the buttons";
  EXPECT_NEAR(strip.height, 18.6f * d, 0.01f);
  EXPECT_NEAR(strip.x, 0, 0.01f);
  EXPECT_NEAR(strip.width, kWidth, 0.01f);
  const Rect row = panel->row->ScreenRect();
  EXPECT_NEAR(row.height, 9.6f * d, 0.01f);
  EXPECT_NEAR(row.center().x, kWidth / 2.0f, 0.5f);

  // Drawn and uncovered: white ink over the dark block, in the position text's box.
  Renderer::Render();
  const Texture2D& screen = Renderer::ReadScreen();
  const Rect text = panel->info->rectTransform()->ScreenRect();
  int ink = 0, dark = 0;
  // Starting one pixel in keeps the box's partly covered edge pixels out of the count.
  for (int y = static_cast<int>(text.y) + 1; y < static_cast<int>(text.yMax()); ++y) {
    for (int x = static_cast<int>(text.x) + 1; x < static_cast<int>(text.xMax()); ++x) {
      const Color32 c = screen.GetPixel(x, y);
      // A pixel is ink when its darkest channel is bright and dark when its brightest channel is
      // low. The blended edges of the letters fall between and count as neither.
      if (std::min({c.r, c.g, c.b}) >= 230) ++ink;
      if (std::max({c.r, c.g, c.b}) <= 90) ++dark;
    }
  }
  const int area = static_cast<int>(text.width * text.height);
  // The limits follow the size of the box: one of 300 by 20 pixels needs more than 300 ink and
  // more than 2000 dark pixels.
  EXPECT_GT(ink, area / 20) << "the words show";
  EXPECT_GT(dark, area / 3) << "on the block";
}

}  // namespace
}  // namespace orolume
