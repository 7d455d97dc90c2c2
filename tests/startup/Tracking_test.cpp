/*
 * Drives the tracking banner and its help panel through a simulated device: a test scripts AR,
 * location or touch input, advances the engine's clock and reads the result from the components
 * and their statics. A cause that stands long enough opens the banner, a tap on its text opens the
 * help, and closing either may disarm that warning and reset the AR session. The armed flags and
 * the current type are process-wide statics, so each Phone resets them before it boots its small
 * scene. The last test repeats the path in the main scene.
 */
#include "startup/Tracking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frame/Header.h"
#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/device/Device.h"
#include "platform/services/ar.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "scenes/TrackingTree.h"
#include "tests/support/MainScene.h"
#include "startup/TrackingInfo.h"
#include "tests/support/MainScene.h"
#include "view/control/CompassBar.h"
#include "view/control/InfoPanel.h"
#include "view/geo/GPS.h"

namespace orolume {
namespace {

using namespace platform;


// Header metrics as a phone of the default size would have them.
constexpr float kNavHeight = 300;
// Used with kNavHeight to place the portrait banner: its top edge is expected at h - 300 + 15,
// that is 285 below the top of the screen.
constexpr float kGap = 30;

// A canvas with the banner and its help panel over an AR session that
// tracks, on the hub that confirms taps and hands out the back key, with the
// start-up screen already gone.
class Phone {
 public:
  Phone() {
    // Statics live for the process; a phone starts from their initial values.
    Tracking::open = false;
    Tracking::type = 0;
    Tracking::onReady = true;
    Tracking::canCheckTracking = Tracking::canCheckGPS = Tracking::canCheckGPSEnabled = true;
    TrackingInfo::open = false;
    InfoPanel::gpsWarning = InfoPanel::outOfAccuracy = false;
    GPS::custom = false;
    UI::windowCloseTime = 0;
    UI::click = false;
    UI::clickCallback = nullptr;
    Header::navHeight = kNavHeight;
    Header::gap = kGap;
    // Each Phone registers the scene anew, because the builder captures this object and fills in
    // its pointers. They stay null until Boot has run it.
    SceneManager::Register("TrackingTest", [this](Scene&) {
      scenes::Node("UI")->AddComponent<UI>();
      session = scenes::Node("AR Session")->AddComponent<ARSessionComponent>();
      GameObject* canvas = scenes::Panel("Canvas");
      canvas->AddComponent<Canvas>();
      banner = scenes::BuildTrackingTree(canvas, session)->GetComponent<Tracking>();
      help = banner->trackingInfo.get();
    });
    engine.Boot("TrackingTest");
    engine.Frame();
  }

  // The device takes its events at absolute clock times, so passing Now() means "at once".
  double Now() const { return static_cast<double>(engine.nanos()) / 1e9; }
  // Runs until `seconds` after the call.
  void Run(double seconds) { engine.Advance(seconds); }
  // Reason 0 stands for a session that tracks again; the tests use it to end a loss.
  void LoseTracking(int reason) { device.LoseTracking(Now(), reason); }

  // The position is read at the moment of the call, so it follows the banner's current layout. The
  // cast is unchecked: the component has to sit on a RectTransform.
  static Vector2 Centre(const Component* c) {
    return static_cast<const RectTransform*>(c->transform())->ScreenRect().center();
  }
  // Advances 0.1 s so that the press, the release and the hub's confirmation are all handled
  // before the caller looks. Tests that count time after a tap have to include this 0.1 s.
  void TapAt(Vector2 point) {
    device.Tap(Now(), 0, point);
    Run(0.1);
  }
  void TapCloseArea() { TapAt(Centre(banner->closeArea.get())); }
  void TapBannerText() { TapAt(Centre(banner->text.get())); }
  void TapConfirm() { TapAt(Centre(help->buttonBorder.get())); }
  // Beside the help panel, on its dim mask.
  void TapMask() { TapAt({20, 20}); }
  void PressBack() {
    device.BackKey(Now());
    Run(0.1);
  }

  // Checks the text together with the type, so a banner that changed its type but kept the old
  // words fails.
  bool Shows(int type) const {
    return Tracking::open && Tracking::type == type && banner->text->text == Tracking::BannerText(type);
  }

  // Declared before `engine`, whose initialiser uses it.
  device::Device device;
  Engine engine{device};
  ARSessionComponent* session = nullptr;
  Tracking* banner = nullptr;
  TrackingInfo* help = nullptr;
};

// ---- the watch ----------------------------------------------------------------

TEST(TrackingBanner, EachNotTrackingReasonShowsItsWarningOnceTrackingHasBeenLostForThreeSeconds) {
  struct Case {
    int reason;
    int type;
    const char* text;
  } cases[] = {
      {kArReasonExcessiveMotion, Tracking::kExcessiveMotion, "手機移動速度過快"},
      {kArReasonInsufficientLight, Tracking::kInsufficientLight, "畫面太暗，光線不足"},
      {kArReasonInsufficientFeatures, Tracking::kInsufficientFeatures, "畫面特徵點不足"},
      {kArReasonRelocalizing, Tracking::kTrackingLost, "無法偵測手機轉動方向"},
      {kArReasonCameraUnavailable, Tracking::kTrackingLost, "無法偵測手機轉動方向"},
  };
  // Every case gets a fresh Phone, so neither the timers nor the armed flags carry over from the
  // case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Phone p;
    p.LoseTracking(c.reason);
    // Brackets the 3 s threshold: nothing at 2.9 s, the warning at 3.1 s.
    p.Run(2.9);
    EXPECT_FALSE(Tracking::open);
    p.Run(0.2);
    EXPECT_TRUE(Tracking::open);
    EXPECT_EQ(Tracking::type, c.type);
    EXPECT_EQ(p.banner->text->text, c.text);
  }
}

TEST(TrackingBanner, LocationOffShowsAtOnceAndTheBannerClosesOnceItIsOnAgain) {
  Phone p;
  p.device.location.enabledByUser = false;
  // A single frame is enough, since location off has no waiting time, unlike the 3 s for tracking
  // and the 5 s for accuracy.
  p.engine.Frame();
  EXPECT_TRUE(p.Shows(Tracking::kLocationOff));
  EXPECT_EQ(p.banner->text->text,
            HairSpaced("尚未開啟 GPS 定位服務"));
  p.device.location.enabledByUser = true;
  p.engine.Frame();
  EXPECT_FALSE(Tracking::open);
  // Closing puts lastType back to -1, which no warning uses, so the same warning counts as a new
  // one when it returns.
  EXPECT_EQ(p.banner->lastType, -1);
}

TEST(TrackingBanner, NothingShowsBeforeTheStartUpScreenHasGoneNorWithACustomPosition) {
  Phone p;
  Tracking::onReady = false;
  p.device.location.enabledByUser = false;
  p.Run(1);
  EXPECT_FALSE(Tracking::open);
  Tracking::onReady = true;
  GPS::custom = true;  // a custom position counts as location on
  p.Run(1);
  EXPECT_FALSE(Tracking::open);
  GPS::custom = false;
  // Location has been off since the start of the test, so dropping the custom position brings the
  // warning up in the next frame.
  p.engine.Frame();
  EXPECT_TRUE(p.Shows(Tracking::kLocationOff));
}

TEST(TrackingBanner, PoorAccuracyShowsAfterFiveSecondsWithoutABreak) {
  Phone p;
  InfoPanel::gpsWarning = InfoPanel::outOfAccuracy = true;
  p.Run(4);
  // Clears the flag for one frame only. Without a restart the count would stand at about 8.9 s
  // after the next run and the banner would be open; it must show only 5 s after the break.
  InfoPanel::gpsWarning = false;
  p.engine.Frame();
  InfoPanel::gpsWarning = true;
  p.Run(4.9);
  EXPECT_FALSE(Tracking::open) << "the break started the count again";
  p.Run(0.2);
  EXPECT_TRUE(p.Shows(Tracking::kPoorAccuracy));
  EXPECT_EQ(p.banner->text->text,
            HairSpaced("無法取得精確的 GPS 位置"));
}

TEST(TrackingBanner, ALossShorterThanThreeSecondsShowsNothingAndTheNextLossCountsFromZero) {
  Phone p;
  p.LoseTracking(kArReasonExcessiveMotion);
  p.Run(2.9);
  // Two losses of 2.9 s make 5.8 s in all, so if the timer kept its value over the pause, the
  // second loss would open the banner early.
  p.LoseTracking(0);
  p.Run(1);
  EXPECT_FALSE(Tracking::open);
  EXPECT_EQ(p.banner->arWarningTime, 0);
  p.LoseTracking(kArReasonExcessiveMotion);
  p.Run(2.9);
  EXPECT_FALSE(Tracking::open);
  p.Run(0.2);
  EXPECT_TRUE(p.Shows(Tracking::kExcessiveMotion));
}

TEST(TrackingBanner, LocationOffOutranksTrackingWhichOutranksAccuracyAndTheLowerTimersRunOn) {
  Phone p;
  p.device.location.enabledByUser = false;
  InfoPanel::gpsWarning = InfoPanel::outOfAccuracy = true;
  p.LoseTracking(kArReasonInsufficientLight);
  // Outlasts both the 3 s and the 5 s waits while location off holds the banner, so each lower
  // warning is due as soon as the one above it is dismissed.
  p.Run(6);
  EXPECT_TRUE(p.Shows(Tracking::kLocationOff));
  // Dismissed, the tracking warning takes over in the next frame: its time ran.
  p.TapCloseArea();
  EXPECT_FALSE(Tracking::canCheckGPSEnabled);
  EXPECT_TRUE(p.Shows(Tracking::kInsufficientLight));
  p.TapCloseArea();
  EXPECT_FALSE(Tracking::canCheckTracking);
  EXPECT_TRUE(p.Shows(Tracking::kPoorAccuracy));
  p.TapCloseArea();
  EXPECT_FALSE(Tracking::canCheckGPS);
  // Every cause still stands here; only the three cleared flags keep the banner shut.
  p.Run(0.1);
  EXPECT_FALSE(Tracking::open) << "all three dismissed";
}

TEST(TrackingBanner, ANewReasonWhileOpenChangesTheTextAtOnceAndTheBannerStaysOpen) {
  Phone p;
  p.LoseTracking(kArReasonInsufficientLight);
  p.Run(3.5);
  ASSERT_TRUE(p.Shows(Tracking::kInsufficientLight));
  const float widthBefore = p.banner->panelImage->rectTransform()->sizeDelta.x;
  // Changes the reason alone and leaves the AR state as it is, so the session goes from one loss
  // straight to another without tracking in between.
  p.device.ar.notTrackingReason = kArReasonExcessiveMotion;
  p.engine.Frame();
  EXPECT_TRUE(p.Shows(Tracking::kExcessiveMotion));
  // A zero width marks the layout as out of date. The text changes in one frame and is laid out in
  // the next.
  EXPECT_EQ(p.banner->screenWidth, 0) << "the next frame lays the new text out";
  p.engine.Frame();
  EXPECT_GT(p.banner->screenWidth, 0);
  EXPECT_EQ(p.banner->rate, 1) << "no close in between";
  EXPECT_EQ(p.banner->panelImage->rectTransform()->sizeDelta.x, widthBefore) << "portrait: the screen's width";
}

TEST(TrackingBanner, AWarningThatReturnsWithTheSameTypeSetsItsTextAndOpensAgain) {
  Phone p;
  p.device.location.enabledByUser = false;
  p.Run(0.5);
  p.device.location.enabledByUser = true;
  // Longer than the 0.6 s close, so the banner is fully shut before the warning comes back.
  p.Run(1);
  ASSERT_FALSE(Tracking::open);
  // Wiping the text makes the check below prove that it is set again, although the type is the
  // same as last time.
  p.banner->text->text = "";
  p.device.location.enabledByUser = false;
  p.engine.Frame();
  EXPECT_TRUE(p.Shows(Tracking::kLocationOff));
}

// ---- dismissal and re-arming ------------------------------------------------------

TEST(TrackingBanner, TheCloseAreaDisarmsTrackingResetsTheSessionLaterAndTrackingReArmsIt) {
  Phone p;
  p.LoseTracking(kArReasonInsufficientFeatures);
  p.Run(3.5);
  ASSERT_TRUE(Tracking::open);
  p.Run(0.3);  // the open tween has ended: the panel takes taps
  p.TapCloseArea();
  EXPECT_FALSE(Tracking::canCheckTracking);
  EXPECT_FALSE(Tracking::open);
  EXPECT_FALSE(TrackingInfo::open) << "the close area does not open the help";
  EXPECT_EQ(p.device.ar.resets, 0);
  // With the 0.1 s inside the tap this is 0.35 s, just short of the reset; the next 0.2 s lead to
  // 0.55 s, just past it.
  p.Run(0.25);
  EXPECT_EQ(p.device.ar.resets, 0);
  p.Run(0.2);
  EXPECT_EQ(p.device.ar.resets, 1) << "0.4 s after the tap";
  // Longer than the 3 s wait, so an armed warning would have come back by now.
  p.Run(5);
  EXPECT_FALSE(Tracking::open) << "disarmed while the session still does not track";
  EXPECT_EQ(p.device.ar.resets, 1);

  // Tracking has to return once to re-arm the warning; a new loss then waits the full 3 s again.
  p.LoseTracking(0);
  p.Run(1);
  EXPECT_TRUE(Tracking::canCheckTracking);
  p.LoseTracking(kArReasonInsufficientFeatures);
  p.Run(3.2);
  EXPECT_TRUE(p.Shows(Tracking::kInsufficientFeatures));
}

TEST(TrackingBanner, SwitchingTheSessionOffReArmsTracking) {
  Phone p;
  p.LoseTracking(kArReasonExcessiveMotion);
  p.Run(3.5);
  p.TapCloseArea();
  ASSERT_FALSE(Tracking::canCheckTracking);
  // The session never tracked again here, so switching it off is a second way to re-arm, and it
  // works within one frame.
  p.session->SetEnabled(false);
  p.engine.Frame();
  EXPECT_TRUE(Tracking::canCheckTracking);
  EXPECT_FALSE(Tracking::open);
}

// A dismissal clears the armed flag of the current type only while its cause holds, and leaves the
// other two flags set. If the cause has gone by then, the warning stays armed for next time. The
// session is reset only for a tracking warning dismissed while it still does not track.
TEST(TrackingBanner, ADismissalClearsOnlyAWarningWhoseCauseStands) {
  struct Case {
    const char* what;
    int type;
    int state;              // the AR state at the dismissal
    bool locationOn;
    bool outOfAccuracy;
    bool tracking, gps, gpsEnabled;  // armed afterwards
    int resets;
  } cases[] = {
      {"tracking, not tracking", Tracking::kExcessiveMotion, kArSessionInitializing, true, false, false, true, true, 1},
      {"tracking, tracking again", Tracking::kTrackingLost, kArSessionTracking, true, false, true, true, true, 0},
      {"accuracy, still poor", Tracking::kPoorAccuracy, kArSessionTracking, true, true, true, false, true, 0},
      {"accuracy, better", Tracking::kPoorAccuracy, kArSessionTracking, true, false, true, true, true, 0},
      {"location, still off", Tracking::kLocationOff, kArSessionTracking, false, false, true, true, false, 0},
      {"location, on again", Tracking::kLocationOff, kArSessionTracking, true, false, true, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Phone p;
    // With the watch running, a session that tracks would re-arm its flag and the banner could
    // change the type, hiding what the dismissal did.
    Tracking::onReady = false;  // only the dismissal acts
    p.device.ar.state = c.state;
    p.device.location.enabledByUser = c.locationOn;
    InfoPanel::outOfAccuracy = c.outOfAccuracy;
    // CloseBar is called directly, so the type it acts on has to be set by hand; no banner has
    // opened here.
    Tracking::type = c.type;
    TrackingInfo::CloseBar();
    // Outlasts the 0.4 s delay of the session reset, so the reset count is final.
    p.Run(0.5);
    EXPECT_EQ(Tracking::canCheckTracking, c.tracking);
    EXPECT_EQ(Tracking::canCheckGPS, c.gps);
    EXPECT_EQ(Tracking::canCheckGPSEnabled, c.gpsEnabled);
    EXPECT_EQ(p.device.ar.resets, c.resets);
  }
}

// ---- press, release and the help panel ------------------------------------------

TEST(TrackingBanner, APressDimsThePanelOrShrinksTheCloseIconUntilRelease) {
  Phone p;
  p.LoseTracking(kArReasonExcessiveMotion);
  p.Run(3.5);
  const Color colour = p.banner->defaultColor;
  p.device.TouchDown(0, Phone::Centre(p.banner->text.get()));
  p.engine.Frame();
  EXPECT_FALSE(p.banner->clickClose);
  EXPECT_FLOAT_EQ(p.banner->panelImage->color.a, 0.75f);
  EXPECT_EQ(p.banner->panelImage->color.r, colour.r);
  // The finger leaves before the release, so the press ends without a click while the dimming
  // still has to be undone.
  p.device.TouchMove(0, {540, 20});  // off the banner: no click
  p.device.TouchUp(0, {540, 20});
  p.engine.Frame();
  EXPECT_FLOAT_EQ(p.banner->panelImage->color.a, 1);
  // Waits for a help panel that might still open late, so the check does not pass merely by being
  // early.
  p.Run(0.6);
  EXPECT_FALSE(TrackingInfo::open);

  // A press on the close area sets clickClose and shrinks the icon to 0.9 in place of dimming the
  // panel to 0.75.
  p.device.TouchDown(0, Phone::Centre(p.banner->closeArea.get()));
  p.engine.Frame();
  EXPECT_TRUE(p.banner->clickClose);
  EXPECT_FLOAT_EQ(p.banner->closeIcon->localScale().x, 0.9f);
  EXPECT_FLOAT_EQ(p.banner->panelImage->color.a, 1);
  p.device.TouchUp(0, {540, 20});
  p.engine.Frame();
  EXPECT_FLOAT_EQ(p.banner->closeIcon->localScale().x, 1);
}

TEST(TrackingBanner, AClosedBannerTakesNoTaps) {
  Phone p;
  p.LoseTracking(kArReasonExcessiveMotion);
  p.Run(3.5);
  p.LoseTracking(0);
  p.Run(1);
  ASSERT_FALSE(Tracking::open);
  // The closed banner's rectangles can still be asked for their centres, so these are the places
  // where it last lay; the raycast has to find nothing there.
  for (const Vector2 point : {Phone::Centre(p.banner->text.get()), Phone::Centre(p.banner->closeArea.get())}) {
    EXPECT_EQ(ui::Raycast(point), nullptr);
  }
}

TEST(TrackingBanner, ATapOnTheBannerOpensTheHelpForTheWarningAndTheTextStaysWhenTheTypeChanges) {
  struct Case {
    int reason;
    int type;
  } cases[] = {{kArReasonExcessiveMotion, Tracking::kExcessiveMotion},
               {kArReasonInsufficientLight, Tracking::kInsufficientLight},
               {kArReasonInsufficientFeatures, Tracking::kInsufficientFeatures},
               {kArReasonRelocalizing, Tracking::kTrackingLost}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Phone p;
    p.LoseTracking(c.reason);
    p.Run(3.5);
    p.TapBannerText();
    ASSERT_TRUE(TrackingInfo::open);
    p.Run(0.5);
    EXPECT_EQ(p.help->text->text, TrackingInfo::HelpText(c.type));
    // Location off outranks the tracking warning, so the banner changes under the open help, whose
    // text must stay with the warning it was opened for.
    p.device.location.enabledByUser = false;
    p.Run(0.2);
    EXPECT_TRUE(p.Shows(Tracking::kLocationOff));
    EXPECT_EQ(p.help->text->text, TrackingInfo::HelpText(c.type));
  }
}

TEST(TrackingBanner, TheSpacedHelpTextsTakeSeveralLinesAndThePanelGrowsToHoldThem) {
  Phone p;
  InfoPanel::gpsWarning = InfoPanel::outOfAccuracy = true;
  p.device.location.enabledByUser = false;
  // The order follows the ranking: both causes stand from the start, location off shows first, and
  // confirming its help disarms it and lets the accuracy warning through in the second pass.
  for (const int type : {Tracking::kLocationOff, Tracking::kPoorAccuracy}) {
    SCOPED_TRACE(type);
    // Longer than the 5 s the accuracy warning needs.
    p.Run(6);
    ASSERT_EQ(Tracking::type, type);
    p.TapBannerText();
    p.Run(0.5);
    Text& text = *p.help->text;
    EXPECT_EQ(text.text, TrackingInfo::HelpText(type));
    const Rect area = text.rectTransform()->rect();
    // Measures the same text with the panel's own font size, line spacing and width, so the
    // expected height comes from the wrapping and not from a fixed number.
    const TextMeasure wrapped = MeasureText(*Font::Default(), text.text, text.fontSize, text.lineSpacing, area.width);
    EXPECT_GT(wrapped.lines, 1);
    EXPECT_FLOAT_EQ(area.height, wrapped.height);
    EXPECT_GT(p.help->panel->rect().height, area.height);
    p.TapConfirm();
    p.Run(0.5);
  }
}

// Only the confirm button disarms the warning; the mask and the back key close the help and leave
// it armed. The session reset depends on the warning instead: all three ways reset for tracking,
// none for accuracy.
TEST(TrackingBanner, EachWayOfClosingTheHelpHasItsOwnEffect) {
  enum class How { Confirm, Mask, Back };
  struct Case {
    const char* what;
    How how;
    bool tracking;  // a tracking warning, else the accuracy warning
    bool armed;     // the warning is still armed afterwards
    int resets;     // after 0.3 s, then after 0.6 s
    int resetsLater;
  } cases[] = {
      {"confirm, tracking", How::Confirm, true, false, 0, 1},
      {"mask, tracking", How::Mask, true, true, 0, 1},
      {"back, tracking", How::Back, true, true, 0, 1},
      {"confirm, accuracy", How::Confirm, false, false, 0, 0},
      {"back, accuracy", How::Back, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Phone p;
    if (c.tracking) {
      p.LoseTracking(kArReasonExcessiveMotion);
      p.Run(3.5);
    } else {
      InfoPanel::gpsWarning = InfoPanel::outOfAccuracy = true;
      // The accuracy warning needs 5 s, against the 3 s of a tracking loss, so each branch runs
      // 0.5 s past its own wait.
      p.Run(5.5);
    }
    p.TapBannerText();
    p.Run(0.5);
    ASSERT_TRUE(TrackingInfo::open);
    switch (c.how) {
      case How::Confirm: p.TapConfirm(); break;
      case How::Mask: p.TapMask(); break;
      case How::Back: p.PressBack(); break;
    }
    EXPECT_FALSE(TrackingInfo::open);
    EXPECT_TRUE(p.help->gameObject()->activeSelf()) << "fading out";
    // Together with the 0.1 s that the closing tap or key press ran, this is 0.3 s, before the
    // delayed reset; the next 0.3 s make it 0.6 s, after it.
    p.Run(0.2);
    EXPECT_EQ(p.device.ar.resets, c.resets);
    p.Run(0.3);
    EXPECT_EQ(p.device.ar.resets, c.resetsLater);
    EXPECT_FALSE(p.help->gameObject()->activeSelf());
    EXPECT_EQ(c.tracking ? Tracking::canCheckTracking : Tracking::canCheckGPS, c.armed);
    // The cause still stands in every case, so the banner is open exactly when its warning is
    // still armed.
    EXPECT_EQ(Tracking::open, c.armed);
    p.Run(1);
    EXPECT_EQ(p.device.ar.resets, c.resetsLater) << "one reset only";
  }
}

TEST(TrackingBanner, TheConfirmDismissesTheWarningThePanelExplainsNotTheOneThatStandsNow) {
  Phone p;
  p.LoseTracking(kArReasonExcessiveMotion);
  p.Run(3.5);
  p.TapBannerText();
  p.Run(0.5);
  // Swaps the banner's warning while the help still explains the movement one. The confirm must
  // act on the warning remembered at opening; if it read the current type, it would disarm
  // location off.
  p.device.location.enabledByUser = false;
  p.engine.Frame();
  ASSERT_TRUE(p.Shows(Tracking::kLocationOff));
  p.TapConfirm();
  EXPECT_FALSE(Tracking::canCheckTracking);
  EXPECT_TRUE(Tracking::canCheckGPSEnabled);
  EXPECT_TRUE(p.Shows(Tracking::kLocationOff));
  p.Run(0.5);
  // The reset belongs to the tracking warning the help was about, even though the banner shows
  // location off by now.
  EXPECT_EQ(p.device.ar.resets, 1);
}

TEST(TrackingBanner, TheMaskDropsATapThatWandered) {
  Phone p;
  p.LoseTracking(kArReasonExcessiveMotion);
  p.Run(3.5);
  p.TapBannerText();
  p.Run(0.5);
  // Starts at the point TapMask uses and moves 180 units along the mask, so what keeps it from
  // closing the help is the movement, not a start on the panel.
  p.device.Drag(p.Now(), 0, {20, 20}, {20, 200}, 0.1, 4);
  p.Run(0.8);
  EXPECT_TRUE(TrackingInfo::open);
}

// ---- layout ---------------------------------------------------------------------

TEST(TrackingBanner, NoLayoutUntilTheTextHasAHeight) {
  // A new text takes two frames to reach the layout: it is set in the first and measured at that
  // frame's end, and the second sizes the panel from it and takes over the header's height.
  Phone p;
  p.Run(0.5);
  RectTransform& panel = *p.banner->panelImage->rectTransform();
  EXPECT_EQ(panel.sizeDelta.x, 0) << "the empty text measures 0 high";
  EXPECT_EQ(p.banner->navHeight, 0);
  p.device.location.enabledByUser = false;
  p.engine.Frame();
  EXPECT_EQ(panel.sizeDelta.x, 0) << "the new text is measured at the end of this frame";
  p.engine.Frame();
  EXPECT_GT(panel.sizeDelta.x, 0);
  EXPECT_EQ(p.banner->navHeight, kNavHeight);
}

TEST(TrackingBanner, TheBannerHangsUnderTheHeaderOrAlongTheSideEdgeAndTurnsWithTheHold) {
  // One row per hold. Upside down, the panel keeps angle 0 and its pivot turns by 180; in
  // landscape the whole panel turns by 90 either way and the pivot stays at 0.
  struct Case {
    int orientation;
    bool landscape, flip;
    int rotation;
    float pivotAngle;
  } cases[] = {{0, false, false, 0, 0}, {2, false, true, 180, 180}, {1, true, false, -90, 0}, {3, true, true, 90, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    Phone p;
    UI::orientation = c.orientation;
    UI::landscape = c.landscape;
    UI::flip = c.flip;
    UI::rotation = c.rotation;
    p.device.location.enabledByUser = false;
    p.Run(1);
    ASSERT_EQ(p.banner->rate, 1);
    const float w = UI::width, h = UI::height;
    Text& text = *p.banner->text;
    // The expected sizes all derive from the text's inset c, height t and width e. With c = 20, t
    // = 40 and e = 300, the icon is f = 40 + 6 = 46, the length n = 300 + 50 + 46 = 396, the panel
    // height 80 and the close area 76 by 80.
    const float cInset = text.rectTransform()->anchoredPosition.x;
    const float t = text.rectTransform()->rect().height;
    const float e = text.rectTransform()->rect().width;
    const float f = t + 0.3f * cInset;
    const float n = e + 2.5f * cInset + f;
    // The scale follows the screen density but is capped so that the length n fits the edge the
    // banner lies along: the screen's height in landscape, its width in portrait.
    const float k = std::min(0.14f * UI::dpiScale, (c.landscape ? h : w) / n);
    RectTransform& panel = *p.banner->panelImage->rectTransform();
    EXPECT_FLOAT_EQ(panel.localScale().x, k);
    EXPECT_FLOAT_EQ(panel.sizeDelta.y, 2 * cInset + t);
    EXPECT_FLOAT_EQ(p.banner->icon->sizeDelta.x, f);
    EXPECT_FLOAT_EQ(p.banner->closeArea->sizeDelta.x, f + 1.5f * cInset);
    EXPECT_FLOAT_EQ(p.banner->closeArea->sizeDelta.y, 2 * cInset + t);
    EXPECT_FLOAT_EQ(p.banner->pivot->localEulerAngles().z, c.pivotAngle);
    EXPECT_EQ(p.banner->GetComponent<Image>()->enabled(), !c.landscape);
    const Rect screen = panel.ScreenRect();
    if (c.landscape) {
      EXPECT_EQ(p.banner->panelImage->sprite, p.banner->iconSprite);
      EXPECT_FLOAT_EQ(panel.sizeDelta.x, n);
      // Euler angles are read in the range 0 to 360, so a rotation of -90 is expected as 270.
      EXPECT_NEAR(panel.localEulerAngles().z, static_cast<float>((c.rotation + 360) % 360), 1e-3);
      // On the side edge's middle, reading along it.
      EXPECT_NEAR(c.flip ? screen.xMin() : screen.xMax(), c.flip ? 0 : w, 0.5);
      EXPECT_NEAR(screen.center().y, h / 2, 0.5);
      // Turned by a quarter, the panel's length n runs along the screen's height.
      EXPECT_NEAR(screen.height, n * k, 0.5);
    } else {
      EXPECT_EQ(p.banner->panelImage->sprite, nullptr);
      EXPECT_EQ(panel.localEulerAngles().z, 0);
      // Across the screen, right under the header's button row.
      EXPECT_NEAR(screen.xMin(), 0, 0.5);
      EXPECT_NEAR(screen.xMax(), w, 0.5);
      EXPECT_NEAR(screen.yMax(), h - kNavHeight + kGap / 2, 0.5);
    }
  }
}

TEST(TrackingBanner, TheBannerFadesAndSlidesOutFromUnderItsAnchor) {
  Phone p;
  p.device.location.enabledByUser = false;
  p.engine.Frame();
  EXPECT_TRUE(Tracking::open);
  EXPECT_EQ(p.banner->panelGroup->alpha, 0) << "the tween steps from the next frame";
  // Roughly the middle of the opening. A single `rate` drives both the alpha and the vertical
  // pivot, which is what makes the banner fade and slide in step.
  p.Run(0.15);
  const float halfway = p.banner->rate;
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 1);
  EXPECT_FLOAT_EQ(p.banner->panelGroup->alpha, halfway);
  EXPECT_FLOAT_EQ(p.banner->panelImage->rectTransform()->pivot.y, halfway);
  EXPECT_FALSE(p.banner->panelImage->raycastTarget) << "no taps while it opens";
  p.Run(0.2);
  EXPECT_EQ(p.banner->rate, 1);
  EXPECT_TRUE(p.banner->panelImage->raycastTarget);
  p.device.location.enabledByUser = true;
  p.engine.Frame();
  EXPECT_FALSE(p.banner->panelImage->raycastTarget) << "none from the moment it closes";
  // The close is slower than the opening: it is still visible after 0.3 s and gone after 0.65 s,
  // while the opening is complete after 0.35 s.
  p.Run(0.3);
  EXPECT_GT(p.banner->rate, 0) << "0.6 s to close";
  p.Run(0.35);
  EXPECT_EQ(p.banner->rate, 0);
  // A closed banner is merely faded out and its object stays active, unlike the help panel, whose
  // object is switched off after its fade.
  EXPECT_TRUE(p.banner->gameObject()->activeSelf());
}

// ---- the main scene ---------------------------------------------------------------

class TrackingMainSceneTest : public testing::MainSceneTest {
 protected:
  // The watch does nothing until onReady is set, so the test waits for the start-up to finish. A
  // failed ASSERT here also keeps the test body from running.
  void SetUp() override {
    StartView();
    engine.Advance(1.5);
    ASSERT_TRUE(Tracking::onReady);
  }
  Vector2 CentreOf(const char* path) {
    GameObject* g = GameObject::Find(path);
    EXPECT_NE(g, nullptr) << path;
    // A wrong path is reported above; the zero vector lets the test go on without using a null
    // object.
    return g ? static_cast<RectTransform*>(g->transform())->ScreenRect().center() : Vector2{};
  }
};

TEST_F(TrackingMainSceneTest, LostTrackingShowsTheBannerHidesTheCompassStripAndTheHelpDismissesIt) {
  CompassBar* strip = FindObjectOfType<CompassBar>();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->canvasGroup->alpha, 1);
  device.LoseTracking(Now(), kArReasonExcessiveMotion);
  engine.Advance(3.5);
  ASSERT_TRUE(Tracking::open);
  EXPECT_EQ(Tracking::type, Tracking::kExcessiveMotion);
  // The compass strip gives way while the banner is open and has to be back once the help has
  // dismissed the warning.
  EXPECT_EQ(strip->canvasGroup->alpha, 0);

  TapAt(CentreOf("Canvas/Tracking/Panel/Pivot/Text"));
  ASSERT_TRUE(TrackingInfo::open);
  TapAt(CentreOf("Canvas/TrackingInfo/Panel/Confirm"));
  EXPECT_FALSE(TrackingInfo::open);
  EXPECT_FALSE(Tracking::open);
  EXPECT_FALSE(Tracking::canCheckTracking);
  EXPECT_EQ(device.ar.resets, 1);
  EXPECT_EQ(strip->canvasGroup->alpha, 1);

  // The confirm disarmed the warning, so tracking has to return before a later loss can show
  // again.
  device.LoseTracking(Now(), 0);
  engine.Advance(1);
  EXPECT_TRUE(Tracking::canCheckTracking);
}

}  // namespace
}  // namespace orolume
