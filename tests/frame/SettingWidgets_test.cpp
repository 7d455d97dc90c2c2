// The settings widgets on a scroll view of their own: a switch and an option
// button told to a Setting, and two stepped sliders under the arbiter.
// Touches go through the simulated screen, one event a frame.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "frame/ScrollSlider.h"
#include "frame/Setting.h"
#include "frame/SettingButton.h"
#include "frame/SettingSlider.h"
#include "frame/SettingSwitch.h"
#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/device/Device.h"
#include "platform/services/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "tests/support/TempFolder.h"

namespace orolume {
namespace {

using namespace platform;
namespace fs = std::filesystem;

// Both sizes are even, so slider 1 at the content's middle has its handle centre on the whole
// pixel (500, 1000). The taps at exact half steps rely on that: a fraction there would tip a tie
// to one side.
constexpr int kWidth = 1000, kHeight = 2000;
// A slider 440 units long whose handle, 40 wide, moves over 400 of them:
// one step of four is 100 pixels at scale 1.
constexpr float kSliderLength = 440, kSliderThickness = 60, kHandleWidth = 40;
constexpr float kStepPixels = 100;
// Slider 2 is centred at y 400. Turned upright at scale 1, it reaches 220 pixels either way, up to
// 620, while slider 1 ends at 780, so a touch on one can't land on the other.
constexpr float kSlider2Offset = -600;  // slider 2 below slider 1, clear of it when turned

// What a slider reported, in order.
struct Report {
  // The entries don't say which slider sent them, because both write to one list. A test that must
  // know the other slider stayed still has to read its value as well.
  std::string kind;  // "change" or "changed"
  float value;
  bool operator==(const Report&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Report& r) { return os << r.kind << " " << r.value; }

// Compares channel by channel with a small tolerance, since a colour blended along the switch's
// slide may differ from the end colour in its last bits.
void ExpectColor(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-6f);
  EXPECT_NEAR(actual.g, expected.g, 1e-6f);
  EXPECT_NEAR(actual.b, expected.b, 1e-6f);
  EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

// How the panel stands: turned with the screen, so that the slider runs
// along the screen's x (portrait) or y (landscape), its high end to the
// right, to the left (portrait, flipped), down (landscape) or up (landscape,
// flipped).
struct Stance {
  // The flags and the angle describe one stance twice: `landscape` and `flip` go to the UI
  // statics, while `degrees` turns the slider's holder. They must agree, or drags would be read
  // along a direction the drawn slider doesn't have.
  const char* name;
  bool landscape;
  bool flip;
  float degrees;
};
// A positive angle turns counterclockwise, so -90 points the slider's high end down the screen and
// 90 points it up.
const Stance kPortrait{"portrait", false, false, 0};
const Stance kPortraitFlipped{"portrait flipped", false, true, 180};
const Stance kLandscape{"landscape", true, false, -90};
const Stance kLandscapeFlipped{"landscape flipped", true, true, 90};

// One phone with the widgets' scene, standing as `stance`.
class Widgets {
 public:
  Widgets(const std::string& folder, const Stance& stance, float scale) {
    // Folder and screen are set before Boot, which builds the scene and runs its first frame on
    // them.
    device.app.dataFolder = folder;
    device.screen = {kWidth, kHeight, 160, platform::Rect{0, 0, kWidth, kHeight}};
    // Statics live for the whole process; every case starts from their initial values.
    UI::landscape = UI::flip = false;
    Setting::altitude = true;
    Setting::setting3 = 0;
    Setting::holdDisplay = false;
    // An empty tween replaces whatever handle an earlier case left in the static, whose engine is
    // gone by now.
    Setting::lineRateTween = Tween();
    Boot(stance, scale);
  }
  // The body runs before the members are destroyed, so the store is closed while the engine still
  // exists.
  ~Widgets() { PlayerPrefs::Close(); }

  void Boot(const Stance& stance, float scale) {
    // The stance is in the statics before the engine builds the scene, so a component that reads
    // them while starting finds the right one.
    UI::landscape = stance.landscape;
    UI::flip = stance.flip;
    SceneManager::Register("WidgetTest", [this, stance, scale](Scene&) {
      GameObject* canvas = scenes::Panel("Canvas");
      canvas->AddComponent<Canvas>();
      setting = scenes::Node("Setting")->AddComponent<Setting>();

      // The arbiter first, so that it has switched scrolling off before the
      // scroll view sees the drag event that decided it.
      GameObject* view = scenes::Panel("Scroll", canvas);
      arbiter = view->AddComponent<ScrollSlider>();
      scroll = view->AddComponent<ScrollRect>();
      // With sideways scrolling off, a drag given to the scroll view moves the content by its
      // vertical part alone. A purely horizontal one leaves it where it was.
      scroll->horizontal = false;
      // The content is 4000 units tall in a view of 2000 and starts centred, which leaves 1000
      // units to scroll either way. Its clear image gives a finger beside the widgets something to
      // land on.
      GameObject* contentObject = scenes::Box("Content", view, {0.5f, 0.5f}, {kWidth, 2 * kHeight});
      contentObject->AddComponent<Image>()->color = Color::clear();
      content = scenes::Rect(contentObject);
      scroll->content = content;
      arbiter->scrollRect = scroll;
      arbiter->slider1 = slider1 = BuildSlider("Slider1", contentObject, {0, 0}, stance, scale);
      arbiter->slider2 = slider2 = BuildSlider("Slider2", contentObject, {0, kSlider2Offset}, stance, scale);
      BuildSwitch(contentObject);
      BuildButton(contentObject);
    });
    engine.Boot("WidgetTest");
    engine.Frame();
  }

  // The holder takes the place, turn and scale, and the slider fills it unturned. The scale also
  // goes to `slider->scale`, and the two must match for pixels to be read as travel: at scale 2
  // the 400 units of travel cover 800 pixels, 200 a step.
  SettingSlider* BuildSlider(const char* name, GameObject* parent, Vector2 at, const Stance& stance, float scale) {
    GameObject* holder = scenes::Box(std::string(name) + "Holder", parent, {0.5f, 0.5f}, {kSliderLength, kSliderThickness});
    scenes::Rect(holder)->anchoredPosition = at;
    holder->transform()->SetLocalEulerAngles({0, 0, stance.degrees});
    holder->transform()->SetLocalScale({scale, scale, 1});
    GameObject* object = scenes::Panel(name, holder);
    // The track is the slider's own child and takes the press.
    scenes::Panel("Background", object)->AddComponent<Image>()->color = Color::white();
    GameObject* fillArea = scenes::Panel("FillArea", object);
    GameObject* fill = scenes::Panel("Fill", fillArea);
    fill->AddComponent<Image>()->raycastTarget = false;
    GameObject* handleArea = scenes::Panel("HandleArea", object);
    // Half a handle is cut off at each end, leaving 440 - 40 = 400 units. Anchors from 0 to 1 then
    // move the handle's centre from 20 to 420 along the track, and the handle never hangs over an
    // end.
    scenes::Rect(handleArea)->SetOffsetMin({kHandleWidth / 2, 0});
    scenes::Rect(handleArea)->SetOffsetMax({-kHandleWidth / 2, 0});
    GameObject* handle = scenes::Panel("Handle", handleArea);
    scenes::Rect(handle)->sizeDelta = {kHandleWidth, 0};
    handle->AddComponent<Image>()->raycastTarget = false;
    SettingSlider* slider = object->AddComponent<SettingSlider>();
    slider->handle = scenes::Rect(handle);
    slider->fill = scenes::Rect(fill);
    slider->scale = scale;
    // The middle of the steps 1 to 5 gives a rate of 0.5 and leaves two steps to move in either
    // direction, which the two-move drags use up.
    slider->value = 3;
    slider->onChange = [this](float v) { reports.push_back({"change", v}); };
    slider->onChanged = [this](float v) { reports.push_back({"changed", v}); };
    return slider;
  }

  void BuildSwitch(GameObject* parent) {
    GameObject* object = scenes::Box("Switch", parent, {0.5f, 0.5f}, {400, 120});
    scenes::Rect(object)->anchoredPosition = {0, 600};
    object->AddComponent<Image>()->color = Color::clear();
    settingSwitch = object->AddComponent<SettingSwitch>();
    // Type 1 is the switch for `Setting::altitude`, the static that the switch tests read to see
    // whether the owner was told.
    settingSwitch->type = 1;
    settingSwitch->setting = setting;
    GameObject* title = scenes::Panel("Title", object);
    settingSwitch->title = title->AddComponent<Text>();
    settingSwitch->title->color = Color(0.2f, 0.3f, 0.4f, 1);
    settingSwitch->title->raycastTarget = false;
    GameObject* track = scenes::Box("Track", object, {1, 0.5f}, {160, 80});
    settingSwitch->border = track->AddComponent<Image>();
    settingSwitch->border->raycastTarget = false;
    settingSwitch->bar = scenes::Panel("Bar", track)->AddComponent<Image>();
    settingSwitch->bar->raycastTarget = false;
    // The knob is anchored to the track's left end, so its x is measured from there: 40 when off,
    // and 120 when on, which is 40 short of the right end of the 160 wide track.
    GameObject* knob = scenes::Box("Knob", track, {0, 0.5f}, {64, 64});
    settingSwitch->toggle = scenes::Rect(knob);
  }

  void BuildButton(GameObject* parent) {
    GameObject* object = scenes::Box("Option", parent, {0.5f, 0.5f}, {300, 120});
    scenes::Rect(object)->anchoredPosition = {0, 800};
    object->AddComponent<Image>()->color = Color::clear();
    button = object->AddComponent<SettingButton>();
    button->type = 5;
    button->setting = setting;
    GameObject* icon = scenes::Box("Icon", object, {0.5f, 0.5f}, {80, 80});
    // A scale other than 1 shows whether a press shrinks the icon relative to its own size: 0.6
    // must become 0.57, not 0.95, and return to 0.6.
    icon->transform()->SetLocalScale({0.6f, 0.6f, 0.6f});
    button->icon = scenes::Rect(icon);
    button->title = scenes::Panel("Title", object)->AddComponent<Text>();
    button->title->raycastTarget = false;
  }

  // Each touch is followed by one frame, so a press and its release never share a frame and a tap
  // takes two. Tests that compare a value "in the click's frame" read it right after the lift.
  void Press(Vector2 p, int finger = 0) { Touch(&device::Device::TouchDown, finger, p); }
  void MoveTo(Vector2 p, int finger = 0) { Touch(&device::Device::TouchMove, finger, p); }
  void Lift(Vector2 p, int finger = 0) { Touch(&device::Device::TouchUp, finger, p); }
  void TapAt(Vector2 p) {
    Press(p);
    Lift(p);
  }

  // The centre comes from the rectangle on the screen, so it already includes the holder's turn
  // and scale and can be used directly as a touch position.
  static Vector2 Centre(const Component* c) {
    return static_cast<RectTransform*>(c->transform())->ScreenRect().center();
  }
  Vector2 HandleCentre(const SettingSlider* s) const { return Centre(s->handle.get()); }
  // The device is declared before the engine that is built on it, so it is also destroyed after
  // it. The raw pointers below are filled in by Boot and point into that engine's scene.
  device::Device device;
  Engine engine{device};
  Setting* setting = nullptr;
  ScrollSlider* arbiter = nullptr;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  SettingSlider* slider1 = nullptr;
  SettingSlider* slider2 = nullptr;
  SettingSwitch* settingSwitch = nullptr;
  SettingButton* button = nullptr;
  std::vector<Report> reports;

 private:
  void Touch(void (device::Device::*touch)(int, Vector2), int finger, Vector2 p) {
    (device.*touch)(finger, p);
    engine.Frame();
  }
};

class SettingWidgetsTest : public ::testing::Test {
 protected:
  ~SettingWidgetsTest() override { widgets.reset(); }

  // A fresh phone in place of the last one.
  Widgets& Make(const Stance& stance = kPortrait, float scale = 1) {
    // The old phone has to go first. Assigning over it would destroy it after the new one had
    // booted, and its destructor would then close the store the new one is using.
    widgets.reset();
    widgets = std::make_unique<Widgets>(folder, stance, scale);
    return *widgets;
  }

  testing::TempFolder temp{"widgets"};
  const std::string folder = temp.path();
  std::unique_ptr<Widgets> widgets;
};

// ---- the switch ---------------------------------------------------------------

TEST_F(SettingWidgetsTest, AClickTellsTheOwnerAtOnceAndTheKnobEndsOnEachSide) {
  Widgets& w = Make();
  SettingSwitch* sw = w.settingSwitch;
  ExpectColor(sw->bar->color, UI::themeColor);
  EXPECT_EQ(sw->toggle->anchoredPosition, Vector2(120, 0)) << "on at creation";

  // Off comes first because the switch starts on. Each pass clicks once and leaves the state from
  // which the next one starts.
  struct Case {
    bool on;
    Color color;
    float knob;
  } cases[] = {{false, UI::buttonColor, 40}, {true, UI::themeColor, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on);
    // The rate is kept from before the click, to show that the setting changes in the frame of the
    // release while the slide starts later. The 0.35 s advance is long enough for the whole slide.
    const float before = sw->rate;
    w.TapAt(Widgets::Centre(sw));
    EXPECT_EQ(sw->on, c.on);
    EXPECT_EQ(Setting::altitude, c.on) << "told in the click's frame";
    EXPECT_EQ(sw->rate, before) << "the knob has not moved yet";
    w.engine.Advance(0.35);
    EXPECT_FLOAT_EQ(sw->rate, c.on ? 1 : 0);
    ExpectColor(sw->bar->color, c.color);
    ExpectColor(sw->border->color, c.color);
    EXPECT_FLOAT_EQ(sw->toggle->anchoredPosition.x, c.knob);
    EXPECT_FLOAT_EQ(sw->toggle->anchoredPosition.y, 0);
  }
}

TEST_F(SettingWidgetsTest, ASilentSwitchJumpsToItsEndAndTellsNobody) {
  Widgets& w = Make();
  SettingSwitch* sw = w.settingSwitch;
  // The argument asks for silence, not for a state: `Switch(true)` flips the switch, here from on
  // to off. Afterwards the switch is off while `Setting::altitude` is still true.
  sw->Switch(true);
  EXPECT_FALSE(sw->on);
  EXPECT_EQ(sw->rate, 0);
  ExpectColor(sw->bar->color, UI::buttonColor);
  ExpectColor(sw->border->color, UI::buttonColor);
  EXPECT_EQ(sw->toggle->anchoredPosition, Vector2(40, 0));
  EXPECT_FALSE(sw->tween.IsActive());
  w.engine.Advance(0.35);
  EXPECT_TRUE(Setting::altitude) << "the owner was not told";
  EXPECT_EQ(sw->rate, 0);
}

TEST_F(SettingWidgetsTest, AClickDuringTheSlideTurnsItRoundFromWhereItStands) {
  Widgets& w = Make();
  SettingSwitch* sw = w.settingSwitch;
  w.TapAt(Widgets::Centre(sw));
  w.engine.Advance(0.05);
  // The press runs a frame of its own, in which the slide goes on. The midway rate is therefore
  // read after it; a reading from before the press would not match the one after the lift.
  w.Press(Widgets::Centre(sw));
  const float midway = sw->rate;
  ASSERT_GT(midway, 0);
  ASSERT_LT(midway, 1);
  w.Lift(Widgets::Centre(sw));
  EXPECT_TRUE(sw->on);
  EXPECT_TRUE(Setting::altitude);
  EXPECT_EQ(sw->rate, midway) << "no jump to an end";
  w.engine.Frame();
  EXPECT_GT(sw->rate, midway) << "on its way back";
  w.engine.Advance(0.35);
  EXPECT_FLOAT_EQ(sw->rate, 1);
  EXPECT_FLOAT_EQ(sw->toggle->anchoredPosition.x, 120);
}

TEST_F(SettingWidgetsTest, APressDimsTheSwitchTitleAndTheOptionAndAClickChoosesTheOption) {
  Widgets& w = Make();
  SettingSwitch* sw = w.settingSwitch;
  const Color ink = sw->title->color;
  w.Press(Widgets::Centre(sw));
  EXPECT_FLOAT_EQ(sw->title->color.a, 0.7f);
  EXPECT_EQ(sw->title->color.r, ink.r) << "only the alpha changes";
  w.Lift(Widgets::Centre(sw));
  EXPECT_EQ(sw->title->color, ink);

  SettingButton* option = w.button;
  // The scene's start has already moved the mode from the 0 set in the constructor to 1, so the
  // later 2 can come from the click alone.
  ASSERT_EQ(Setting::setting3, 1);
  w.Press(Widgets::Centre(option));
  const float pressed = 0.6f * 0.95f;
  EXPECT_EQ(option->icon->localScale(), Vector3(pressed, pressed, pressed));
  EXPECT_FLOAT_EQ(option->title->color.a, 0.7f);
  EXPECT_EQ(Setting::setting3, 1) << "a press chooses nothing";
  w.Lift(Widgets::Centre(option));
  EXPECT_EQ(option->icon->localScale(), Vector3(0.6f, 0.6f, 0.6f));
  EXPECT_FLOAT_EQ(option->title->color.a, 1);
  EXPECT_EQ(Setting::setting3, 2) << "option 5 is name mode 2";
}

// ---- the slider -----------------------------------------------------------------

TEST_F(SettingWidgetsTest, SetLandsOnTheNearestStepWithHalvesToTheEvenOne) {
  Widgets& w = Make();
  SettingSlider* slider = w.slider1;
  EXPECT_EQ(slider->Value(), 3) << "the start value";
  struct Case {
    float v;
    float value;
  } cases[] = {{2.5f, 3}, {3.5f, 3}, {1.5f, 1}, {4.5f, 5}, {2.49f, 2}, {3.51f, 4}, {-7, 1}, {9, 5}, {4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(slider->Set(c.v), c.value);
    // The rates are quarters, which a float holds exactly, so the anchors can be compared without
    // a tolerance.
    const float rate = (c.value - 1) / 4;
    EXPECT_EQ(slider->rate, rate);
    EXPECT_EQ(slider->handle->anchorMin, Vector2(rate, 0));
    EXPECT_EQ(slider->handle->anchorMax, Vector2(rate, 1));
    EXPECT_EQ(slider->fill->anchorMax, Vector2(rate, 1));
  }
  EXPECT_TRUE(w.reports.empty()) << "Set reports nothing";
}

TEST_F(SettingWidgetsTest, ATapJumpsTheHandleToTheFingerOnAStep) {
  struct Case {
    float scale;
    float along;  // pixels from the handle's centre, towards the high end
    float value;
  } cases[] = {
      {1, 0.5f * kStepPixels, 3},   // halfway between steps 2 and 3: the even one
      {1, -0.5f * kStepPixels, 3},  // halfway between steps 1 and 2
      {1, 0.51f * kStepPixels, 4},  {1, 1.5f * kStepPixels, 5},  {1, -1.5f * kStepPixels, 1},
      // Beyond the ends, still on the track, which reaches past the handle's travel.
      {1, 2.15f * kStepPixels, 5},  {1, -2.15f * kStepPixels, 1},
      {2, kStepPixels, 3},          {2, 2 * kStepPixels, 4},   // the panel's scale stretches the travel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scale " << c.scale << ", " << c.along << " px");
    Widgets& w = Make(kPortrait, c.scale);
    const Vector2 handle = w.HandleCentre(w.slider1);
    ASSERT_EQ(handle, Vector2(kWidth / 2, kHeight / 2)) << "the handle stands on whole pixels";
    w.TapAt(handle + Vector2(c.along, 0));
    EXPECT_EQ(w.slider1->Value(), c.value);
    // A tap sends both reports even when the step stays the same, as in the cases that end on 3.
    EXPECT_EQ(w.reports, (std::vector<Report>{{"change", c.value}, {"changed", c.value}}));
    EXPECT_EQ(w.slider2->Value(), 3) << "the other slider stays";
  }
}

TEST_F(SettingWidgetsTest, InEveryStanceATapPutsTheHandleUnderTheFinger) {
  for (const Stance& stance : {kPortrait, kPortraitFlipped, kLandscape, kLandscapeFlipped}) {
    SCOPED_TRACE(stance.name);
    Widgets& w = Make(stance);
    // Using the second slider makes the arbiter choose it by where the finger lands. The target is
    // read from the handle itself at value 4, so the test needs no table of directions: in
    // landscape it lies 100 pixels below the slider's centre, and flipped, 100 above.
    SettingSlider* slider = w.slider2;
    // Where the handle stands at value 4.
    slider->Set(4);
    const Vector2 target = w.HandleCentre(slider);
    slider->Set(3);
    w.TapAt(target);
    EXPECT_EQ(slider->Value(), 4);
    EXPECT_NEAR((w.HandleCentre(slider) - target).magnitude(), 0, 1e-3f);
  }
}

TEST_F(SettingWidgetsTest, TheFirstDragJumpsOnAStepAndTheDragFollowsTheFingerInSteps) {
  Widgets& w = Make();
  SettingSlider* slider = w.slider1;
  const Vector2 start = w.HandleCentre(slider);
  w.Press(start);
  // 1.2 steps on: the value 4.2 reads as the step 4 at once.
  w.MoveTo(start + Vector2(1.2f * kStepPixels, 0));
  ASSERT_TRUE(slider->dragging);
  // The move adds 120 / 400 = 0.3 to the starting rate of 0.5. That is 0.8, or the value 4.2, and
  // the handle rests at the step's own rate of 0.75.
  EXPECT_EQ(slider->Value(), 4);
  EXPECT_EQ(slider->handle->anchorMin.x, 0.75f) << "the handle moved with it";
  EXPECT_FLOAT_EQ(slider->dragRate, 0.8f) << "anchored before the step";
  // From the anchor's 0.8: 0.4 steps more make 0.9, the last step.
  w.MoveTo(start + Vector2(1.6f * kStepPixels, 0));
  // This tells the two possible anchors apart: 40 pixels more add 0.1, and 0.8 + 0.1 reads as 4.6
  // and gives 5, whereas counting from the handle's 0.75 would read as 4.4 and stay at 4.
  EXPECT_EQ(slider->Value(), 5);
  w.MoveTo(start + Vector2(0.2f * kStepPixels, 0));
  // Back 100 pixels from the anchor's place gives 0.8 - 0.25 = 0.55, the value 3.2, so the step is
  // 3.
  EXPECT_EQ(slider->Value(), 3);
  w.Lift(start + Vector2(0.2f * kStepPixels, 0));
  EXPECT_EQ(w.reports, (std::vector<Report>{{"change", 4}, {"change", 5}, {"change", 3}, {"changed", 3}}));
}

// Two moves of one step each along `move`, from the handle of slider 1.
TEST_F(SettingWidgetsTest, TheDragsAxisDecidesBetweenTheSliderAndTheScrollView) {
  const Vector2 right{kStepPixels, 0}, left{-kStepPixels, 0}, up{0, kStepPixels}, down{0, -kStepPixels};
  const Vector2 diagonal{kStepPixels, kStepPixels};
  struct Case {
    Stance stance;
    Vector2 move;
    bool taken;
    float first, second;  // values after each move
  } cases[] = {
      {kPortrait, right, true, 4, 5},
      {kPortrait, left, true, 2, 1},
      {kPortrait, up, false, 3, 3},
      {kPortrait, down, false, 3, 3},
      {kPortrait, diagonal, true, 4, 5},  // a tie goes to the slider in portrait
      {kPortraitFlipped, right, true, 2, 1},
      {kPortraitFlipped, up, false, 3, 3},
      {kLandscape, up, true, 2, 1},
      {kLandscape, down, true, 4, 5},
      {kLandscape, right, false, 3, 3},
      {kLandscape, diagonal, false, 3, 3},  // and to the scroll view in landscape
      {kLandscapeFlipped, up, true, 4, 5},
      {kLandscapeFlipped, left, false, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stance.name << ", move " << c.move.x << "," << c.move.y);
    Widgets& w = Make(c.stance);
    const Vector2 start = w.HandleCentre(w.slider1);
    const Vector2 contentBefore = w.content->anchoredPosition;
    w.Press(start);
    w.MoveTo(start + c.move);
    EXPECT_EQ(w.slider1->Value(), c.first);
    // The arbiter settles the gesture at the first move: it turns vertical scrolling off when the
    // slider takes the drag and leaves it on otherwise. The finger's id stays with the arbiter for
    // a taken drag and is -1 after one given away.
    EXPECT_EQ(w.scroll->vertical, !c.taken);
    w.MoveTo(start + c.move * 2);
    EXPECT_EQ(w.slider1->Value(), c.second);
    EXPECT_EQ(w.arbiter->pointerId, c.taken ? 0 : -1);
    // Read before the lift, so that movement after the release can't count as scrolling during the
    // drag.
    const Vector2 contentMoved = w.content->anchoredPosition;
    w.Lift(start + c.move * 2);
    EXPECT_TRUE(w.scroll->vertical) << "scrolling is back after the gesture";
    EXPECT_EQ(w.arbiter->pointerId, -1);
    if (c.taken) {
      EXPECT_EQ(w.reports, (std::vector<Report>{{"change", c.first}, {"change", c.second}, {"changed", c.second}}));
      EXPECT_EQ(contentMoved, contentBefore) << "the panel did not scroll";
    } else {
      EXPECT_TRUE(w.reports.empty()) << "a gesture given away reports nothing";
      // Sideways moves given to the scroll view are left out, since it scrolls vertically and they
      // wouldn't shift the content.
      if (c.move.y != 0) {
        EXPECT_NE(contentMoved.y, contentBefore.y) << "the panel scrolled";
      }
    }
  }
}

TEST_F(SettingWidgetsTest, AnotherFingersDragReachesNoSlider) {
  Widgets& w = Make();
  const Vector2 handle = w.HandleCentre(w.slider1);
  w.Press(handle, 0);
  // A second finger on the content, clear of both sliders, drags across.
  const Vector2 elsewhere{kWidth / 2.0f, kHeight / 2.0f + 300};
  w.Press(elsewhere, 1);
  // The press alone has already bound finger 0 to slider 1, before any drag. Finger 1 then moves
  // sideways, the very direction that the slider would take from its own finger, and its lift must
  // not free the binding.
  EXPECT_EQ(w.arbiter->slider.get(), w.slider1);
  EXPECT_EQ(w.arbiter->pointerId, 0) << "a press off the sliders changes nothing";
  w.MoveTo(elsewhere + Vector2(2 * kStepPixels, 0), 1);
  w.MoveTo(elsewhere + Vector2(3 * kStepPixels, 0), 1);
  w.Lift(elsewhere + Vector2(3 * kStepPixels, 0), 1);
  EXPECT_EQ(w.slider1->Value(), 3);
  EXPECT_TRUE(w.reports.empty());
  EXPECT_EQ(w.arbiter->pointerId, 0);
  // The first finger's release is still a tap.
  w.Lift(handle + Vector2(kStepPixels, 0), 0);
  EXPECT_EQ(w.reports, (std::vector<Report>{{"change", 4}, {"changed", 4}}));
}

TEST_F(SettingWidgetsTest, ASliderWithoutLengthMovesNeitherOnATapNorOnADrag) {
  Widgets& w = Make();
  SettingSlider* slider = w.slider1;
  // As before the first layout has given it a size.
  auto* holder = static_cast<RectTransform*>(slider->transform()->parent());
  // With both slider and handle at zero width the travel is zero, and turning pixels into a rate
  // would divide by it. The loop tries both forms: 0 / 0 with the finger on the handle, and 100 /
  // 0 beside it.
  holder->sizeDelta = {0, kSliderThickness};
  slider->handle->sizeDelta = {0, 0};
  const Vector2 handle = w.HandleCentre(slider);
  for (const float along : {0.0f, kStepPixels}) {
    SCOPED_TRACE(along);
    // The events are handed straight to the slider, because a track without width leaves nothing
    // on the screen to touch.
    PointerEventData event;
    event.position = handle + Vector2(along, 0);
    event.delta = {kStepPixels, 0};
    // The first pass ends in the middle of a drag. Clearing the flag makes the next release count
    // as a tap again and lets the axis be decided anew.
    slider->dragging = false;
    slider->Release(event);
    EXPECT_EQ(slider->Value(), 3);
    bool taken = false;
    slider->Drag(event, [&](bool t) { taken = t; });
    ASSERT_TRUE(taken);
    EXPECT_EQ(slider->Value(), 3);
    event.position.x += kStepPixels;
    // The drag has been taken by now, so no callback is passed for the decision.
    slider->Drag(event, nullptr);
    EXPECT_EQ(slider->Value(), 3);
    EXPECT_EQ(slider->handle->anchorMin.x, 0.5f);
  }
  // Reports are allowed here, as a tap reports even an unchanged step, but none may carry a value
  // other than 3.
  for (const Report& r : w.reports) EXPECT_EQ(r.value, 3) << r;
}

}  // namespace
}  // namespace orolume
