/*
 * Checks the shared behaviour of windows and the rules for the back key and for confirmed taps.
 * Opening and closing a window sets its static flag at once, while an animation drives its rate,
 * mask and object over the next frames. The hub closes at most one window per back press and
 * stamps the time of closing; UI::Quit reads that stamp, the time of the last prompt and the
 * registered start-up flags to choose between a prompt and leaving. These are statics, so tests
 * that set the start-up flags reset them at their end.
 */
#include "frame/Window.h"

#include <gtest/gtest.h>

#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/device/Device.h"
#include "startup/About.h"
#include "startup/Loading.h"
#include "view/geo/GPSInfo.h"
#include "view/geo/OutOfRange.h"

namespace orolume {
namespace {

using namespace platform;

// Two windows in the places of the about panel (3) and the custom-location panel (5).
class AboutWindow : public Window {
 public:
  // Returned by reference, so the base class reads and writes the same flag that the rest of the
  // app looks at.
  bool& OpenFlag() override { return About::open; }
  int BackIndex() const override { return 3; }
};

class CustomWindow : public Window {
 public:
  bool& OpenFlag() override { return GPSInfo::open; }
  // Higher than the other window's index, so a back press reaches this one second.
  int BackIndex() const override { return 5; }
};

// Sets up a hub and two bare windows, then runs one frame so that both have started and closed
// themselves before a test begins.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    hub = GameObject::Create("UI")->AddComponent<UI>();
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    about = Make<AboutWindow>("About", canvas);
    custom = Make<CustomWindow>("Custom", canvas);
    engine.Frame();
    // The start-up screen and the notice are not in this scene; the quit rule
    // reads their flags as they would register them.
    UI::RegisterStartup(&Loading::open, &Loading::supported);
    UI::RegisterOutOfRange(&OutOfRange::open);
  }

  // Builds a window with just the parts assigned here: a panel with its group, and a mask. They
  // are wired after AddComponent returns but before the first frame.
  template <class T>
  T* Make(const char* name, GameObject* canvas) {
    GameObject* object = GameObject::CreateUI(name, canvas);
    T* window = object->AddComponent<T>();
    GameObject* panel = GameObject::CreateUI("Panel", object);
    window->panel = static_cast<RectTransform*>(panel->transform());
    window->panelGroup = panel->AddComponent<CanvasGroup>();
    window->mask = GameObject::CreateUI("Mask", object)->AddComponent<Image>();
    return window;
  }

  device::Device device;
  Engine engine{device};
  UI* hub = nullptr;
  AboutWindow* about = nullptr;
  CustomWindow* custom = nullptr;
};

TEST_F(WindowTest, OpensOverThreeTenthsAndClosesOverFourTenths) {
  EXPECT_FALSE(about->gameObject()->activeSelf()) << "starts closed";
  about->Open();
  EXPECT_TRUE(About::open);
  // At full opening the mask is not opaque: its alpha stops at 75/255.
  engine.Advance(0.3);
  EXPECT_FLOAT_EQ(about->rate, 1);
  EXPECT_FLOAT_EQ(about->mask->color.a, 75.0f / 255.0f);
  about->Close();
  EXPECT_FALSE(About::open);
  // The flag is already false here, but the object must stay active until the closing animation
  // ends at 0.4 s; the next step reaches 0.45 s.
  engine.Advance(0.35);
  EXPECT_TRUE(about->gameObject()->activeSelf());
  engine.Advance(0.1);
  EXPECT_FALSE(about->gameObject()->activeSelf());
}

TEST_F(WindowTest, OneBackPressClosesOnlyTheFirstInTheOrderAndNoneWithin200Ms) {
  // Opened first and so lies in the other order: the first back press still goes to the about
  // panel, as the index decides and not the order of opening.
  custom->Open();
  about->Open();
  engine.Advance(0.5);
  device.PressBack();
  engine.Frame();
  EXPECT_FALSE(About::open);
  EXPECT_TRUE(GPSInfo::open);
  device.PressBack();
  engine.Frame(0.1);  // 100 ms after the about panel began to close
  EXPECT_TRUE(GPSInfo::open);
  // Brings the time since the first close to about 0.4 s, past the 200 ms pause, so the next press
  // counts.
  engine.Advance(0.3);
  device.PressBack();
  engine.Frame();
  EXPECT_FALSE(GPSInfo::open);
}

TEST_F(WindowTest, OpeningAnOpenWindowOrClosingAClosedOneChangesNothing) {
  about->Close();
  // A stamp from a close that did nothing would make the quit rule take the next press for one
  // that follows a closing window.
  EXPECT_EQ(UI::windowCloseTime, 0.0) << "no close stamp";
  about->Open();
  engine.Advance(0.1);
  const float rate = about->rate;
  about->Open();
  engine.Frame();
  EXPECT_GT(about->rate, rate) << "the running opening goes on";
}

TEST_F(WindowTest, TheQuitRuleOnASteppedClock) {
  // A stamp of 0 stands for never, which works only when the clock is far from 0.
  device.wallClockStartMillis = 1e12;
  engine.Frame();
  struct Case {
    const char* name;
    bool loading, outOfRange;
    double sinceClose, sincePrompt;  // ms before the press; negative = never
    bool leaves;
  } cases[] = {
      {"start-up screen", true, false, -1, -1, true},
      {"notice, 700 ms after a close", false, true, 700, -1, true},
      {"notice, 400 ms after a close", false, true, 400, -1, false},
      {"first press", false, false, -1, -1, false},
      {"second within 2.5 s", false, false, -1, 2400, true},
      {"second after 2.5 s", false, false, -1, 2600, false},
  };
  for (const Case& c : cases) {
    Loading::open = c.loading;
    OutOfRange::open = c.outOfRange;
    // No frame runs inside the loop, so Quit reads exactly this time and the recorded prompt can
    // be compared for equality.
    const double now = UI::GetTime();
    UI::windowCloseTime = c.sinceClose < 0 ? 0 : now - c.sinceClose;
    UI::doubleClickTime = c.sincePrompt < 0 ? 0 : now - c.sincePrompt;
    device.bridgeCalls.clear();
    // Depending on the row this prompts or leaves. A prompt 2400 ms old lies within the 2500 ms
    // window and leaves; at 2600 ms it has lapsed, and the press becomes a new first one.
    UI::Quit();
    EXPECT_EQ(!device.bridgeCalls.empty(), c.leaves) << c.name;
    if (c.leaves) {
      EXPECT_EQ(device.bridgeCalls[0], "currentActivity.moveTaskToBack(true)") << c.name;
      // Leaving forgets the prompt, so after a return to the app the next press only prompts
      // again.
      EXPECT_EQ(UI::doubleClickTime, 0.0) << c.name;
    } else {
      EXPECT_EQ(UI::doubleClickTime, now) << c.name << ": the prompt records its time";
    }
  }
  Loading::open = OutOfRange::open = false;
}

TEST_F(WindowTest, AfterAnInstallAttemptAnUnsupportedDeviceQuitsForReal) {
  Loading::open = true;
  Loading::supported = true;
  device.ar.state = 1;
  UI::Quit();
  // A quit request is acted on once a frame has run, so the check has to follow one. This way out
  // does not use the bridge.
  engine.Frame();
  EXPECT_TRUE(engine.hasQuit());
  EXPECT_TRUE(device.bridgeCalls.empty());
  Loading::open = Loading::supported = false;
}

TEST_F(WindowTest, ConfirmedTaps) {
  // Every action adds a different power of ten, so the total shows exactly which ones have run.
  int runs = 0;
  // The full-screen button already saw the click: at once.
  UI::click = true;
  UI::IsClick([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  // The click flag lasts no longer than the frame; after this an action is parked rather than run
  // at once.
  engine.Frame();

  // Parked, then confirmed by a completed tap: at the next tap step.
  UI::IsClick([&] { runs += 10; });
  EXPECT_EQ(runs, 1);
  device.Tap(engine.nanos() / 1e9, 0, {100, 100}, 0.02);
  engine.Advance(0.1);
  EXPECT_EQ(runs, 11);

  // No confirmation within 0.5 s: dropped.
  UI::IsClick([&] { runs += 100; });
  engine.Advance(0.6);
  // This tap comes 0.6 s after the request and finds nothing parked.
  device.Tap(engine.nanos() / 1e9, 0, {100, 100}, 0.02);
  engine.Advance(0.1);
  EXPECT_EQ(runs, 11);

  // A newer action replaces the parked one.
  UI::IsClick([&] { runs += 1000; });
  UI::IsClick([&] { runs += 10000; });
  device.Tap(engine.nanos() / 1e9, 0, {100, 100}, 0.02);
  engine.Advance(0.1);
  // 11 from before plus 10000: the replaced action, worth 1000, never ran.
  EXPECT_EQ(runs, 10011);
}

}  // namespace
}  // namespace orolume

namespace orolume {
namespace {

TEST_F(WindowTest, AFailingBridgeCallStaysInsideTheFrame) {
  device.failingBridgeMethods = {"moveTaskToBack"};
  device.wallClockStartMillis = 1e12;
  Loading::open = true;  // the start-up screen leaves at once
  // Due at the current time, so Quit is called from within the next frame, where the failure has
  // to be caught.
  device.At(engine.nanos() / 1e9, [](device::Device&) { UI::Quit(); });
  engine.Frame();
  // The device records the call even though it fails.
  EXPECT_EQ(device.bridgeCalls.size(), 1u);
  EXPECT_FALSE(device.Lines(LogLevel::Error).empty()) << "the failure is logged";
  engine.Frame();  // and the run goes on
  Loading::open = false;
}

}  // namespace
}  // namespace orolume
