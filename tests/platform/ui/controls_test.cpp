#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/ui/controls.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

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
    RT(g)->anchorMin = RT(g)->anchorMax = RT(g)->pivot = {0, 0};
    RT(g)->anchoredPosition = {area.x, area.y};
    RT(g)->sizeDelta = {area.width, area.height};
    g->AddComponent<Image>();
    return g;
  }
  InputField* Field(const std::string& name, const Rect& area) {
    InputField* field = Box(name, area)->AddComponent<InputField>();
    field->onValueChanged.AddListener([this, name](const std::string& t) { events.push_back(name + " " + t); });
    field->onEndEdit.AddListener([this, name](const std::string& t) { events.push_back(name + " end " + t); });
    return field;
  }
  void Tap(Vector2 at) {
    device.TouchDown(1, at);
    engine.Frame();
    device.TouchUp(1, at);
    engine.Frame();
  }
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
  InputField::Type("x");
  EXPECT_EQ(field->text(), "") << "nothing is focused yet";
  Tap({100, 25});
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(InputField::focused(), field);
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
  device.At(0.2, [](device::Device& d) {
    d.PressBackspace();
    d.PressBackspace();
    d.Type("7");
  });
  engine.Advance(0.25);
  EXPECT_EQ(field->text(), "23.7") << "a backspace takes a whole character, not a byte";
  EXPECT_EQ(field->textComponent->text, std::string("23.7") + InputField::kCaret);
  device.At(0.3, [](device::Device& d) { d.PressEnter(); });
  engine.Advance(0.1);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->textComponent->text, "23.7");
  EXPECT_EQ(events.back(), "Latitude end 23.7");
  // Backspace on an empty or unfocused field does nothing.
  InputField::Backspace();
  EXPECT_EQ(field->text(), "23.7");
  field->SetTextWithoutNotify("");
  field->ActivateInputField();
  const std::size_t seen = events.size();
  InputField::Backspace();
  EXPECT_EQ(events.size(), seen);
}

TEST_F(UIControlsTest, TypingKeepsToTheLimitAndTheContentType) {
  struct Case {
    InputField::ContentType type;
    int limit;
    std::string typed;
    std::string text;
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
    field->ActivateInputField();
    InputField::Type(c.typed);
    EXPECT_EQ(field->text(), c.text) << c.typed;
    EXPECT_EQ(changes, c.changes) << c.typed;

    field->SetText(c.typed);
    EXPECT_EQ(field->text(), c.text) << "set text keeps the same rules";
    EXPECT_EQ(changes, c.changes) << "an unchanged text reports nothing";
    field->DeactivateInputField();
    Destroy(field->gameObject());
    engine.Frame();
  }
}

TEST_F(UIControlsTest, SetTextReportsAndSetTextWithoutNotifyDoesNot) {
  InputField* field = Field("Height", {0, 0, 200, 50});
  field->contentType = InputField::ContentType::DecimalNumber;
  field->SetTextWithoutNotify("3952m");
  EXPECT_EQ(field->text(), "3952");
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
  Tap({700, 500});
  EXPECT_THAT(events, ElementsAre("First end ", "Second end "));

  auto* group = canvas->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap({100, 25});
  EXPECT_FALSE(first->isFocused()) << "a field that may not be used takes no focus";
}

// ---- ScrollRect ----------------------------------------------------------------

// Stands in for a component that shares the scroll view's object and takes a
// gesture from it, as a slider's arbiter does: vertical scrolling off at the
// `offAt`-th drag event, on again at the `onAt`-th or at the release.
class Blocker : public Component,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IBeginDragHandler,
                public IDragHandler {
 public:
  Ref<ScrollRect> scroll;
  int offAt = 0;
  int onAt = 0;  // 0: at the release
  int drags = 0;

  // A release goes where the press went, so it takes the press too.
  void OnPointerDown(PointerEventData&) override {}
  void OnBeginDrag(PointerEventData&) override { drags = 0; }
  void OnDrag(PointerEventData&) override {
    ++drags;
    if (drags == offAt) scroll->vertical = false;
    if (drags == onAt) scroll->vertical = true;
  }
  void OnPointerUp(PointerEventData&) override { scroll->vertical = true; }
};

class UIScrollTest : public UIControlsTest {
 protected:
  UIScrollTest() {
    scroll = MakeScroll(Box("View", {100, 100, 200, 200}), 600);
    content = scroll->content.get();
    scroll->onValueChanged.AddListener([this](Vector2 p) { positions.push_back(p.y); });
    engine.Frame();
  }
  // Makes `view` a vertical scroll view, without inertia, on a list as wide as
  // it and `listHeight` tall, their top edges together.
  static ScrollRect* MakeScroll(GameObject* view, float listHeight) {
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->inertia = false;
    GameObject* list = GameObject::CreateUI("List", view);
    RectTransform* rt = RT(list);
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, listHeight};
    scroll->content = rt;
    return scroll;
  }
  // A finger pressed at `from`, moved by `step` `steps` times, one frame each.
  void Swipe(int finger, Vector2 from, Vector2 step, int steps) {
    std::vector<Vector2> path{from};
    for (int i = 1; i <= steps; ++i) path.push_back(from + step * static_cast<float>(i));
    Drag(finger, path);
  }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<float> positions;
};

TEST_F(UIScrollTest, DraggingMovesTheContentWithinTheView) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "the top shows";
  // The drag begins at y 170, past the threshold; from there the list follows.
  Drag(1, {{200, 150}, {200, 170}, {200, 270}});
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 100);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.75f);
  device.TouchMove(1, {260, 900});
  engine.Frame();
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 400) << "the list's bottom stops at the view's bottom";
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0) << "it does not scroll sideways";
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  device.TouchUp(1, {260, 900});
  engine.Frame();
  Drag(2, {{200, 250}, {200, 100}, {200, -900}});
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0) << "nor its top below the view's top";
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
  Drag(1, {{200, 110}, {200, 125}, {200, 135}, {200, 145}});
  EXPECT_GT(scroll->velocity.y, 0);
  device.TouchUp(1, {200, 145});
  engine.Frame();
  float last = content->anchoredPosition.y;
  float lastStep = INFINITY;
  for (int frame = 0; frame < 10; ++frame) {
    engine.Frame();
    const float step = content->anchoredPosition.y - last;
    EXPECT_GT(step, 0) << "frame " << frame << ": it glides on";
    EXPECT_LT(step, lastStep) << "frame " << frame << ": slower each frame";
    last = content->anchoredPosition.y;
    lastStep = step;
  }
  engine.Advance(10);
  EXPECT_EQ(scroll->velocity.y, 0);
  const float settled = content->anchoredPosition.y;
  EXPECT_LT(settled, 400) << "a gentle fling slows to a stop before the end";
  engine.Frame();
  EXPECT_EQ(content->anchoredPosition.y, settled);
}

TEST_F(UIScrollTest, AGlideStopsAtEitherEnd) {
  scroll->inertia = true;
  struct Case {
    float step;  // pixels per frame, up (towards the end) or down (towards the top)
    float end;
  };
  for (const Case& c : {Case{40, 400}, Case{-40, 0}}) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    Swipe(1, {200, 200}, {0, c.step}, 3);
    device.TouchUp(1, {200, 200 + 3 * c.step});
    engine.Frame();
    EXPECT_NE(scroll->velocity.y, 0) << c.step;
    engine.Advance(2);
    EXPECT_NEAR(content->anchoredPosition.y, c.end, 1e-3) << c.step << ": a fast fling stops at the end";
    EXPECT_EQ(scroll->velocity.y, 0) << c.step;
  }
}

// Content that fits the view: whichever way it is dragged or flung, it stays
// where its pivot puts it.
TEST_F(UIScrollTest, ContentSmallerThanTheViewStaysPut) {
  struct Case {
    Vector2 pivot;
    float y;  // the content's top, in screen pixels
  };
  const Case cases[] = {{{0.5f, 1}, 300}, {{0.5f, 0}, 150}};
  for (const Case& c : cases) {
    GameObject* view = Box("Short", {400, 100, 200, 200});
    ScrollRect* small = MakeScroll(view, 50);
    small->inertia = true;
    small->horizontal = true;
    RectTransform* list = small->content.get();
    list->pivot = c.pivot;
    list->anchorMin.y = list->anchorMax.y = c.pivot.y;
    engine.Frame();
    for (Vector2 step : {Vector2{0, 30}, Vector2{0, -30}, Vector2{30, 0}}) {
      Swipe(1, {500, 200}, step, 4);
      device.TouchUp(1, Vector2{500, 200} + step * 4);
      engine.Advance(1);
      EXPECT_FLOAT_EQ(list->ScreenRect().yMax(), c.y) << c.pivot.y << " " << step.x << "," << step.y;
      EXPECT_FLOAT_EQ(list->ScreenRect().xMin(), 400) << c.pivot.y << " " << step.x << "," << step.y;
    }
    Destroy(view);
    engine.Frame();
  }
}

// A gesture taken from the scroll view part-way: while vertical scrolling is
// off the list holds still, none of the blocked gesture's speed is left at
// the release, and scrolling switched back on goes on from where the finger
// is, without a jump. The drag events come at y 125, 140, ... 200.
TEST_F(UIScrollTest, VerticalScrollingSwitchedOffMidGestureHoldsTheContent) {
  struct Case {
    std::string name;
    bool blockerFirst;  // in component order
    int offAt, onAt;
    float released;  // the list's place at the release
    bool glides;
  };
  const std::vector<Case> cases = {
      {"never off", true, 0, 0, 75, true},
      {"off at the third drag", true, 3, 0, 15, false},
      {"off at the third drag, after the scroll view saw it", false, 3, 0, 30, false},
      {"off at the second, on again at the fifth", true, 2, 5, 30, true},
  };
  for (const Case& c : cases) {
    GameObject* view = Box("Shared", {400, 100, 200, 200});
    Blocker* blocker = c.blockerFirst ? view->AddComponent<Blocker>() : nullptr;
    ScrollRect* scroll = MakeScroll(view, 600);
    if (!blocker) blocker = view->AddComponent<Blocker>();
    blocker->scroll = scroll;
    blocker->offAt = c.offAt;
    blocker->onAt = c.onAt;
    scroll->inertia = true;
    RectTransform* list = scroll->content.get();
    engine.Frame();

    Swipe(1, {500, 110}, {0, 15}, 6);
    EXPECT_FLOAT_EQ(list->anchoredPosition.y, c.released) << c.name;
    device.TouchUp(1, {500, 200});
    engine.Frame();
    EXPECT_TRUE(scroll->vertical) << c.name;
    engine.Advance(0.5);
    EXPECT_EQ(list->anchoredPosition.y > c.released, c.glides) << c.name;

    // The next gesture scrolls from where the list stands.
    engine.Advance(5);
    const float before = list->anchoredPosition.y;
    blocker->offAt = 0;
    Swipe(1, {500, 110}, {0, 20}, 2);
    EXPECT_FLOAT_EQ(list->anchoredPosition.y, std::min(before + 20, 400.0f)) << c.name;
    device.TouchUp(1, {500, 150});
    Destroy(view);
    engine.Frame();
  }
}

// The panel puts its list back to the top while it glides, or while a
// finger drags it: the glide stops there, and the drag goes on from there.
TEST_F(UIScrollTest, PuttingTheContentBackStopsItsGlide) {
  scroll->inertia = true;
  Swipe(1, {200, 110}, {0, 30}, 4);
  device.TouchUp(1, {200, 230});
  engine.Frames(2);
  ASSERT_GT(scroll->velocity.y, 0) << "it glides";
  content->anchoredPosition = {0, 0};
  engine.Frame();
  EXPECT_EQ(scroll->velocity.y, 0);
  engine.Advance(1);
  EXPECT_EQ(content->anchoredPosition.y, 0);

  Swipe(1, {200, 110}, {0, 30}, 3);
  ASSERT_FLOAT_EQ(content->anchoredPosition.y, 60);
  content->anchoredPosition = {0, 0};
  engine.Frame();
  device.TouchMove(1, {200, 220});
  engine.Frame();
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 20) << "the finger's further 20 pixels, not a jump back to 80";
}

TEST_F(UIScrollTest, TheFirstFingerDrivesTheDragAlone) {
  Swipe(1, {150, 110}, {0, 20}, 2);
  ASSERT_FLOAT_EQ(content->anchoredPosition.y, 20);
  Swipe(2, {250, 110}, {0, 50}, 2);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 20) << "a second finger moves nothing";
  device.TouchMove(1, {150, 170});
  engine.Frame();
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 40) << "the first goes on as if alone";
  device.TouchUp(2, {250, 210});
  engine.Frame();
  device.TouchMove(1, {150, 180});
  engine.Frame();
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 50) << "the second's release does not end the first's drag";
  device.TouchUp(1, {150, 180});
  engine.Frame();
  Swipe(2, {250, 110}, {0, 20}, 2);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 70) << "once it is over, any finger drags";
}

// A scroll view turned with the panel that holds it, as the screen in
// landscape turns it, scrolls along its own vertical axis: a finger moving
// along the view's up on the screen raises the list; one moving across does
// not move it.
TEST_F(UIScrollTest, ATurnedViewScrollsAlongItsOwnAxis) {
  for (float degrees : {90.0f, -90.0f, 180.0f, 30.0f}) {
    GameObject* turn = GameObject::CreateUI("Turn", canvas);
    RT(turn)->sizeDelta = {0, 0};
    RT(turn)->anchoredPosition = {150, 0};  // (550, 300) on the screen
    turn->transform()->SetLocalEulerAngles({0, 0, degrees});
    GameObject* view = GameObject::CreateUI("Turned", turn);
    RT(view)->sizeDelta = {200, 200};
    view->AddComponent<Image>();
    RectTransform* list = MakeScroll(view, 600)->content.get();
    engine.Frame();
    const std::array<Vector3, 4> corners = RT(view)->GetWorldCorners();
    const Vector2 up = (corners[1] - corners[0]).xy() / 200;
    const Vector2 across = (corners[3] - corners[0]).xy() / 200;
    const Vector2 centre{550, 300};

    Drag(1, {centre, centre + up * 20, centre + up * 120});
    EXPECT_NEAR(list->anchoredPosition.y, 100, 1e-3) << degrees;
    device.TouchUp(1, centre + up * 120);
    engine.Frame();
    Drag(1, {centre, centre + across * 20, centre + across * 80});
    device.TouchUp(1, centre + across * 80);
    engine.Frame();
    EXPECT_NEAR(list->anchoredPosition.y, 100, 1e-3) << degrees;
    EXPECT_EQ(list->anchoredPosition.x, 0) << degrees;
    Destroy(turn);
    engine.Frame();
  }
}

}  // namespace
}  // namespace orolume::platform
