/*
 * Checks which UI object a screen point hits, and which pointer events follow when fingers press,
 * move and lift. The recorder components write "object.event" lines to one log shared by the
 * process, and tests compare it whole, so both the order and the absence of events count. A touch
 * set on the device is dispatched when the engine runs its next frame. The fixture clears the log
 * before each test, and the drag cases clear it between themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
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

// Static, so that components can reach it without a pointer to the fixture; its content would
// otherwise carry over from one test to the next.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

void Note(const Component& c, const std::string& what) { Log().push_back(c.gameObject()->name + "." + what); }

// Handles drags but not presses or clicks, so an object with it can take a drag that began on a
// child which handles the press.
class DragRecorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  void OnBeginDrag(PointerEventData&) override { Note(*this, "BeginDrag"); }
  // Logs the horizontal movement since the last frame, cut to a whole number; a purely vertical
  // drag logs as "Drag0".
  void OnDrag(PointerEventData& e) override { Note(*this, "Drag" + std::to_string(static_cast<int>(e.delta.x))); }
  void OnEndDrag(PointerEventData&) override { Note(*this, "EndDrag"); }
};

class Recorder : public DragRecorder,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  void OnPointerDown(PointerEventData&) override { Note(*this, "Down"); }
  void OnPointerUp(PointerEventData&) override { Note(*this, "Up"); }
  void OnPointerClick(PointerEventData& e) override {
    Note(*this, "Click");
    // Kept out of the log, so that the expected lines do not depend on how quickly taps follow
    // each other.
    clickCount = e.clickCount;
  }
  int clickCount = 0;
};

class UIEventsTest : public ::testing::Test {
 protected:
  UIEventsTest() {
    Log().clear();
    device.screen.width = 800;
    device.screen.height = 600;
    canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
  }
  static RectTransform* RT(GameObject* g) { return static_cast<RectTransform*>(g->transform()); }
  // An image over `area` of the screen, under an unturned parent.
  static GameObject* Box(const std::string& name, GameObject* parent, const Rect& area) {
    GameObject* g = GameObject::CreateUI(name, parent);
    RT(g)->anchorMin = RT(g)->anchorMax = RT(g)->pivot = {0, 0};
    // Anchored positions count from the parent's lower left corner, so that corner is subtracted:
    // a box at (120, 100) in a parent at (100, 100) is placed at (20, 0).
    const Rect p = RT(parent)->ScreenRect();
    RT(g)->anchoredPosition = {area.x - p.x, area.y - p.y};
    RT(g)->sizeDelta = {area.width, area.height};
    g->AddComponent<Image>();
    return g;
  }
  void Tap(int finger, Vector2 at) {
    device.TouchDown(finger, at);
    engine.Frame();
    device.TouchUp(finger, at);
    engine.Frame();
  }

  device::Device device;
  Engine engine{device};
  GameObject* canvas = nullptr;
};

// ---- hit tests ---------------------------------------------------------------

TEST_F(UIEventsTest, HitsComeTopmostFirstInDrawingOrder) {
  GameObject* back = Box("Back", canvas, {0, 0, 400, 400});
  GameObject* backChild = Box("BackChild", back, {100, 100, 100, 100});
  GameObject* front = Box("Front", canvas, {150, 150, 100, 100});
  // All three boxes cover this point. A child is drawn over its parent, and a later sibling over
  // an earlier one with all its children.
  EXPECT_THAT(ui::RaycastAll({160, 160}), ElementsAre(front, backChild, back));
  EXPECT_EQ(ui::Raycast({120, 120}), backChild);
  EXPECT_EQ(ui::Raycast({390, 390}), back);
  EXPECT_EQ(ui::Raycast({450, 450}), nullptr);
  // Now drawn first, the front box lies beneath both others although it still covers the point.
  front->transform()->SetAsFirstSibling();
  EXPECT_EQ(ui::Raycast({160, 160}), backChild) << "sibling order is drawing order";
}

TEST_F(UIEventsTest, OnlyLiveRaycastTargetsUnderACanvasAreHit) {
  struct Case {
    std::string name;
    // Makes one change that should take the target out of hit testing and let the touch through to
    // the box behind.
    std::function<void(GameObject* target)> change;
  };
  const std::vector<Case> cases = {
      {"not a raycast target", [](GameObject* t) { t->GetComponent<Image>()->raycastTarget = false; }},
      {"image disabled", [](GameObject* t) { t->GetComponent<Image>()->SetEnabled(false); }},
      {"object inactive", [](GameObject* t) { t->SetActive(false); }},
      {"group above blocks no raycasts",
       [](GameObject* t) { t->parent()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
      {"no graphic", [](GameObject* t) { Destroy(t->GetComponent<Image>()); }},
  };
  for (const Case& c : cases) {
    GameObject* back = Box("Back", canvas, {0, 0, 400, 400});
    // Spans the whole canvas but has no graphic, so it is not hit itself. It gives the group case
    // a parent whose setting has to reach the target.
    GameObject* holder = GameObject::CreateUI("Holder", canvas);
    RT(holder)->anchorMin = {0, 0};
    RT(holder)->anchorMax = {1, 1};
    RT(holder)->sizeDelta = {0, 0};
    GameObject* target = Box("Target", holder, {100, 100, 50, 50});
    // Shows that the target is hit before the change; otherwise a case could pass for the wrong
    // reason.
    ASSERT_EQ(ui::Raycast({120, 120}), target) << c.name;
    c.change(target);
    // A destroyed component goes away during the next frame, so the last case needs this before it
    // is tested.
    engine.Frame();
    EXPECT_EQ(ui::Raycast({120, 120}), back) << c.name;
    Destroy(back);
    Destroy(holder);
    engine.Frame();
  }

  // The boxes of the cases are gone by now, so this image is the only thing that could be hit.
  GameObject* loose = GameObject::CreateUI("Loose");
  RT(loose)->anchorMin = {0, 0};
  RT(loose)->anchorMax = {1, 1};
  loose->AddComponent<Image>();
  EXPECT_EQ(ui::Raycast({120, 120}), nullptr) << "UI outside any canvas takes no hits";
}

TEST_F(UIEventsTest, HitsFollowRotatedAndScaledRectangles) {
  GameObject* pivot = GameObject::CreateUI("Pivot", canvas);
  RT(pivot)->sizeDelta = {0, 0};
  GameObject* bar = GameObject::CreateUI("Bar", pivot);
  // Centred on the canvas at (400, 300), the bar covers x 300 to 500 and y 290 to 310.
  RT(bar)->sizeDelta = {200, 20};
  bar->AddComponent<Image>();
  EXPECT_EQ(ui::Raycast({480, 300}), bar);
  // A quarter turn leaves x 390 to 410 and y 200 to 400, so the first point falls outside.
  RT(pivot)->SetLocalEulerAngles({0, 0, 90});
  EXPECT_EQ(ui::Raycast({480, 300}), nullptr);
  EXPECT_EQ(ui::Raycast({400, 380}), bar);
  // Doubled, the turned bar covers x 380 to 420 and y 100 to 500. Both points below lie outside
  // its former extent.
  RT(pivot)->SetLocalScale({2, 2, 1});
  EXPECT_EQ(ui::Raycast({400, 480}), bar) << "scaled twice as long";
  EXPECT_EQ(ui::Raycast({415, 300}), bar) << "and twice as wide";
}

// ---- pointer events ------------------------------------------------------------

TEST_F(UIEventsTest, ATapPressesReleasesAndClicks) {
  GameObject* a = Box("A", canvas, {100, 100, 100, 100});
  auto* recorder = a->AddComponent<Recorder>();
  device.TouchDown(1, {150, 150});
  engine.Frame();
  EXPECT_THAT(Log(), ElementsAre("A.Down"));
  const PointerEventData* pointer = ui::FindPointer(1);
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->pointerPress.get(), a);
  EXPECT_EQ(pointer->pointerCurrentRaycast.get(), a);
  EXPECT_EQ(pointer->pressPosition, (Vector2{150, 150}));
  device.TouchUp(1, {150, 150});
  engine.Frame();
  EXPECT_THAT(Log(), ElementsAre("A.Down", "A.Up", "A.Click"));
  EXPECT_EQ(recorder->clickCount, 1);
  // The press is cleared on release, while the pointer's record can still be looked up by its
  // finger.
  EXPECT_FALSE(ui::FindPointer(1)->pointerPress);
}

TEST_F(UIEventsTest, QuickSecondTapsOnTheSameObjectCountUp) {
  auto* recorder = Box("A", canvas, {100, 100, 100, 100})->AddComponent<Recorder>();
  Tap(1, {150, 150});
  Tap(1, {150, 150});
  EXPECT_EQ(recorder->clickCount, 2);
  // Waiting this long after the last tap starts the count again at 1.
  engine.Advance(ui::kMultiClickSeconds);
  Tap(1, {150, 150});
  EXPECT_EQ(recorder->clickCount, 1);
}

TEST_F(UIEventsTest, MovingPastTheThresholdStartsADrag) {
  // The largest move that is still a tap. The expected "Drag21", from here to x 130, holds with a
  // threshold of 10.
  constexpr float kWithin = ui::kDragThresholdPixels - 1;
  struct Case {
    // Left empty, the finger lifts at x 150 without a move before it, and the one frame of the
    // release has to yield the whole drag.
    std::vector<float> moves;  // x of each frame's move, from a press at x 100
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {{100 + kWithin, 100}, {"A.Down", "A.Up", "A.Click"}},
      // The pressed object takes its own drag, so a release over it still clicks.
      {{100 + kWithin, 130, 150},
       {"A.Down", "A.BeginDrag", "A.Drag21", "A.Drag20", "A.Up", "A.Click", "A.EndDrag"}},
      {{}, {"A.Down", "A.BeginDrag", "A.Drag50", "A.Up", "A.Click", "A.EndDrag"}},  // a swipe within one frame
  };
  Box("A", canvas, {0, 0, 400, 400})->AddComponent<Recorder>();
  for (const Case& c : cases) {
    // One object serves all the cases, so the events of the last one have to go first.
    Log().clear();
    device.TouchDown(1, {100, 100});
    engine.Frame();
    float x = 100;
    for (float to : c.moves) {
      x = to;
      device.TouchMove(1, {x, 100});
      engine.Frame();
    }
    device.TouchUp(1, {c.moves.empty() ? 150 : x, 100});
    engine.Frame();
    EXPECT_EQ(Log(), c.events);
  }
}

TEST_F(UIEventsTest, AReleaseAwayFromThePressedObjectDoesNotClick) {
  GameObject* a = Box("A", canvas, {100, 100, 20, 20});
  a->AddComponent<Recorder>();
  GameObject* badge = Box("Badge", a, {120, 100, 20, 20});  // sticks out on the right
  device.TouchDown(1, {118, 110});
  engine.Frame();
  // 7 px from the press, which is below the drag threshold, so the outcome depends only on what
  // lies under the finger. The point is beyond A's right edge at 120 but on the badge, whose
  // events go up to A.
  device.TouchUp(1, {125, 110});
  engine.Frame();
  EXPECT_THAT(Log(), ElementsAre("A.Down", "A.Up", "A.Click")) << "a child of the pressed object still counts";

  Destroy(badge);
  engine.Frame();
  Log().clear();
  device.TouchDown(1, {118, 110});
  engine.Frame();
  device.TouchUp(1, {125, 110});
  engine.Frame();
  // The same touch without the badge ends over nothing: the release still goes to the pressed
  // object, but no click follows.
  EXPECT_THAT(Log(), ElementsAre("A.Down", "A.Up"));
}

TEST_F(UIEventsTest, EventsBubbleToTheFirstHandlerUpTheChain) {
  GameObject* list = Box("List", canvas, {0, 0, 400, 400});
  list->AddComponent<DragRecorder>();
  GameObject* row = Box("Row", list, {0, 100, 400, 50});
  auto* button = row->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Text* label = GameObject::CreateUI("Label", row)->AddComponent<Text>();
  label->text = "玉山";

  Tap(1, {200, 125});
  EXPECT_EQ(clicks, 1) << "the label passes the click to its button";
  // The hit stays the label itself; the search for a handler goes up from there and does not
  // change it.
  EXPECT_EQ(ui::FindPointer(1)->pointerCurrentRaycast.get(), label->gameObject());

  device.TouchDown(1, {200, 125});
  engine.Frame();
  // 35 px up, past the threshold. The row has no drag handler, so the list takes the drag, and the
  // press on the button is given up. An object that takes its own drag keeps its click.
  device.TouchMove(1, {200, 160});
  engine.Frame();
  device.TouchUp(1, {200, 160});
  engine.Frame();
  EXPECT_EQ(clicks, 1) << "dragging the list does not click the row";
  EXPECT_THAT(Log(), ElementsAre("List.BeginDrag", "List.Drag0", "List.EndDrag"));

  // Raycasts are still blocked, so the tap lands as before and it is the button that declines the
  // click.
  row->AddComponent<CanvasGroup>()->interactable = false;
  Tap(1, {200, 125});
  EXPECT_EQ(clicks, 1) << "a group that turns interaction off stops the button";
}

// Finger 2 drags B while finger 1 rests on A. A still gets a plain click, so the press, the
// threshold and the drag are kept for each finger. B clicks too, as it takes its own drag and x
// 560 is still within it.
TEST_F(UIEventsTest, FingersAreIndependent) {
  Box("A", canvas, {0, 0, 200, 200})->AddComponent<Recorder>();
  Box("B", canvas, {400, 0, 200, 200})->AddComponent<Recorder>();
  device.TouchDown(1, {100, 100});
  device.TouchDown(2, {500, 100});
  engine.Frame();
  device.TouchMove(2, {560, 100});
  engine.Frame();
  device.TouchUp(1, {100, 100});
  engine.Frame();
  device.TouchUp(2, {560, 100});
  engine.Frame();
  EXPECT_THAT(Log(), ElementsAre("A.Down", "B.Down", "B.BeginDrag", "B.Drag60", "A.Up", "A.Click", "B.Up",
                                 "B.Click", "B.EndDrag"));
}

}  // namespace
}  // namespace orolume::platform
