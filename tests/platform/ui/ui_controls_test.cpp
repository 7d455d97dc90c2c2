/*
 * Drives input fields and scroll views through a simulated device and checks their state and the
 * callbacks they fire. Touches and keys are queued on the device and take effect as the engine
 * runs frames, so the helpers run a frame after each touch change. Field listeners append to one
 * shared list of strings, which fixes the order of reports as well as their content. The scroll
 * tests build on the same fixture and record the vertical position from each change report.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_controls.h"
#include "platform/ui/ui_text.h"

namespace orolume::platform {
namespace {

using ::testing::ElementsAre;

class UIControlsTest : public ::testing::Test {
 protected:
  UIControlsTest() {
    device.screen.width = 800;
    device.screen.height = 600;
    canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
  }
  static RectTransform* RT(GameObject* g) { return static_cast<RectTransform*>(g->transform()); }
  // An image over `area` of the screen, under the canvas.
  GameObject* Box(const std::string& name, const Rect& area) {
    GameObject* g = GameObject::CreateUI(name, canvas);
    // With anchors and pivot in the lower left corner, the anchored position is the box's own
    // lower left corner in screen pixels, y upwards.
    RT(g)->anchorMin = RT(g)->anchorMax = RT(g)->pivot = {0, 0};
    RT(g)->anchoredPosition = {area.x, area.y};
    RT(g)->sizeDelta = {area.width, area.height};
    // Gives the box something for a touch to hit; a bare object would let taps through.
    g->AddComponent<Image>();
    return g;
  }
  InputField* Field(const std::string& name, const Rect& area) {
    InputField* field = Box(name, area)->AddComponent<InputField>();
    // The name is captured by value, since the listener outlives the parameter it came from.
    field->onValueChanged.AddListener([this, name](const std::string& t) { events.push_back(name + " " + t); });
    field->onEndEdit.AddListener([this, name](const std::string& t) { events.push_back(name + " end " + t); });
    return field;
  }
  // Press and release get a frame each, so a test can rely on the press having been handled before
  // the finger lifts.
  void Tap(Vector2 at) {
    device.TouchDown(1, at);
    engine.Frame();
    device.TouchUp(1, at);
    engine.Frame();
  }
  // Leaves the finger down at the end of the path, so that a test can look at the drag in
  // progress; the caller lifts it. The path needs at least one point.
  void Drag(int finger, const std::vector<Vector2>& path) {
    device.TouchDown(finger, path.front());
    engine.Frame();
    for (std::size_t i = 1; i < path.size(); ++i) {
      device.TouchMove(finger, path[i]);
      engine.Frame();
    }
  }

  // Made before the engine, so that listeners still have it when the
  // engine's teardown ends an edit.
  std::vector<std::string> events;
  device::Device device;
  Engine engine{device};
  GameObject* canvas = nullptr;
};

// ---- InputField ----------------------------------------------------------------

TEST_F(UIControlsTest, ATapFocusesAFieldThatThenTakesTypingUntilSubmit) {
  InputField* field = Field("Name", {0, 0, 200, 50});
  // Typing goes to whichever field has the focus, and is dropped when there is none.
  InputField::Type("x");
  EXPECT_EQ(field->text(), "") << "nothing is focused yet";
  Tap({100, 25});
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(InputField::focused(), field);
  // Characters are entered one at a time, so this single call reports two changes, first with one
  // character and then with both.
  InputField::Type("玉山");
  InputField::Submit();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(InputField::focused(), nullptr);
  EXPECT_THAT(events, ElementsAre("Name 玉", "Name 玉山", "Name end 玉山"));
}

// The keyboard of the device: a tap focuses, typing, backspace and enter
// reach the field at the start of the next frame; its text graphic shows the
// text with a caret while focused.
TEST_F(UIControlsTest, TheDevicesKeyboardTypesIntoTheTappedFieldAndItsTextShows) {
  InputField* field = Field("Latitude", {0, 0, 200, 50});
  field->textComponent = GameObject::CreateUI("Text", field->gameObject())->AddComponent<Text>();
  device.Tap(0, 0, {100, 25});
  device.At(0.1, [](device::Device& d) { d.Type("23.5玉"); });
  // The first backspace removes the ideograph, three bytes in UTF-8, and the second the 5. That
  // leaves "23.", and the 7 makes it "23.7".
  device.At(0.2, [](device::Device& d) {
    d.PressBackspace();
    d.PressBackspace();
    d.Type("7");
  });
  engine.Advance(0.25);
  EXPECT_EQ(field->text(), "23.7") << "a backspace takes a whole character, not a byte";
  // The caret is added to what is shown and does not become part of the field's text.
  EXPECT_EQ(field->textComponent->text, std::string("23.7") + InputField::kCaret);
  // The time counts from the engine's start, not from now: the clock stands at 0.25, and the next
  // 0.1 carries it past 0.3.
  device.At(0.3, [](device::Device& d) { d.PressEnter(); });
  engine.Advance(0.1);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->textComponent->text, "23.7");
  EXPECT_EQ(events.back(), "Latitude end 23.7");
  // Backspace on an empty or unfocused field does nothing.
  InputField::Backspace();
  EXPECT_EQ(field->text(), "23.7");
  // Empties the field without an event, so the count taken below covers the backspace alone.
  field->SetTextWithoutNotify("");
  field->ActivateInputField();
  const std::size_t seen = events.size();
  InputField::Backspace();
  EXPECT_EQ(events.size(), seen);
}

TEST_F(UIControlsTest, TypingKeepsToTheLimitAndTheContentType) {
  struct Case {
    InputField::ContentType type;
    // Counted in characters; 0 sets no limit, as the 11 characters of the first case show.
    int limit;
    std::string typed;
    std::string text;
    // One report for each character accepted. Typing "-12.5.3a-" drops the second point, the
    // letter and the late minus, so nine characters give six changes.
    int changes;
  };
  const std::vector<Case> cases = {
      {InputField::ContentType::Standard, 0, "Yushan 3952", "Yushan 3952", 11},
      {InputField::ContentType::Standard, 3, "abcd", "abc", 3},
      {InputField::ContentType::Standard, 2, "玉山主峰", "玉山", 2},  // characters, not bytes
      {InputField::ContentType::Standard, 0, "a\nb", "ab", 2},        // one line only
      {InputField::ContentType::DecimalNumber, 0, "-12.5.3a-", "-12.53", 6},
      {InputField::ContentType::DecimalNumber, 4, "23.456", "23.4", 4},
  };
  for (const Case& c : cases) {
    InputField* field = Box("Field", {0, 0, 10, 10})->AddComponent<InputField>();
    field->contentType = c.type;
    field->characterLimit = c.limit;
    int changes = 0;
    field->onValueChanged.AddListener([&](const std::string&) { ++changes; });
    // Takes the focus directly, without a tap.
    field->ActivateInputField();
    InputField::Type(c.typed);
    EXPECT_EQ(field->text(), c.text) << c.typed;
    EXPECT_EQ(changes, c.changes) << c.typed;

    // The typed text is filtered before it is compared with the present one, so it comes out equal
    // and fires nothing.
    field->SetText(c.typed);
    EXPECT_EQ(field->text(), c.text) << "set text keeps the same rules";
    EXPECT_EQ(changes, c.changes) << "an unchanged text reports nothing";
    field->DeactivateInputField();
    // Destruction takes effect in the frame that follows, so the next case starts without this
    // field.
    Destroy(field->gameObject());
    engine.Frame();
  }
}

TEST_F(UIControlsTest, SetTextReportsAndSetTextWithoutNotifyDoesNot) {
  InputField* field = Field("Height", {0, 0, 200, 50});
  field->contentType = InputField::ContentType::DecimalNumber;
  // Skipping the event does not skip the filter: the decimal type still drops the "m".
  field->SetTextWithoutNotify("3952m");
  EXPECT_EQ(field->text(), "3952");
  // The whole text is set in one go and reported once, unlike typing, which would report four
  // times.
  field->SetText("-0.5");
  EXPECT_THAT(events, ElementsAre("Height -0.5"));
}

TEST_F(UIControlsTest, FocusGoesWhenThePressLandsElsewhere) {
  InputField* first = Field("First", {0, 0, 200, 50});
  InputField* second = Field("Second", {0, 100, 200, 50});
  Box("Background", {300, 0, 100, 100});
  Tap({100, 25});
  Tap({100, 125});
  EXPECT_FALSE(first->isFocused());
  EXPECT_TRUE(second->isFocused());
  Tap({350, 50});
  EXPECT_FALSE(second->isFocused());
  // Nothing lies under this point, and no field is focused by now, so no third end is reported.
  Tap({700, 500});
  // Ending an edit is reported even when nothing was typed; the text after "end " is then empty.
  EXPECT_THAT(events, ElementsAre("First end ", "Second end "));

  // Placed on the canvas, the group governs both fields below it.
  auto* group = canvas->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap({100, 25});
  EXPECT_FALSE(first->isFocused()) << "a field that may not be used takes no focus";
}

// ---- ScrollRect ----------------------------------------------------------------

class UIScrollTest : public UIControlsTest {
 protected:
  UIScrollTest() {
    // A 200 x 200 view at (100, 100) on a 200 x 600 list, top edges together.
    GameObject* view = Box("View", {100, 100, 200, 200});
    // The content hangs from the view's top edge, as wide as the view. Its anchored y is therefore
    // the distance scrolled: 0 at the top and 600 - 200 = 400 at the end.
    scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // Off by default in these tests, so that the content stops where the finger does and positions
    // come out exact.
    scroll->inertia = false;
    GameObject* list = GameObject::CreateUI("List", view);
    content = RT(list);
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 600};
    scroll->content = content;
    scroll->onValueChanged.AddListener([this](Vector2 p) { positions.push_back(p.y); });
    engine.Frame();
  }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<float> positions;
};

TEST_F(UIScrollTest, DraggingMovesTheContentWithinTheView) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "the top shows";
  // The drag begins at y 170, past the threshold; from there the list follows.
  Drag(1, {{200, 150}, {200, 170}, {200, 270}});
  // The finger rises from 170 to 270. With 400 to scroll in all, the normalized position is 1 -
  // 100 / 400 = 0.75.
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 100);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.75f);
  // Another 630 up would scroll to 730, so this runs into the limit of 400; the sideways 60 tests
  // the locked axis.
  device.TouchMove(1, {260, 900});
  engine.Frame();
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 400) << "the list's bottom stops at the view's bottom";
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0) << "it does not scroll sideways";
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  device.TouchUp(1, {260, 900});
  engine.Frame();
  Drag(2, {{200, 250}, {200, 100}, {200, -900}});
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0) << "nor its top below the view's top";
  // One report for each frame that moved the content; the frames in which the two drags began add
  // none.
  EXPECT_THAT(positions, ElementsAre(0.75f, 0.0f, 1.0f));
}

TEST_F(UIScrollTest, NormalizedPositionPlacesTheContent) {
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 200);
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.5f);
  engine.Frame();
  EXPECT_THAT(positions, ElementsAre(0.5f));
  EXPECT_FLOAT_EQ(content->ScreenRect().yMax(), 300 + 200) << "the content's top is 200 above the view's";
}

TEST_F(UIScrollTest, AFlungListGlidesOnAndSlowsToAStop) {
  scroll->inertia = true;
  // Starts the drag with a step of 15, then moves 10 a frame: enough for some speed, but too
  // little to reach the end of the list.
  Drag(1, {{200, 110}, {200, 125}, {200, 135}, {200, 145}});
  EXPECT_GT(scroll->velocity.y, 0);
  device.TouchUp(1, {200, 145});
  engine.Frame();
  const float released = content->anchoredPosition.y;
  engine.Frame();
  EXPECT_GT(content->anchoredPosition.y, released);
  engine.Advance(10);
  // Exactly zero, so the glide is brought to a full stop and does not creep on at ever smaller
  // speeds.
  EXPECT_EQ(scroll->velocity.y, 0);
  const float settled = content->anchoredPosition.y;
  EXPECT_LT(settled, 400) << "a gentle fling slows to a stop before the end";
  engine.Frame();
  EXPECT_EQ(content->anchoredPosition.y, settled);
}

}  // namespace
}  // namespace orolume::platform
