/*
 * Drives simulated touches and screen-point queries through a UI tree and checks which objects are
 * hit and which pointer events reach them. A test builds boxes under one canvas, feeds touches to
 * the device and runs engine frames, which turn those touches into handler calls. The recorder
 * components append each call to a shared text log, so tests can compare both the events and their
 * order. Touches set between two frames are handled together, so where the frames fall is part of
 * what a test states. Coordinates are screen pixels with y pointing up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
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

// One list serves every recorder, so entries from different objects interleave in the order the
// calls were made. It outlives a single test and has to be emptied before a new sequence is
// compared.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Notes an event as the object's name, the component's tag and the event.
class Noter : public Component {
 public:
  std::string tag;  // tells apart components on one object

 protected:
  // Builds one entry without separators around the tag: name "View", tag "1" and event "Drag30"
  // give "View1.Drag30".
  void Note(const std::string& what) const { Log().push_back(gameObject()->name + tag + "." + what); }
};

class DragRecorder : public Noter, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
  // Logs the horizontal part of this event's movement, cut to a whole number. A purely vertical
  // drag therefore reads "Drag0".
  void OnDrag(PointerEventData& e) override { Note("Drag" + std::to_string(static_cast<int>(e.delta.x))); }
  void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
};

// Takes presses, releases and clicks, as a switch does.
class PressRecorder : public Noter, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  void OnPointerDown(PointerEventData&) override { Note("Down"); }
  void OnPointerUp(PointerEventData&) override { Note("Up"); }
  void OnPointerClick(PointerEventData& e) override {
    Note("Click");
    // Keeps the count from the latest click, so a test can see it go up or start over without
    // reading the log.
    clickCount = e.clickCount;
  }
  int clickCount = 0;
};

// Takes releases but not presses, to show that being able to handle a release does not draw one
// away from the object that got the press.
class UpRecorder : public Noter, public IPointerUpHandler {
 public:
  void OnPointerUp(PointerEventData&) override { Note("Up"); }
};

// Adds drags to presses on the same component, so an object carrying it can be both the pressed
// and the dragged one.
class Recorder : public PressRecorder, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
  void OnDrag(PointerEventData& e) override { Note("Drag" + std::to_string(static_cast<int>(e.delta.x))); }
  void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
};

class UIEventsTest : public ::testing::Test {
 protected:
  // Runs after the device and engine members exist. The 800 by 600 screen puts the canvas centre
  // at (400, 300), which the tests with centred objects count on.
  UIEventsTest() {
    Log().clear();
    device.screen.width = 800;
    device.screen.height = 600;
    canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // The cast is unchecked, so pass only objects made by CreateUI, whose transform is a
  // RectTransform.
  static RectTransform* RT(GameObject* g) { return static_cast<RectTransform*>(g->transform()); }
  // An image over `area` of the screen, under an unturned parent.
  static GameObject* Box(const std::string& name, GameObject* parent, const Rect& area) {
    GameObject* g = GameObject::CreateUI(name, parent);
    // With both anchors and the pivot at the parent's lower left corner, sizeDelta is the plain
    // size and anchoredPosition the offset between the two lower left corners.
    RT(g)->anchorMin = RT(g)->anchorMax = RT(g)->pivot = {0, 0};
    // The parent's place is read once, here, so the parent must already be where it belongs. For a
    // parent at (250, 150) and an area at (200, 100) the offset becomes (-50, -50), so a child may
    // stick out on any side.
    const Rect p = RT(parent)->ScreenRect();
    RT(g)->anchoredPosition = {area.x - p.x, area.y - p.y};
    RT(g)->sizeDelta = {area.width, area.height};
    g->AddComponent<Image>();
    return g;
  }
  // Runs a frame after the press and another after the release, so the two are handled in separate
  // frames.
  void Tap(int finger, Vector2 at) {
    device.TouchDown(finger, at);
    engine.Frame();
    device.TouchUp(finger, at);
    engine.Frame();
  }

  // Must stay declared before the engine, which is constructed from it; members are built in
  // declaration order and destroyed in reverse.
  device::Device device;
  Engine engine{device};
  GameObject* canvas = nullptr;
};

// ---- hit tests ---------------------------------------------------------------

TEST_F(UIEventsTest, HitsComeTopmostFirstInDrawingOrder) {
  GameObject* back = Box("Back", canvas, {0, 0, 400, 400});
  GameObject* backChild = Box("BackChild", back, {100, 100, 100, 100});
  GameObject* front = Box("Front", canvas, {150, 150, 100, 100});
  // The point (160, 160) lies in all three boxes. A child is drawn over its parent, and a later
  // sibling over an earlier one together with its children.
  EXPECT_THAT(ui::RaycastAll({160, 160}), ElementsAre(front, backChild, back));
  EXPECT_EQ(ui::Raycast({120, 120}), backChild);
  EXPECT_EQ(ui::Raycast({390, 390}), back);
  EXPECT_EQ(ui::Raycast({450, 450}), nullptr);
  // Front is now drawn before Back and its child, so it drops from topmost to lowest at the shared
  // point.
  front->transform()->SetAsFirstSibling();
  EXPECT_EQ(ui::Raycast({160, 160}), backChild) << "sibling order is drawing order";
}

TEST_F(UIEventsTest, OnlyLiveRaycastTargetsUnderACanvasAreHit) {
  struct Case {
    std::string name;
    std::function<void(GameObject* target)> change;
  };
  // Each change takes the target out of the hits in its own way; the group case acts on the holder
  // above it rather than on the target.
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
    GameObject* holder = GameObject::CreateUI("Holder", canvas);
    // Stretched over the whole canvas and given no graphic, the holder can carry a group without
    // taking hits itself.
    RT(holder)->anchorMin = {0, 0};
    RT(holder)->anchorMax = {1, 1};
    RT(holder)->sizeDelta = {0, 0};
    GameObject* target = Box("Target", holder, {100, 100, 50, 50});
    // Proves the target was hit before the change; otherwise a misplaced box would pass the check
    // below for the wrong reason.
    ASSERT_EQ(ui::Raycast({120, 120}), target) << c.name;
    c.change(target);
    // A frame passes between the change and the check, so the test does not demand that every
    // change, such as the Destroy, shows at once.
    engine.Frame();
    EXPECT_EQ(ui::Raycast({120, 120}), back) << c.name;
    Destroy(back);
    Destroy(holder);
    engine.Frame();
  }

  GameObject* loose = GameObject::CreateUI("Loose");
  RT(loose)->anchorMin = {0, 0};
  RT(loose)->anchorMax = {1, 1};
  loose->AddComponent<Image>();
  EXPECT_EQ(ui::Raycast({120, 120}), nullptr) << "UI outside any canvas takes no hits";
}

TEST_F(UIEventsTest, HitsFollowRotatedAndScaledRectangles) {
  GameObject* pivot = GameObject::CreateUI("Pivot", canvas);
  // A parent without area keeps the bar centred on the point it turns about, (400, 300). The bar
  // first covers x 300 to 500 and y 290 to 310.
  RT(pivot)->sizeDelta = {0, 0};
  GameObject* bar = GameObject::CreateUI("Bar", pivot);
  RT(bar)->sizeDelta = {200, 20};
  bar->AddComponent<Image>();
  EXPECT_EQ(ui::Raycast({480, 300}), bar);
  // The quarter turn makes the bar cover x 390 to 410 and y 200 to 400. Doubling the scale later
  // widens that to x 380 to 420 and y 100 to 500.
  RT(pivot)->SetLocalEulerAngles({0, 0, 90});
  EXPECT_EQ(ui::Raycast({480, 300}), nullptr);
  EXPECT_EQ(ui::Raycast({400, 380}), bar);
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
  // The pointer can still be looked up after the release, but it no longer holds a pressed object.
  EXPECT_FALSE(ui::FindPointer(1)->pointerPress);
}

TEST_F(UIEventsTest, QuickSecondTapsOnTheSameObjectCountUp) {
  auto* recorder = Box("A", canvas, {100, 100, 100, 100})->AddComponent<Recorder>();
  Tap(1, {150, 150});
  Tap(1, {150, 150});
  EXPECT_EQ(recorder->clickCount, 2);
  // Waiting out the full multi-click time makes the next tap count as a first one again.
  engine.Advance(ui::kMultiClickSeconds);
  Tap(1, {150, 150});
  EXPECT_EQ(recorder->clickCount, 1);
}

TEST_F(UIEventsTest, MovingPastTheThresholdStartsADrag) {
  constexpr float kWithin = ui::kDragThresholdPixels - 1;
  struct Case {
    std::vector<float> moves;  // x of each frame's move, from a press at x 100
    std::vector<std::string> events;
  };
  // A drag's first delta runs from the previous frame's position, not from the press. Drag21 is
  // 130 - 109, which fits a threshold of 10, so changing the threshold means changing this number
  // too. The first case moves out by 9 and back, and stays a click.
  const std::vector<Case> cases = {
      {{100 + kWithin, 100}, {"A.Down", "A.Up", "A.Click"}},
      // The pressed object takes its own drag, so a release over it still clicks.
      {{100 + kWithin, 130, 150},
       {"A.Down", "A.BeginDrag", "A.Drag21", "A.Drag20", "A.Up", "A.Click", "A.EndDrag"}},
      {{}, {"A.Down", "A.BeginDrag", "A.Drag50", "A.Up", "A.Click", "A.EndDrag"}},  // a swipe within one frame
  };
  Box("A", canvas, {0, 0, 400, 400})->AddComponent<Recorder>();
  for (const Case& c : cases) {
    Log().clear();
    device.TouchDown(1, {100, 100});
    engine.Frame();
    float x = 100;
    for (float to : c.moves) {
      x = to;
      device.TouchMove(1, {x, 100});
      engine.Frame();
    }
    // With no moves the finger jumps from 100 to 150 in the release frame itself, and the drag
    // must still begin and report its 50 before the release.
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
  // Moves 7 pixels, short of a drag, from A onto the badge beside it. The badge has no handlers,
  // so the click search climbs to A, the object pressed.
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
  // With the badge gone the same release lands on nothing. A still hears of the release because it
  // took the press, but gets no click.
  EXPECT_THAT(Log(), ElementsAre("A.Down", "A.Up"));
}

TEST_F(UIEventsTest, EventsBubbleToTheFirstHandlerUpTheChain) {
  GameObject* list = Box("List", canvas, {0, 0, 400, 400});
  list->AddComponent<DragRecorder>();
  GameObject* row = Box("Row", list, {0, 100, 400, 50});
  auto* button = row->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // The label lies at the row's centre, above the button's own image, so the tap at (200, 125)
  // hits the text first.
  Text* label = GameObject::CreateUI("Label", row)->AddComponent<Text>();
  label->text = "玉山";

  Tap(1, {200, 125});
  EXPECT_EQ(clicks, 1) << "the label passes the click to its button";
  EXPECT_EQ(ui::FindPointer(1)->pointerCurrentRaycast.get(), label->gameObject());

  device.TouchDown(1, {200, 125});
  engine.Frame();
  // The finger moves 35 pixels straight up, out of the row but still over the list, hence Drag0.
  // The taps add nothing to the log, since the list's recorder takes drags only.
  device.TouchMove(1, {200, 160});
  engine.Frame();
  device.TouchUp(1, {200, 160});
  engine.Frame();
  EXPECT_EQ(clicks, 1) << "dragging the list does not click the row";
  EXPECT_THAT(Log(), ElementsAre("List.BeginDrag", "List.Drag0", "List.EndDrag"));

  row->AddComponent<CanvasGroup>()->interactable = false;
  Tap(1, {200, 125});
  EXPECT_EQ(clicks, 1) << "a group that turns interaction off stops the button";
}

TEST_F(UIEventsTest, FingersAreIndependent) {
  Box("A", canvas, {0, 0, 200, 200})->AddComponent<Recorder>();
  Box("B", canvas, {400, 0, 200, 200})->AddComponent<Recorder>();
  device.TouchDown(1, {100, 100});
  device.TouchDown(2, {500, 100});
  engine.Frame();
  device.TouchMove(2, {560, 100});
  engine.Frame();
  // Finger 1 lifts while finger 2 is in the middle of a drag; A must still get its click, and B's
  // drag must go on to its own end.
  device.TouchUp(1, {100, 100});
  engine.Frame();
  device.TouchUp(2, {560, 100});
  engine.Frame();
  EXPECT_THAT(Log(), ElementsAre("A.Down", "B.Down", "B.BeginDrag", "B.Drag60", "A.Up", "A.Click", "B.Up",
                                 "B.Click", "B.EndDrag"));
}

// ---- handlers sharing an object, bubbling ---------------------------------

// A scroll view's object may carry two handlers, as the scroll view and an
// arbiter beside it: a gesture that starts on a child without handlers
// reaches both with every event, in component order.
TEST_F(UIEventsTest, HandlersOnOneObjectAllGetEveryEventInComponentOrder) {
  GameObject* view = Box("View", canvas, {0, 0, 400, 400});
  // The tags tell the two recorders apart, as they share the object's name.
  view->AddComponent<Recorder>()->tag = "1";
  view->AddComponent<Recorder>()->tag = "2";
  Box("Handle", view, {100, 100, 50, 50});
  device.TouchDown(1, {120, 120});
  engine.Frame();
  device.TouchMove(1, {150, 120});
  engine.Frame();
  device.TouchUp(1, {150, 120});
  engine.Frame();
  EXPECT_THAT(Log(), ElementsAre("View1.Down", "View2.Down", "View1.BeginDrag", "View2.BeginDrag", "View1.Drag30",
                                 "View2.Drag30", "View1.Up", "View2.Up", "View1.Click", "View2.Click",
                                 "View1.EndDrag", "View2.EndDrag"));
}

// Which events a child's own handlers keep from the view above it: a press
// and its release go together to the nearest object that takes presses, the
// drag to the nearest that takes drags.
TEST_F(UIEventsTest, AChildsOwnHandlerStopsTheBubblingOfItsKindOnly) {
  struct Case {
    std::string name;
    std::function<void(GameObject* child)> handlers;
    std::vector<std::string> events;
  };
  // When one object takes the press and another the drag, the pressed one gets its release but no
  // click, as the second and third cases show. In the last case the child's release handler stays
  // silent because the press went to the view.
  const std::vector<Case> cases = {
      {"no handlers",
       [](GameObject*) {},
       {"View.Down", "View.BeginDrag", "View.Drag30", "View.Up", "View.Click", "View.EndDrag"}},
      {"presses, as a switch",
       [](GameObject* c) { c->AddComponent<PressRecorder>(); },
       {"Child.Down", "View.BeginDrag", "View.Drag30", "Child.Up", "View.EndDrag"}},
      {"drags",
       [](GameObject* c) { c->AddComponent<DragRecorder>(); },
       {"View.Down", "Child.BeginDrag", "Child.Drag30", "View.Up", "Child.EndDrag"}},
      // The release goes where the press went.
      {"releases only",
       [](GameObject* c) { c->AddComponent<UpRecorder>(); },
       {"View.Down", "View.BeginDrag", "View.Drag30", "View.Up", "View.Click", "View.EndDrag"}},
  };
  for (const Case& c : cases) {
    GameObject* view = Box("View", canvas, {0, 0, 400, 400});
    view->AddComponent<Recorder>();
    c.handlers(Box("Child", view, {100, 100, 50, 50}));
    // Emptied for each case, since the log still holds the events of the one before.
    Log().clear();
    device.TouchDown(1, {120, 120});
    engine.Frame();
    device.TouchMove(1, {150, 120});
    engine.Frame();
    device.TouchUp(1, {150, 120});
    engine.Frame();
    EXPECT_EQ(Log(), c.events) << c.name;
    Destroy(view);
    engine.Frame();
  }
}

// ---- masks ---------------------------------------------------------------------

TEST_F(UIEventsTest, WhatAMaskHidesTakesNoHits) {
  GameObject* back = Box("Back", canvas, {0, 0, 800, 600});
  GameObject* view = Box("View", canvas, {100, 100, 200, 200});
  auto* mask = view->AddComponent<RectMask2D>();
  GameObject* row = Box("Row", view, {150, 250, 100, 100});  // sticks out above the view
  GameObject* inner = Box("Inner", view, {250, 150, 100, 100});  // and this on the right
  inner->AddComponent<RectMask2D>();
  // Deep covers x 200 to 400 and y 100 to 160, but the two masks together leave only x 250 to 300
  // and y 150 to 160 of it.
  GameObject* deep = Box("Deep", inner, {200, 100, 200, 60});
  struct Case {
    Vector2 at;
    GameObject* hit;
  };
  // At (225, 155) the point is inside Deep and the view but left of the inner mask, so the view is
  // hit. At (325, 155) the view's mask hides both Inner and Deep, so the hit falls through to
  // Back.
  const Case cases[] = {
      {{200, 275}, row},  {{200, 325}, back},   // the row outside the view is hidden
      {{275, 155}, deep}, {{225, 155}, view},   // the deep one only shows inside both masks
      {{325, 155}, back}, {{275, 120}, view},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::Raycast(c.at), c.hit) << c.at.x << "," << c.at.y;
  mask->SetEnabled(false);
  EXPECT_EQ(ui::Raycast({200, 325}), row) << "a disabled mask hides nothing";
  // The inner mask is still on, and this point lies within it; only the view's mask had hidden
  // Deep here.
  EXPECT_EQ(ui::Raycast({325, 155}), deep);
}

// A turned mask hides by its own turned shape, not its bounding box.
TEST_F(UIEventsTest, ATurnedMaskHidesByItsOwnShape) {
  GameObject* back = Box("Back", canvas, {0, 0, 800, 600});
  GameObject* turn = GameObject::CreateUI("Turn", canvas);
  RT(turn)->sizeDelta = {100, 100};  // centred at (400, 300)
  turn->AddComponent<RectMask2D>();
  turn->transform()->SetLocalEulerAngles({0, 0, 45});
  GameObject* bar = GameObject::CreateUI("Bar", turn);
  RT(bar)->sizeDelta = {400, 20};
  bar->AddComponent<Image>();
  const Vector2 centre{400, 300};
  // The difference of the two corners runs along the bar's 400 pixel length, so dividing by 400
  // gives a step of one pixel in the turned direction.
  const Vector2 along = (RT(bar)->GetWorldCorners()[3] - RT(bar)->GetWorldCorners()[0]).xy() / 400;
  EXPECT_EQ(ui::Raycast(centre + along * 40), bar);
  EXPECT_EQ(ui::Raycast(centre - along * 40), bar);
  // The mask reaches 50 pixels from its centre along the bar, so 40 is inside and 60 outside. Its
  // bounding box reaches about 70.7 on each axis, while 60 along the diagonal is only about 42.4
  // on each, so a box test would wrongly hit the bar.
  EXPECT_EQ(ui::Raycast(centre + along * 60), back) << "inside the mask's bounding box, outside the mask";
}

}  // namespace
}  // namespace orolume::platform
