/*
 * Drives a toast through its life: Set shows a message, the alpha rises, the message stays for a
 * time that depends on its length, then fades for one second and its object is switched off. Clear
 * cuts this short. The rate field holds the progress of the fade between 0 and 1, and a new
 * message continues from it. The last tests check Resize, which places and scales the strip from
 * the static screen values in UI. Those statics are shared by the whole process, so a test that
 * changes them must put them back.
 */
#include "frame/Toast.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/services/application.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace orolume {
namespace {

using namespace platform;

// The colour given to the image before any message; normal messages must come back to it after an
// error.
const Color kScene{0.2f, 0.2f, 0.2f, 0.9f};

// Shows a message from its per-frame step, as the app's callers do, so the
// toast is switched on after the frame's starts have run.
class Caller : public Component {
 public:
  Toast* toast = nullptr;
  bool armed = false;
  void Update() override {
    if (!armed) return;
    // Disarmed first, so that one arming gives one message rather than one in every frame.
    armed = false;
    toast->Set("再按一次離開", false);
  }
};
const Color kError{0.8f, 0.1f, 0.1f, 0.9f};

// Builds a toast by hand on a canvas, without the hub component, and wires the references that a
// scene would supply.
class ToastTest : public ::testing::Test {
 protected:
  ToastTest() {
    device.screen = {1080, 2340, 192, Rect{0, 100, 1080, 2100}};  // 2 px per unit; insets 100 and 140
    // Derives the density scale from the device, here 192 / 96 = 2. No hub runs in this scene, so
    // the width and height are then written by hand.
    UI::CalculatScale();
    UI::width = 1080;
    UI::height = 2340;
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* object = GameObject::CreateUI("Toast", canvas);
    auto* rect = static_cast<RectTransform*>(object->transform());
    rect->sizeDelta = {2000, 300};
    toast = object->AddComponent<Toast>();
    toast->group = object->AddComponent<CanvasGroup>();
    toast->image = object->AddComponent<Image>();
    toast->image->color = kScene;
    toast->errorColor = kError;
    toast->text = GameObject::CreateUI("Text", object)->AddComponent<Text>();
  }

  device::Device device;
  Engine engine{device};
  Toast* toast = nullptr;
};

// The time is 0.26 s per UTF-16 unit but at least 2 s. Six units would give 1.56 s and are raised
// to 2; 17 units give 4.42 s. The stray byte is written as a separate literal because a hex escape
// would otherwise swallow the digits that follow it.
TEST(ToastTime, GrowsWithTheTextInUtf16Units) {
  struct Case {
    const char* text;
    float seconds;
  } cases[] = {
      {"再按一次離開", 2},                       // 6 characters
      {"12345678901234567", 17 * 0.26f},        // 4.42 s
      {"照片儲存失敗照片儲存失敗照片儲存失敗照片", 20 * 0.26f},  // 5.2 s
      {"😀😀😀😀😀😀😀😀", 16 * 0.26f},         // beyond the basic plane: two units each
      {"\x80" "12345678", 9 * 0.26f},         // a stray byte is one unit and hides no character
      {"", 2},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Toast::DisplaySeconds(c.text), c.seconds) << c.text;
}

TEST_F(ToastTest, FadesInStaysAndFadesOut) {
  engine.Frame();
  toast->Set("再按一次離開", false);
  EXPECT_TRUE(toast->gameObject()->activeSelf());
  EXPECT_EQ(toast->text->text, "再按一次離開");
  engine.Advance(0.5);
  EXPECT_FLOAT_EQ(toast->group->alpha, 1);
  // Now 1.95 s after the call. The next two steps reach 2.45 s, partway through the fade, and 3.05
  // s, just past its end.
  engine.Advance(1.45);
  EXPECT_FLOAT_EQ(toast->group->alpha, 1) << "still showing just before 2 s";
  engine.Advance(0.5);
  EXPECT_LT(toast->group->alpha, 1);
  EXPECT_TRUE(toast->gameObject()->activeSelf());
  engine.Advance(0.6);
  EXPECT_FALSE(toast->gameObject()->activeSelf()) << "gone after the 1 s fade";
  EXPECT_EQ(toast->rate, 0.0f);
}

TEST_F(ToastTest, ANewMessageReplacesTheOldAndRestartsItsTime) {
  toast->Set("first", true);
  EXPECT_EQ(toast->image->color, kError);
  engine.Advance(2.3);  // fading out
  // At 2.3 s the first message is about 0.3 s into its fade, so the rate lies between 0 and 1.
  const float during = toast->rate;
  ASSERT_LT(during, 1);
  toast->Set("second", false);
  EXPECT_EQ(toast->text->text, "second");
  EXPECT_EQ(toast->image->color, kScene);
  engine.Frame();
  EXPECT_GT(toast->rate, during) << "climbs from where it was";
  // About 4.2 s after the first call, when the first message's own timer would long have hidden
  // the toast.
  engine.Advance(1.9);
  EXPECT_TRUE(toast->gameObject()->activeSelf()) << "its own 2 s count from the second call";
  EXPECT_FLOAT_EQ(toast->rate, 1);
}

TEST_F(ToastTest, ClearHidesAtOnceAndTheTimerNeverFires) {
  toast->Set("message", false);
  engine.Advance(0.2);
  toast->Clear();
  EXPECT_FALSE(toast->gameObject()->activeSelf());
  EXPECT_EQ(toast->rate, 0.0f);
  // Longer than the 2 s display and the 1 s fade together, so a timer left running would have
  // shown itself.
  engine.Advance(3);
  EXPECT_FALSE(toast->gameObject()->activeSelf());
  toast->Set("again", false);
  engine.Frame();
  EXPECT_LT(toast->rate, 0.5f) << "a later message fades in from 0";
}

TEST_F(ToastTest, AToastShownFromHiddenIsDrawnFromZeroAlpha) {
  // The group's alpha as each frame is drawn, while the toast shows.
  std::vector<float> drawn;
  // This callback runs after the updates and before rendering, so it reads the alpha that the
  // frame is drawn with.
  Application::AddBeforeRender(toast, [&] {
    if (toast->gameObject()->activeInHierarchy()) drawn.push_back(toast->group->alpha);
  });
  Caller* caller = GameObject::Create("Caller")->AddComponent<Caller>();
  caller->toast = toast;
  struct Case {
    const char* name;
    std::function<void()> before;
  } cases[] = {
      // Hidden by the hub before its first frame, never started.
      {"the first toast", [&] { toast->gameObject()->SetActive(false); }},
      {"after a clear of a message in full view",
       [&] {
         toast->Set("message", false);
         engine.Advance(1);
         ASSERT_FLOAT_EQ(toast->group->alpha, 1);
         toast->Clear();
         EXPECT_EQ(toast->group->alpha, 0.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    engine.Frame();
    // The frame above ran with the toast hidden. Clearing here also drops what the preparation
    // step recorded, so the three entries belong to the new message.
    drawn.clear();
    caller->armed = true;
    engine.Frames(3);
    ASSERT_EQ(drawn.size(), 3u);
    // An alpha left over from an earlier message would flash up in this one frame before the
    // fade-in took hold.
    EXPECT_EQ(drawn[0], 0.0f) << "the first frame";
    EXPECT_GT(drawn[1], 0.0f);
    EXPECT_LT(drawn[1], 0.2f) << "the fade-in starts low";
    EXPECT_GT(drawn[2], drawn[1]);
  }
}

TEST_F(ToastTest, TheSceneColourIsTakenAtCreationEvenBeforeAStart) {
  // An error message before the toast ever started must not become its normal colour.
  toast->Set("error", true);
  engine.Frame();
  toast->Set("normal", false);
  EXPECT_EQ(toast->image->color, kScene);
}

// Positions are measured from the screen centre. The strip is 100 × 0.28 = 28 px high, so its
// centre sits 14 + 34 = 48 px from the edge. Upright that gives 1170 − 48 − 100 = 1022 px below
// the centre; upside down, 1170 − 48 − 140 = 982 px above it. Sideways the strip sits 540 − 48 =
// 492 px to the left or right, and no inset is taken off.
TEST_F(ToastTest, SitsAtTheBottomEdgeOfTheUprightContent) {
  auto* rect = static_cast<RectTransform*>(toast->transform());
  // 0.14 × 2 = 0.28 px per toast unit would make 560 px: wider than 1080 − 20, so it fits instead.
  rect->sizeDelta = {300, 100};
  struct Case {
    int orientation;
    Vector2 position;
    float angle;
  } cases[] = {
      {0, {0, -(1170 - (100 * 0.28f * 0.5f + 34) - 100)}, 0},
      {2, {0, 1170 - (100 * 0.28f * 0.5f + 34) - 140}, 180},
      {1, {-(540 - (100 * 0.28f * 0.5f + 34)), 0}, 270},
      {3, {540 - (100 * 0.28f * 0.5f + 34), 0}, 90},
  };
  // Indexed by orientation. The −90 of orientation 1 is read back as 270, because the Euler angles
  // come out in the range from 0 to 360.
  const int rotations[] = {0, -90, 180, 90};
  for (const Case& c : cases) {
    UI::orientation = c.orientation;
    UI::landscape = c.orientation % 2 == 1;
    UI::flip = c.orientation >= 2;
    UI::rotation = rotations[c.orientation];
    toast->Resize();
    EXPECT_NEAR(rect->anchoredPosition.x, c.position.x, 1e-3) << c.orientation;
    EXPECT_NEAR(rect->anchoredPosition.y, c.position.y, 1e-3) << c.orientation;
    EXPECT_NEAR(rect->localEulerAngles().z, c.angle, 1e-3) << c.orientation;
    EXPECT_FLOAT_EQ(rect->localScale().x, 0.28f);
  }
  // These statics outlive the fixture; left turned, they would change the layout in tests that run
  // later.
  UI::orientation = 0;
  UI::landscape = UI::flip = false;
  UI::rotation = 0;
}

TEST_F(ToastTest, AWideStripShrinksToKeepItsMargins) {
  auto* rect = static_cast<RectTransform*>(toast->transform());
  // At the usual 0.28 this strip would be 1400 px wide, so the scale drops to 1060 / 5000 = 0.212,
  // which leaves 20 px in all for the margins.
  rect->sizeDelta = {5000, 100};
  toast->Resize();
  EXPECT_FLOAT_EQ(rect->localScale().x, (1080 - 20) / 5000.0f);
  // A centred toast ignores edge and insets and sits at the origin.
  toast->isCenter = true;
  toast->Resize();
  EXPECT_EQ(rect->anchoredPosition, (Vector2{0, 0}));
}

}  // namespace
}  // namespace orolume
