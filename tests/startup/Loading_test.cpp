/*
 * Boots the real "Map" scene on a simulated phone and checks what the start-up screen shows while
 * it waits. The tests script the device first, boot, then advance simulated time and read the
 * message, ellipsis, button and role from Loading. Between them they follow the screen from the AR
 * check and install, through the location service and its failures, to the first map load and the
 * closing fade that hands over to Tracking. The two table-driven tests build a new device and
 * engine for each row, while the others use the fixture's pair. Loading keeps supported, open and
 * loadMapStep as statics, so a test can set or read them without an instance.
 */
#include "startup/Loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/services/ar.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/Scenes.h"
#include "startup/LoadingButton.h"
#include "startup/Tracking.h"
#include "view/geo/GPS.h"

namespace orolume {
namespace {

using namespace platform;

const std::string kWait = "請稍後...";
// Messages are compared whole, so wherever the screen passes a text through HairSpaced the
// expected one must go through it too, with the three dots added outside the call.
const std::string kCannotStart = HairSpaced("無法啟動 Google AR 服務");
const std::string kCannotInstall = HairSpaced("無法安裝 Google AR 服務，請先關閉 APP 後再重試");
const std::string kNotSupported = HairSpaced("您的設備不支援 Google AR 服務，無法使用本程式");
const std::string kNeedInstall = HairSpaced("需要安裝最新版的 Google AR 服務，才能繼續使用");
const std::string kInstalling = HairSpaced("正在安裝 Google AR 服務") + "...";
const std::string kGettingGPS = HairSpaced("正在取得 GPS 座標") + "...";
const std::string kTurnOn = "請開啟手機的定位服務";
const std::string kRetrying = HairSpaced("正在嘗試重新取得 GPS 座標") + "...";
const std::string kTimedOut = "作業逾時，無法取得 GPS 座標";
const std::string kLoadingData = "資料讀取中...";

class LoadingTest : public ::testing::Test {
 protected:
  // Scripted device state such as the AR state or a location sequence has to be set before this
  // call, because the first frames already act on it. The scenes are registered first so that
  // "Map" can be booted by name.
  void Boot() {
    scenes::RegisterAll();
    engine.Boot("Map");
    loading = FindObjectOfType<Loading>();
    ASSERT_NE(loading, nullptr);
  }
  std::string Info() const { return loading->info->text; }
  // The gap is an object of its own, active beside messages that end in three dots, such as kWait
  // and kRetrying, and inactive beside kTurnOn.
  bool Ellipsis() const { return loading->ellipsisGap->gameObject()->activeSelf(); }
  bool ButtonShown() const { return loading->button->activeSelf(); }
  int Role() const { return loading->loadingButton->type; }

  // Declared before the engine, which is built on it: members are constructed in this order and
  // destroyed in reverse, so the device outlives the engine.
  device::Device device;
  Engine engine{device};
  Loading* loading = nullptr;
};

TEST_F(LoadingTest, EachWaitingStateShowsItsMessageAndButton) {
  struct Case {
    const char* name;
    int state;
    bool supported;
    std::string info;
    bool ellipsis, button;
    int role;
    std::string label;
  };
  // Both state 1 rows differ only in supported, which alone picks between the "not supported" and
  // "cannot install" texts. Role and label are checked even where the button is hidden, and there
  // they stay at the install role, 0. State 9 stands for a value the screen does not know: no text
  // and no button.
  const Case cases[] = {
      {"none", 0, false, kCannotStart, false, true, 1, "關閉APP"},
      {"unsupported", 1, false, kNotSupported, false, true, 1, "關閉APP"},
      {"unsupported after install", 1, true, kCannotInstall, false, true, 1, "關閉APP"},
      {"checking", 2, false, kWait, true, false, 0, "立即安裝"},
      {"needs install", 3, false, kNeedInstall, false, true, 0, "立即安裝"},
      {"installing", 4, false, kInstalling, true, false, 0, "立即安裝"},
      {"unknown", 9, false, "", false, false, 0, "立即安裝"},
  };
  for (const Case& c : cases) {
    device::Device d;
    d.ar.state = c.state;
    Engine e{d};
    scenes::RegisterAll();
    // Written for each row, since a static would otherwise carry the value of the row before, and
    // written before the boot so that the first frame sees it.
    Loading::supported = c.supported;
    e.Boot("Map");
    e.Frames(3);
    Loading* l = FindObjectOfType<Loading>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->info->text, c.info) << c.name;
    EXPECT_EQ(l->ellipsisGap->gameObject()->activeSelf(), c.ellipsis) << c.name;
    EXPECT_EQ(l->button->activeSelf(), c.button) << c.name;
    EXPECT_EQ(l->loadingButton->type, c.role) << c.name;
    EXPECT_EQ(l->loadingButton->buttonText->text, c.label) << c.name;
    EXPECT_FALSE(l->isStartGPS) << c.name;
  }
}

TEST_F(LoadingTest, ReadyEnablesTheSessionInThatFrameAndItsTrackingStartsTheLocation) {
  device.ar.state = kArCheckingAvailability;
  device.ar.initialisingSeconds = 0.5;
  device.At(0.5, [](device::Device& d) { d.ar.state = kArReady; });
  Boot();
  // Looping on the state instead of counting frames makes the checks below land on the very frame
  // in which it changes. The session must already be enabled when the loop ends, not one frame
  // later.
  while (device.ar.state == kArCheckingAvailability) {
    EXPECT_FALSE(loading->arSession->enabled());
    engine.Frame();
  }
  EXPECT_TRUE(loading->arSession->enabled());
  EXPECT_EQ(Info(), kWait);
  while (device.ar.state == kArReady) {
    EXPECT_EQ(Info(), kWait);
    EXPECT_FALSE(loading->isStartGPS);
    engine.Frame();
  }
  EXPECT_EQ(device.ar.state, kArSessionInitializing);
  // One frame after the session reports that it is initializing, the location start is under way;
  // the screen does not wait for full tracking.
  engine.Frame();
  EXPECT_TRUE(loading->isStartGPS);
  EXPECT_EQ(Info(), kGettingGPS);
  EXPECT_EQ(device.ar.sessionEnables, 1);
}

TEST_F(LoadingTest, TapOnInstallThenUnsupportedShowsTheCannotInstallMessage) {
  device.ar.state = kArNeedsInstall;
  device.ar.installOutcome = kArUnsupported;
  device.ar.installSeconds = 2;
  Boot();
  engine.Frames(3);
  ASSERT_TRUE(ButtonShown());
  const Vector2 centre = static_cast<RectTransform*>(loading->button->transform())->ScreenRect().center();
  device.Tap(0.2, 0, centre);
  engine.Advance(0.5);
  // The tap itself sets this flag. When the install then ends in kArUnsupported, the flag makes
  // the screen blame the installation and not the device.
  EXPECT_TRUE(Loading::supported);
  EXPECT_EQ(device.ar.installRequests, 1);
  EXPECT_EQ(Info(), kInstalling);
  EXPECT_FALSE(ButtonShown());
  engine.Advance(2);
  EXPECT_EQ(Info(), kCannotInstall);
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(Role(), LoadingButton::kCloseApp);
}

TEST_F(LoadingTest, LocationOffShowsItsTextAndTheCustomButtonThenRetriesAfterTheDelay) {
  device.location.enabledByUser = false;
  device.location.SetFix(23.47009f, 120.95732f, 3000, 5, 5);
  device.At(1.0, [](device::Device& d) { d.location.enabledByUser = true; });
  Boot();
  engine.Frame();
  EXPECT_EQ(Info(), kTurnOn);
  EXPECT_FALSE(Ellipsis());
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(Role(), LoadingButton::kCustomGPS);
  EXPECT_EQ(loading->loadingButton->buttonText->text, "自訂GPS座標");
  // The service is on from 1.0 s, yet at about 1.2 s nothing has changed: the screen looks again
  // only when its retry delay runs out, which happens before 1.4 s.
  engine.Advance(1.2);
  EXPECT_EQ(Info(), kTurnOn);
  EXPECT_EQ(device.location.startCount, 0);
  engine.Advance(0.2);
  EXPECT_EQ(Info(), kRetrying);
  EXPECT_TRUE(Ellipsis());
  // The button from the failure stays during the retry, so a position can still be typed; it goes
  // once the map load begins.
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(device.location.startCount, 1);
  engine.Advance(1.2);
  EXPECT_GE(Loading::loadMapStep, 1);
  EXPECT_EQ(Info(), kLoadingData);
  EXPECT_FALSE(ButtonShown());
}

TEST_F(LoadingTest, TimeOutsKeepTheirMessageAndTheButtonFromTheFirstOne) {
  // A service that stays at Initializing never succeeds or fails, so each attempt can end only by
  // timing out.
  device.location.StartSequence({{LocationServiceStatus::Initializing, 0}});
  Boot();
  engine.Advance(20.5);
  EXPECT_EQ(Info(), kTimedOut);
  EXPECT_TRUE(ButtonShown());
  // Hidden by hand: a later failure must not set it again.
  loading->button->SetActive(false);
  // The third one comes at about 62.6 s.
  for (int second = 0; second < 43; ++second) {
    engine.Advance(1);
    // Unlike the retry after a switched-off service, the later attempts do not bring up kRetrying;
    // the time-out text stays throughout.
    EXPECT_EQ(Info(), kTimedOut) << second;
    EXPECT_FALSE(ButtonShown()) << second;
  }
  // 20.5 s and 43 s make 63.5 s, just past the third time-out, so three starts have been made and
  // no map load has begun.
  EXPECT_EQ(device.location.startCount, 3);
  EXPECT_EQ(Loading::loadMapStep, 0);
}

TEST_F(LoadingTest, DensityAndWidthLayOutTheColumn) {
  struct Case {
    float dpi;
    int width;
    int fontSize, padding, top;
    float spacing, icon, side;
  };
  // 12.5 and 22.5 round to even; paddings and the icon's half truncate.
  const Case cases[] = {
      {120, 1080, 12, 12, 12 + 37, 6, 75, (1080 - 206.25f) / 2},
      {72, 1080, 8, 7, 7 + 22, 3.5f, 45, (1080 - 123.75f) / 2},
      {216, 300, 22, 22, 22 + 67, 11, 135, 0},
  };
  // At 120 dpi the scale is 1.25: the icon is 60 * 1.25 = 75, its half adds 37 to the top padding
  // of 12, and the column is 165 * 1.25 = 206.25 wide. Spacing is half the truncated padding, not
  // half the font size: at 72 dpi it is 7 / 2 = 3.5, although the font is 8. At 216 dpi the column
  // would need 371.25 on a screen 300 wide, so the side margin stops at 0.
  for (const Case& c : cases) {
    device::Device d;
    d.screen.dpi = c.dpi;
    d.screen.width = c.width;
    d.ar.state = kArCheckingAvailability;
    Engine e{d};
    scenes::RegisterAll();
    e.Boot("Map");
    e.Frames(2);
    Loading* l = FindObjectOfType<Loading>();
    ASSERT_NE(l, nullptr);
    const float scale = c.dpi / 96;
    EXPECT_EQ(l->info->fontSize, c.fontSize) << c.dpi;
    EXPECT_EQ(l->ellipsisGap->fontSize, c.fontSize) << c.dpi;
    EXPECT_EQ(l->layout->padding.left, c.padding) << c.dpi;
    EXPECT_EQ(l->layout->padding.bottom, c.padding) << c.dpi;
    EXPECT_EQ(l->layout->padding.top, c.top) << c.dpi;
    EXPECT_FLOAT_EQ(l->layout->spacing, c.spacing) << c.dpi;
    EXPECT_FLOAT_EQ(l->button->transform()->localScale().x, 0.1f * scale) << c.dpi;
    EXPECT_FLOAT_EQ(static_cast<RectTransform*>(l->button->transform())->anchoredPosition.y, -c.spacing) << c.dpi;
    EXPECT_FLOAT_EQ(l->icon->sizeDelta.x, c.icon) << c.dpi;
    EXPECT_FLOAT_EQ(l->panel->offsetMin().x, c.side) << c.dpi;
    EXPECT_FLOAT_EQ(l->panel->offsetMax().x, -c.side) << c.dpi;
  }
}

// The bounds on the screen of a UI object's rectangle.
Rect ScreenRect(const GameObject* g) {
  // Taking the extremes of the corners needs no assumption about their order, and world corners
  // include the scale, which the pressed-button check depends on.
  const auto corners = static_cast<const RectTransform*>(g->transform())->GetWorldCorners();
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vector3& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// On a small phone that needs the AR service installed: the long message wraps within the
// column, the button hangs below it, and a press only dents the button.
TEST_F(LoadingTest, TheLongMessageWrapsAboveTheButtonWhichAPressOnlyDents) {
  device.screen = {720, 1280, 320, Rect{0, 0, 720, 1280}};
  device.ar.state = kArNeedsInstall;
  Boot();
  engine.Frames(3);
  ASSERT_EQ(Info(), kNeedInstall);
  ASSERT_TRUE(ButtonShown());
  const Rect message = ScreenRect(loading->info->gameObject());
  const Rect column = ScreenRect(loading->panel->gameObject());
  const float glyphsWidth = loading->info->preferredWidth();
  EXPECT_GE(message.x, column.x);
  EXPECT_LE(message.x + message.width, column.x + column.width);
  EXPECT_GT(glyphsWidth, message.width) << "the message is longer than the column is wide";
  // A single line is about one font size high, so more than one and a half means at least two
  // lines.
  EXPECT_GT(loading->info->preferredHeight(), 1.5f * loading->info->fontSize) << "so it wraps to more lines";
  const GameObject* border = loading->loadingButton->buttonBorder->gameObject();
  const Rect button = ScreenRect(border);
  // Screen y grows upwards here, so the button's top edge must not exceed the message's bottom
  // edge.
  EXPECT_LE(button.y + button.height, message.y) << "the button lies below the message";
  EXPECT_GE(button.width, 0.9f * 100 * UI::dpiScale);

  // A finger held on the button: the press scales it to 0.97, no more.
  const Vector2 centre{button.x + button.width / 2, button.y + button.height / 2};
  // The finger is down from 0.2 s to 0.7 s: the first measurement, at about 0.35 s, falls within
  // the press and the second, at about 0.85 s, after the release.
  device.Tap(0.2, 0, centre, 0.5);
  engine.Advance(0.3);
  const Rect pressed = ScreenRect(border);
  EXPECT_NEAR(pressed.width, 0.97f * button.width, 1) << "pressed";
  engine.Advance(0.5);
  EXPECT_NEAR(ScreenRect(border).width, button.width, 1) << "released";
}

TEST_F(LoadingTest, CloseFadesOverASecondThenHandsOverToTracking) {
  // Held in the availability check, the screen has no progress of its own that could close it, so
  // the fade comes from the scripted call alone.
  device.ar.state = kArCheckingAvailability;
  Boot();
  Loading* screen = loading;
  device.At(0.1, [screen](device::Device&) { screen->Close(); });
  engine.Advance(0.1);
  // The flag drops at once, while the object stays active until the fade is over.
  EXPECT_FALSE(Loading::open);
  engine.Advance(0.5);
  EXPECT_GT(loading->rate, 0);
  // The rate falls from 1 to 0; halfway, out-quart leaves 0.5 to the fourth power, about 0.06.
  EXPECT_LT(loading->rate, 0.2f);  // ease out-quart is near the end halfway
  EXPECT_FALSE(Tracking::onReady);
  EXPECT_TRUE(loading->gameObject()->activeSelf());
  engine.Advance(0.6);
  EXPECT_TRUE(Tracking::onReady);
  EXPECT_FALSE(loading->gameObject()->activeSelf());
}

}  // namespace
}  // namespace orolume
