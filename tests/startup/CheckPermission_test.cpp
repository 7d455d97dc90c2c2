// The permission screen of the first scene on a scripted phone. The main
// scene is replaced by an empty stand-in, since these tests stop where it
// loads; the button is pressed by taps at its centre through the screen.
#include "startup/CheckPermission.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/Device.h"
#include "platform/services/permission.h"
#include "platform/services/settings.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/web_view.h"
#include "scenes/PermissionScene.h"
#include "scenes/Scenes.h"

namespace orolume {
namespace {

using namespace platform;
using device::PermissionAnswer;

const std::string kCamera = Permission::kCamera;
const std::string kFine = Permission::kFineLocation;
const std::string kCoarse = Permission::kCoarseLocation;

// These strings live as long as the program, so the case tables may keep c_str() pointers and
// references to them.
const std::string kWait = "請稍後...";
const std::string kAskCamera = "請提供相機權限";
const std::string kAskLocation = "請提供位置權限";
const std::string kFirstCaption = "開始使用";
const std::string kAskCaption = "提供權限";
const std::string kAppInfoCaption = "前往應用程式資訊頁面";
const std::string kNoCamera = "無法取得相機權限，請前往「應用程式資訊」頁面，並提供相機權限";
const std::string kNoLocation = "無法取得位置權限，請前往「應用程式資訊」頁面，並提供位置權限";
const std::string kNotPrecise = "為了讓辨識更精準，請前往「應用程式資訊」頁面，並將位置權限更改為「精確位置」";
const std::string kPageFailed =
    "無法開啟「應用程式資訊」頁面，請先離開APP並前往「設定」，選擇「應用程式」，再選擇「Orolume」並提供權限";

// How the user has left a permission. GrantedInDialog: not held, and granted
// in the dialog when the app asks.
enum class Answer { Held, GrantedInDialog, Denied, ShouldAsk, DeniedForGood };

// A phone on the first scene.
class Phone {
 public:
  Phone() {
    // 192 dpi: two pixels per density unit.
    device.screen = {1080, 2340, 192, Rect{0, 0, 1080, 2340}};
    // The order matters: "Map" is registered after the app's own scenes, so that the empty scene
    // is the one a load finds.
    scenes::RegisterAll();
    SceneManager::Register("Map", [](Scene&) { GameObject::Create("MainScene"); });
  }

  // Scripts one permission, before the launch or in the middle of a run. Only GrantedInDialog
  // needs more than the device's own state.
  void Set(const std::string& name, Answer answer) {
    switch (answer) {
      case Answer::Held:
        device.permissions.Set(name, PermissionAnswer::Granted);
        break;
      case Answer::GrantedInDialog:
        device.permissions.Set(name, PermissionAnswer::Denied);
        // The device holds Denied, so that the app has to ask; Step turns it into Granted once the
        // dialog is up. The name stays in the list for this phone's whole life.
        grantInDialog.push_back(name);
        break;
      case Answer::Denied:
        device.permissions.Set(name, PermissionAnswer::Denied);
        break;
      case Answer::ShouldAsk:
        device.permissions.Set(name, PermissionAnswer::ShouldAsk);
        break;
      case Answer::DeniedForGood:
        device.permissions.Set(name, PermissionAnswer::DeniedForGood);
        break;
    }
  }

  // Launches with "permission" stored as given (none when negative). The
  // store opens at boot, and the screen reads it when it starts.
  void Launch(int stored) {
    engine.Boot(scenes::kFirstScene);
    if (stored >= 0) PlayerPrefs::SetInt(CheckPermission::kPermissionKey, stored);
    screen = FindObjectOfType<CheckPermission>();
    // A failed ASSERT leaves only Launch, not the test that called it.
    ASSERT_TRUE(screen);
  }

  double Now() const { return static_cast<double>(engine.nanos()) / 1e9; }
  std::string SceneName() const { return SceneManager::GetActiveScene()->name(); }

  // Frames for `seconds`: notes whether the screen ever showed and the frame
  // that loaded "Map", and answers the dialogs of GrantedInDialog.
  void Run(double seconds) {
    // Runs whole frames, so it may end up to one frame after the requested time. Tests that check
    // a delay therefore keep some distance from it on both sides.
    const std::int64_t until = engine.nanos() + static_cast<std::int64_t>(seconds * 1e9);
    while (engine.nanos() < until) Step();
  }
  // One frame, then the bookkeeping. Dialogs are looked at after the frame that opened them: when
  // the list grows from 0 to 1 with the camera, and the camera is in grantInDialog, its state
  // becomes Granted before the next frame. dialogsSeen makes sure that each dialog is handled
  // once.
  void Step() {
    engine.Frame();
    const auto& dialogs = device.permissions.dialogs;
    for (; dialogsSeen < dialogs.size(); ++dialogsSeen) {
      if (std::find(grantInDialog.begin(), grantInDialog.end(), dialogs[dialogsSeen]) != grantInDialog.end()) {
        device.permissions.Set(dialogs[dialogsSeen], PermissionAnswer::Granted);
      }
    }
    if (screen && screen->group->alpha > 0) everVisible = true;
    // Only the first frame on "Map" is kept; -1 means that it has not loaded.
    if (mapFrame < 0 && SceneName() == "Map") mapFrame = Time::frameCount();
  }

  Vector2 ButtonCentre() const { return screen->buttonBorder->rectTransform()->ScreenRect().center(); }
  // The tap goes through the screen like a finger's, so it tests raycasting and the button's state
  // too. The centre is read at the call, which needs a laid-out screen that still exists.
  void TapButton(double holdSeconds = 0.05) { device.Tap(Now(), 0, ButtonCentre(), holdSeconds); }
  // Runs until the tap's click shows the wait message; the click's time.
  double TapAndWaitForClick() {
    // The message must not be the wait text already, or the loop ends before the tap has arrived.
    // Thirty frames are the limit, so a tap that is ignored fails the expectation instead of
    // hanging the test.
    TapButton();
    for (int i = 0; i < 30 && Message() != kWait; ++i) Step();
    EXPECT_EQ(Message(), kWait) << "the tap went through";
    return Now();
  }
  void ReturnToTheApp() {
    Step();  // the app noticed it went away
    device.ReturnToApp();
  }

  // Once "Map" has loaded the screen is gone, so this answers with a marker instead of reading
  // through an empty reference. The helpers below have no such check and are for use while the
  // first scene is up.
  std::string Message() const { return screen ? screen->message->text : "(gone)"; }
  std::string Caption() const { return screen->buttonText->text; }
  // Enabled and disabled are not each other's negation: a button that is dimmed but still takes
  // taps, or the reverse, fails both. The alpha is compared exactly, and the f in 0.3f matters,
  // since the double 0.3 is a different number.
  bool ButtonEnabled() const { return screen->buttonGroup->alpha == 1 && screen->buttonBorder->raycastTarget; }
  bool ButtonDisabled() const { return screen->buttonGroup->alpha == 0.3f && !screen->buttonBorder->raycastTarget; }
  int Stored() const { return PlayerPrefs::GetInt(CheckPermission::kPermissionKey); }
  float FrameScale() const { return screen->buttonBorder->transform()->localScale().x; }

  // The engine is constructed on the device, so the device is declared first and destroyed last.
  device::Device device;
  Engine engine{device};
  Ref<CheckPermission> screen;
  std::vector<std::string> grantInDialog;
  std::size_t dialogsSeen = 0;
  bool everVisible = false;
  std::int64_t mapFrame = -1;
};

TEST(CheckPermissionTest, TheChainEndsInTheMainSceneOrOnAMessageWithItsButton) {
  struct Case {
    const char* name;
    int stored;  // "permission" at launch: 1 runs hidden, 0 waits for a tap
    Answer camera, fine;
    // Decides the message when the precise location is refused: with the approximate one held the
    // screen asks for a change to precise, without it the screen says that there is no location at
    // all. A granted precise location is enough by itself, as the third case shows.
    bool coarse;          // approximate location held
    const char* message;  // nullptr: "Map" loads
    const char* caption;
    // The exact list of requests, in order: the camera comes before the location. A permission
    // denied for good is answered without a dialog, so its list is empty.
    std::vector<std::string> dialogs;
  };
  const std::vector<Case> cases = {
      {"both held, first launch", 0, Answer::Held, Answer::Held, true, nullptr, nullptr, {}},
      {"both held, later launch", 1, Answer::Held, Answer::Held, true, nullptr, nullptr, {}},
      {"both granted in their dialogs", 0, Answer::GrantedInDialog, Answer::GrantedInDialog, false, nullptr, nullptr,
       {kCamera, kFine}},
      {"camera granted again on a later launch", 1, Answer::GrantedInDialog, Answer::Held, true, nullptr, nullptr,
       {kCamera}},
      {"camera denied", 0, Answer::Denied, Answer::Held, true, kNoCamera.c_str(), kAppInfoCaption.c_str(), {kCamera}},
      {"camera revoked since the last launch", 1, Answer::Denied, Answer::Held, true, kNoCamera.c_str(),
       kAppInfoCaption.c_str(), {kCamera}},
      {"camera should ask", 0, Answer::ShouldAsk, Answer::Held, true, kAskCamera.c_str(), kAskCaption.c_str(),
       {kCamera}},
      {"camera denied for good", 1, Answer::DeniedForGood, Answer::Held, true, kNoCamera.c_str(),
       kAppInfoCaption.c_str(), {}},
      {"only approximate location", 0, Answer::Held, Answer::Denied, true, kNotPrecise.c_str(),
       kAppInfoCaption.c_str(), {kFine}},
      {"no location at all", 1, Answer::Held, Answer::Denied, false, kNoLocation.c_str(), kAppInfoCaption.c_str(),
       {kFine}},
      {"location should ask", 1, Answer::Held, Answer::ShouldAsk, true, kAskLocation.c_str(), kAskCaption.c_str(),
       {kFine}},
      {"location denied for good, approximate held", 0, Answer::Held, Answer::DeniedForGood, true,
       kNotPrecise.c_str(), kAppInfoCaption.c_str(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Phone p;
    p.Set(kCamera, c.camera);
    p.Set(kFine, c.fine);
    p.device.permissions.Set(kCoarse, c.coarse ? PermissionAnswer::Granted : PermissionAnswer::Denied);
    p.Launch(c.stored);
    p.Step();
    EXPECT_FALSE(p.screen->webView->visible) << "the web view is hidden";

    if (c.stored == 0) {
      EXPECT_EQ(p.screen->group->alpha, 1) << "the screen waits for a tap";
      EXPECT_EQ(p.Caption(), kFirstCaption);
      EXPECT_FALSE(p.screen->info->text.empty());
      EXPECT_TRUE(p.device.permissions.dialogs.empty()) << "nothing is asked before the tap";
      p.TapAndWaitForClick();
      // Still inside the delay after the click, so neither the chain's outcome nor an enabled
      // button may show yet.
      p.Run(0.2);
      EXPECT_EQ(p.Message(), kWait) << "until the 0.3 s have passed";
      EXPECT_TRUE(p.ButtonDisabled());
    }
    // Long enough for the rest of the delay, the dialogs and the scene load.
    p.Run(3);

    EXPECT_EQ(p.device.permissions.dialogs, c.dialogs);
    if (!c.message) {
      EXPECT_EQ(p.SceneName(), "Map");
      EXPECT_EQ(p.Stored(), 1);
      if (c.stored == 1) {
        EXPECT_FALSE(p.everVisible) << "a returning user never sees the screen";
        // The exact frame can be told only without a dialog, whose time on screen would be added
        // to the count.
        if (c.dialogs.empty()) {
          EXPECT_EQ(p.mapFrame, 4) << "camera step, location step, granted step, store: then the load";
        }
      }
      // The screen went away with its scene, and the checks below read from it.
      continue;
    }
    EXPECT_EQ(p.SceneName(), scenes::kFirstScene);
    ASSERT_TRUE(p.screen);
    EXPECT_EQ(p.Message(), c.message);
    EXPECT_EQ(p.Caption(), c.caption);
    EXPECT_TRUE(p.ButtonEnabled());
    EXPECT_EQ(p.screen->group->alpha, 1) << "a message always shows";
    // Holds for launches with 1 stored too: "camera denied for good" starts with 1 and ends with
    // 0, so the next launch waits for a tap instead of running hidden.
    EXPECT_EQ(p.Stored(), 0) << "the next launch shows the screen";
    EXPECT_FALSE(p.screen->chainRunning());
  }
}

TEST(CheckPermissionTest, AfterARefusalTheTapOpensTheAppDetailsPageAndTheReturnRunsTheChainAgain) {
  struct Case {
    const char* name;
    std::string refused;    // the permission denied in its dialog
    bool grantedMeanwhile;  // granted on the details page
    const char* message;    // after the return; nullptr: "Map" loads
  };
  const std::vector<Case> cases = {
      {"camera granted on the page", kCamera, true, nullptr},
      {"camera still refused", kCamera, false, kNoCamera.c_str()},
      {"location granted on the page", kFine, true, nullptr},
      {"location still refused", kFine, false, kNotPrecise.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Phone p;
    // Only the refused permission is scripted; the others are held from the start. That is why a
    // location still refused ends on the message about precision and not on the one about no
    // location.
    p.Set(c.refused, Answer::Denied);
    p.Launch(0);
    p.Step();
    p.TapAndWaitForClick();
    p.Run(2);
    ASSERT_EQ(p.device.permissions.dialogs, std::vector<std::string>{c.refused});
    ASSERT_EQ(p.Caption(), kAppInfoCaption);

    // The second click, now on the button that leads to the details page. The checks at 0.28 s and
    // about 0.33 s enclose the 0.3 s delay.
    const double clicked = p.TapAndWaitForClick();
    while (p.Now() < clicked + 0.28) p.Step();
    EXPECT_TRUE(p.device.android.startedActivities.empty()) << "not before 0.3 s";
    p.Run(0.05);
    ASSERT_EQ(p.device.android.startedActivities.size(), 1u);
    const auto& intent = p.device.android.startedActivities[0];
    EXPECT_EQ(intent.action, "android.settings.APPLICATION_DETAILS_SETTINGS");
    EXPECT_EQ(intent.data, "package:org.orolume.app");
    EXPECT_EQ(intent.categories, std::vector<std::string>{"android.intent.category.DEFAULT"});
    EXPECT_EQ(intent.flags, 268435456);
    EXPECT_EQ(p.device.android.liveReferences, 0);
    EXPECT_FALSE(p.device.app.hasFocus) << "the page covers the app";

    // Changed while the app is away, so the chain that runs on the return finds it.
    if (c.grantedMeanwhile) p.device.permissions.Set(c.refused, PermissionAnswer::Granted);
    p.ReturnToTheApp();
    p.Run(1);
    // Still the one dialog from the first chain: the second run tests the permission again but
    // does not request it.
    EXPECT_EQ(p.device.permissions.dialogs.size(), 1u) << "a refused permission is not asked again";
    if (!c.message) {
      EXPECT_EQ(p.SceneName(), "Map");
      continue;
    }
    EXPECT_EQ(p.Message(), c.message);
    EXPECT_TRUE(p.ButtonEnabled());
  }
}

TEST(CheckPermissionTest, AnAppDetailsPageThatDoesNotOpenSaysWhereToGoAndLeavesTheButtonOff) {
  Phone p;
  p.Set(kCamera, Answer::Denied);
  p.Launch(0);
  p.Step();
  p.TapAndWaitForClick();
  p.Run(2);
  // Set only now, after the first chain has ended on its message, so that just the opening of the
  // page fails.
  p.device.failingBridgeMethods = {"startActivity"};
  p.TapAndWaitForClick();
  p.Run(0.5);
  EXPECT_EQ(p.Message(), kPageFailed);
  EXPECT_TRUE(p.ButtonDisabled());
  EXPECT_TRUE(p.device.app.hasFocus);
  EXPECT_EQ(p.device.android.liveReferences, 0);

  // TapButton and not TapAndWaitForClick, which would expect the wait message that must not appear
  // here.
  p.TapButton();
  p.Run(1);
  EXPECT_EQ(p.Message(), kPageFailed) << "a tap on the disabled button does nothing";
  EXPECT_FALSE(p.screen->chainRunning());
}

TEST(CheckPermissionTest, TheBackKeyMovesTheAppBackAndTheScreenIsAsItWasOnReturn) {
  Phone p;
  p.Set(kCamera, Answer::Denied);
  p.Launch(0);
  p.Step();
  p.TapAndWaitForClick();
  p.Run(2);
  ASSERT_EQ(p.Message(), kNoCamera);

  p.device.PressBack();
  p.Step();
  // The last bridge call has to be the move to the back, with its argument; the app then loses
  // focus as it does behind the details page.
  EXPECT_EQ(p.device.bridgeCalls.back(), "currentActivity.moveTaskToBack(true)");
  EXPECT_FALSE(p.device.app.hasFocus);
  EXPECT_EQ(p.device.android.liveReferences, 0);
  p.ReturnToTheApp();
  p.Run(0.5);
  EXPECT_EQ(p.Message(), kNoCamera) << "the refusal flag re-ran the chain";
  EXPECT_EQ(p.device.permissions.dialogs.size(), 1u);
  EXPECT_TRUE(p.ButtonEnabled());
}

TEST(CheckPermissionTest, AFailingBackKeyCallIsLoggedAndTheScreenStaysUsable) {
  // The call can fail in two places: while the activity is fetched, and when its method is called.
  // Both have to end in a logged error with the app still in front.
  for (const char* failing : {"currentActivity", "moveTaskToBack"}) {
    SCOPED_TRACE(failing);
    Phone p;
    p.Launch(0);
    p.Step();
    p.device.failingBridgeMethods = {failing};
    p.device.PressBack();
    p.Step();
    const auto errors = p.device.Lines(LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    // Only one word of the log line is fixed, so the rest of its wording may change.
    EXPECT_NE(errors.back().find("background"), std::string::npos) << errors.back();
    EXPECT_TRUE(p.device.app.hasFocus);
    // Nothing is refused on this phone, so a working button leads straight to "Map".
    p.TapAndWaitForClick();
    p.Run(1);
    EXPECT_EQ(p.SceneName(), "Map");
  }
}

TEST(CheckPermissionTest, APressScalesTheButtonDownAndAReleaseOffItRestoresItWithoutATap) {
  Phone p;
  p.Launch(0);
  p.Step();
  const Vector2 centre = p.ButtonCentre();
  p.device.TouchDown(0, centre);
  p.Step();
  EXPECT_FLOAT_EQ(p.FrameScale(), 0.97f);
  EXPECT_FLOAT_EQ(p.screen->buttonText->transform()->localScale().y, 0.97f);
  // 600 px are 300 density units here, far outside the button. Moving and releasing in separate
  // frames lets the button see the finger leave before it lifts.
  const Vector2 away{centre.x, centre.y + 600};
  p.device.TouchMove(0, away);
  p.Step();
  p.device.TouchUp(0, away);
  p.Run(1);
  EXPECT_FLOAT_EQ(p.FrameScale(), 1);
  EXPECT_FLOAT_EQ(p.screen->buttonText->transform()->localScale().y, 1);
  EXPECT_EQ(p.Message(), "") << "a release off the button is no tap";
  EXPECT_EQ(p.Caption(), kFirstCaption);
}

TEST(CheckPermissionTest, TheLayoutFollowsTheDensityAndTheScreenWidth) {
  // Sizes grow with s = dpi / 96 from 174 for the panel, 10 and 8 for the fonts, 10 for the
  // padding and 15 for the spacing. At 222 dpi the panel is 174 * 2.3125 = 402.375.
  struct Case {
    float dpi;
    int width;
    float panelWidth;
    int infoFont, messageFont, padding;
    float spacing;
  };
  const std::vector<Case> cases = {
      {192, 1080, 348, 20, 16, 20, 30},  // s = 2
      {192, 300, 300, 20, 16, 20, 30},   // narrower than the panel: the whole width
      // s = 2.3125: 18.5 rounds to the even 18, 23.125 truncates to 23.
      {222, 1080, 402.375f, 23, 18, 23, 34.6875f},
      {0, 1080, 174, 10, 8, 10, 15},  // no density reported: 96 dpi
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.width << " px");
    Phone p;
    p.device.screen = {c.width, 2340, c.dpi, Rect{0, 0, static_cast<float>(c.width), 2340}};
    p.Launch(0);
    p.Step();
    const float s = c.dpi > 0 ? c.dpi / 96 : 1;
    // What is left of the screen is split evenly: (1080 - 348) / 2 = 366 on each side at 192 dpi,
    // and 0 on the 300 px screen. The right offset is negative because it points inwards.
    const float side = (static_cast<float>(c.width) - c.panelWidth) / 2;
    EXPECT_FLOAT_EQ(p.screen->panel->rect().width, c.panelWidth);
    EXPECT_FLOAT_EQ(p.screen->panel->offsetMin().x, side);
    EXPECT_FLOAT_EQ(p.screen->panel->offsetMax().x, -side);
    EXPECT_EQ(p.screen->info->fontSize, c.infoFont);
    EXPECT_EQ(p.screen->message->fontSize, c.messageFont);
    EXPECT_EQ(p.screen->layout->padding.left, c.padding);
    EXPECT_EQ(p.screen->layout->padding.bottom, c.padding);
    EXPECT_FLOAT_EQ(p.screen->layout->spacing, c.spacing);
    EXPECT_FLOAT_EQ(p.screen->button->localScale().y, 0.1f * s);
    EXPECT_FLOAT_EQ(p.screen->message->rectTransform()->offsetMax().x, 6 * s);
    EXPECT_FLOAT_EQ(p.screen->message->rectTransform()->offsetMax().y, 0);
  }
}

// An answer the platform never gives, or a granted answer that the re-test
// finds was only approximate location, still ends on the screen.
TEST(CheckPermissionTest, EveryAnswerOfAHiddenRunEndsVisibleWithAMessage) {
  struct Case {
    const char* name;
    bool location;  // the location request answered, else the camera's
    int answer;
    const std::string& message;
    const std::string& caption;
  };
  const std::vector<Case> cases = {
      {"camera, unknown answer", false, 7, kAskCamera, kAskCaption},
      {"location, unknown answer", true, -1, kAskLocation, kAskCaption},
      {"location granted, yet only approximate held", true, Permission::kGranted, kNotPrecise, kAppInfoCaption},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Phone p;
    // The hidden run waits on a camera dialog that stays up.
    p.device.permissions.dialogSeconds = 1000;
    // The precise location is denied in every case, while the approximate one stays held. So a
    // location answer of granted does not survive the second look and ends on the message about
    // precision.
    p.Set(kCamera, Answer::Denied);
    p.Set(kFine, Answer::Denied);
    p.Launch(1);
    p.Run(0.2);
    ASSERT_EQ(p.device.permissions.dialogs.size(), 1u);
    ASSERT_EQ(p.screen->group->alpha, 0);
    // The answer is handed straight to the handler, since a scripted dialog cannot give a value
    // such as 7 or -1. The location answer also arrives while the camera's dialog is still up.
    if (c.location) {
      p.screen->GPSAnswered(c.answer);
    } else {
      p.screen->CameraAnswered(c.answer);
    }
    p.Run(0.2);
    // A chain that took the answer for a grant would have loaded "Map", and the checks below need
    // the screen.
    ASSERT_TRUE(p.screen) << "the first scene is still up";
    EXPECT_EQ(p.screen->group->alpha, 1);
    EXPECT_EQ(p.Message(), c.message);
    EXPECT_EQ(p.Caption(), c.caption);
    EXPECT_TRUE(p.ButtonEnabled());
    EXPECT_EQ(p.Stored(), 0);
    EXPECT_FALSE(p.screen->chainRunning());
  }
}

TEST(CheckPermissionTest, AnInvisibleScreensButtonTakesNoTaps) {
  struct Case {
    const char* name;
    int stored;
    std::size_t dialogs;
  };
  const std::vector<Case> cases = {
      {"a hidden run waiting on a dialog", 1, 1},
      {"a tap before the screen first shows", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Where the button stands once laid out, on a phone of its own.
    Vector2 centre;
    {
      // The button has no place before the first frame, and the second case taps before that
      // frame, so the centre is taken from another phone with the same screen. The block ends that
      // phone before the next one is built.
      Phone shown;
      shown.Launch(0);
      shown.Step();
      centre = shown.ButtonCentre();
    }
    Phone p;
    p.device.permissions.dialogSeconds = 1000;
    p.Set(kCamera, Answer::Denied);
    p.Launch(c.stored);
    // The hidden run gets time to reach its dialog. The other case taps at once, before any frame
    // has run.
    if (c.stored == 1) p.Run(0.2);
    p.device.Tap(p.Now(), 0, centre, 0.3);
    bool pressed = false;
    for (int i = 0; i < 60; ++i) {
      p.Step();
      // Looked at after each frame, because the release sets the scale back to 1 and a single look
      // at the end would miss the press.
      pressed = pressed || p.FrameScale() != 1;
    }
    EXPECT_FALSE(pressed) << "the press did not reach the button";
    EXPECT_EQ(p.Message(), "");
    EXPECT_EQ(p.device.permissions.dialogs.size(), c.dialogs);
  }
}

TEST(CheckPermissionTest, OneChainRunsAtATime) {
  {
    SCOPED_TRACE("a focus return during the tap's delay");
    Phone p;
    p.Set(kCamera, Answer::Denied);
    p.Launch(0);
    p.Step();
    p.TapAndWaitForClick();
    p.Run(2);
    ASSERT_EQ(p.Message(), kNoCamera);
    p.TapAndWaitForClick();
    // The focus is lost and regained within the 0.3 s after the click, when the page has not been
    // opened yet. A chain started by this return would have put the camera message in place of the
    // wait text.
    p.device.app.hasFocus = false;
    p.ReturnToTheApp();
    p.Run(0.5);
    ASSERT_EQ(p.device.android.startedActivities.size(), 1u);
    EXPECT_EQ(p.Message(), kWait) << "no second chain wrote over the tap's";
    EXPECT_TRUE(p.ButtonDisabled());
  }
  {
    SCOPED_TRACE("a tap while a focus return's chain waits for a dialog");
    Phone p;
    p.Set(kFine, Answer::Denied);
    p.Launch(0);
    p.Step();
    p.TapAndWaitForClick();
    p.Run(2);
    ASSERT_EQ(p.Message(), kNotPrecise);
    // The camera was taken back meanwhile: the return's chain asks for it.
    p.Set(kCamera, Answer::ShouldAsk);
    p.device.app.hasFocus = false;
    p.ReturnToTheApp();
    p.Run(0.1);
    // The first chain asked for the precise location, and the return's chain has just asked for
    // the camera.
    ASSERT_EQ(p.device.permissions.dialogs.size(), 2u);
    ASSERT_TRUE(p.screen->chainRunning());
    // The caption still belongs to the details page, so a tap that got through would open it. The
    // run after it lasts until the camera dialog is answered and the chain has written its
    // message.
    p.TapButton();
    p.Run(1.5);
    EXPECT_TRUE(p.device.android.startedActivities.empty()) << "the tap started nothing";
    EXPECT_EQ(p.Message(), kAskCamera);
    EXPECT_EQ(p.Caption(), kAskCaption);
  }
}

}  // namespace
}  // namespace orolume
