/*
 * Pins down the engine that the app runs on: frame phases, component lifecycle, routines, weak
 * references, scenes, input, clock and tweens. Most tests attach a Probe or Marker, which write to
 * one shared log, step the engine and compare the log with the expected order. The central rule is
 * that a frame runs starts, updates, routines, tweens, the before-render callbacks, rendering,
 * GUI, end-of-frame routines and finally the read-back. Destruction, single scene loads and
 * quitting are deferred until a frame ends, so tests run a frame before checking them.
 */
#include "platform/core/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "platform/core/tween.h"
#include "platform/device/Device.h"
#include "platform/services/application.h"
#include "platform/services/input.h"

namespace orolume::platform {
namespace {

using ::testing::ElementsAre;

// One log for the whole process, as the components have no link to the fixture. The fixture's
// constructor empties it before each test.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Records its lifecycle calls, tagged with its object's name.
class Probe : public Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  // The entry is written before the callback runs, so whatever the callback causes appears after
  // it in the log.
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void OnGUI() override { Note("OnGUI"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationFocus(bool focus) override { Note(focus ? "Focus" : "Blur"); }
  void OnApplicationQuit() override { Note("Quit"); }
  void Note(const std::string& what) { Log().push_back(gameObject()->name + "." + what); }

  // Optional; a probe without it only records.
  std::function<void()> onUpdate;
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { Log().clear(); }
  // Declared before the engine, which keeps a reference to it and so must be destroyed first.
  device::Device device;
  Engine engine{device};
};

TEST_F(EngineTest, FrameRunsItsPhasesInOrder) {
  GameObject* go = GameObject::Create("A");
  Probe* probe = go->AddComponent<Probe>();
  Application::AddBeforeRender(probe, [] { Log().push_back("beforeRender"); });
  engine.renderHook = [] { Log().push_back("render"); };
  engine.readBackHook = [] { Log().push_back("readBack"); };
  probe->onUpdate = [probe] {
    // The work is started in frame 1 only; otherwise the second frame would start a second routine
    // and tween and blur the order.
    if (Time::frameCount() != 1) return;
    // The lambda captures nothing on purpose. A coroutine reads captures through the closure
    // object, and this one is a temporary that is gone before the routine resumes.
    probe->StartCoroutine([]() -> Routine {
      co_await NextFrame();
      Log().push_back("routine");
      co_await WaitForEndOfFrame();
      Log().push_back("endOfFrame");
    }());
    // Although it is created during frame 1's update, its first step comes in frame 2, which is
    // why the first list has no tween entry.
    Tween::To(probe, [] { return 0.0f; }, [](float) { Log().push_back("tween"); }, 1, 1);
  };
  engine.Frame();
  EXPECT_THAT(Log(), ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.Update", "beforeRender", "render", "A.OnGUI",
                                 "readBack"));
  // Only the second frame holds all the phases, now that the routine and the tween are under way.
  Log().clear();
  engine.Frame();
  EXPECT_THAT(Log(), ElementsAre("A.Update", "routine", "tween", "beforeRender", "render", "A.OnGUI", "endOfFrame",
                                 "readBack"));
}

TEST_F(EngineTest, EndOfFrameWorkAskedDuringEndOfFrameRunsAtTheNextFrameEnd) {
  Probe* probe = GameObject::Create("A")->AddComponent<Probe>();
  std::vector<std::int64_t> frames;
  // The vector is passed as a parameter and not captured, so the routine's own frame holds the
  // reference. The vector itself must outlive the routine.
  probe->StartCoroutine([](std::vector<std::int64_t>& out) -> Routine {
    co_await WaitForEndOfFrame();
    out.push_back(Time::frameCount());
    co_await WaitForEndOfFrame();
    out.push_back(Time::frameCount());
    co_await WaitForEndOfFrame();
    out.push_back(Time::frameCount());
  }(frames));
  // One more frame than there are waits, so an extra resume would be noticed.
  engine.Frames(4);
  EXPECT_THAT(frames, ElementsAre(1, 2, 3));
}

TEST_F(EngineTest, WaitForSecondsResumesInTheFirstFrameThatReachesTheDelay) {
  Probe* probe = GameObject::Create("A")->AddComponent<Probe>();
  // Not a possible frame number, so it stands for not resumed yet.
  std::int64_t resumedAt = -1;
  probe->StartCoroutine([](std::int64_t& at) -> Routine {
    co_await WaitForSeconds(1.3);
    at = Time::frameCount();
  }(resumedAt));
  engine.Frames(77);
  EXPECT_EQ(resumedAt, -1);
  engine.Frame();
  EXPECT_EQ(resumedAt, 78);  // 78 frames of 1/60 s reach 1.3 s
}

TEST_F(EngineTest, WeakHandlesEmptyWhenTheTargetIsRemovedAtTheFrameEnd) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", parent);
  Probe* probe = child->AddComponent<Probe>();
  Ref<GameObject> parentRef(parent), childRef(child);
  Ref<Probe> probeRef(probe);
  // Gets the start out of the way, so that the log below holds nothing but the last frame of the
  // child.
  engine.Frame();
  Log().clear();

  Destroy(parent);
  EXPECT_TRUE(parentRef) << "destruction waits for the end of the frame";
  // The doomed child still gets its update and GUI calls in this frame. Then it is disabled and
  // destroyed along with its parent, and every handle into the tree empties, while raw pointers
  // would dangle.
  engine.Frame();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(probeRef.get(), nullptr);
  EXPECT_THAT(Log(), ElementsAre("Child.Update", "Child.OnGUI", "Child.OnDisable", "Child.OnDestroy"));
  EXPECT_EQ(GameObject::Find("Parent"), nullptr);
}

TEST_F(EngineTest, DestroyingAComponentKeepsItsObject) {
  GameObject* go = GameObject::Create("A");
  Ref<Probe> probe(go->AddComponent<Probe>());
  Destroy(probe.get());
  engine.Frame();
  EXPECT_FALSE(probe);
  // The raw pointer go may still be used here, because only the component was destroyed.
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(GameObject::Find("A"), go);
}

TEST_F(EngineTest, InactiveObjectsWaitForActivationBeforeAwakeAndStart) {
  GameObject* go = GameObject::Create("A");
  go->SetActive(false);
  // Added to an inactive object, the component gets no calls at all, not even Awake.
  go->AddComponent<Probe>();
  engine.Frame();
  EXPECT_TRUE(Log().empty());
  // Awake and OnEnable run inside this call, but Start waits for the next frame.
  go->SetActive(true);
  EXPECT_THAT(Log(), ElementsAre("A.Awake", "A.OnEnable"));
  engine.Frame();
  EXPECT_THAT(Log(), ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.OnGUI"));
  Log().clear();
  // A second activation repeats OnEnable but not Awake, which runs once in a component's life.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_THAT(Log(), ElementsAre("A.OnDisable", "A.OnEnable"));
}

TEST_F(EngineTest, ParentActivationReachesOnlyActiveChildren) {
  GameObject* root = GameObject::Create("Root");
  GameObject* on = GameObject::Create("On", root);
  GameObject* off = GameObject::Create("Off", root);
  off->SetActive(false);
  // With the root off, neither probe wakes when it is added, so the log shows just what the
  // activation below causes.
  root->SetActive(false);
  on->AddComponent<Probe>();
  off->AddComponent<Probe>();
  // Off keeps its own inactive flag, so switching on the root does not reach it.
  root->SetActive(true);
  EXPECT_THAT(Log(), ElementsAre("On.Awake", "On.OnEnable"));
  EXPECT_TRUE(on->activeInHierarchy());
  EXPECT_FALSE(off->activeInHierarchy());
}

TEST_F(EngineTest, DisabledComponentSkipsUpdateButKeepsItsRoutines) {
  Probe* probe = GameObject::Create("A")->AddComponent<Probe>();
  bool ran = false;
  probe->StartCoroutine([](bool& flag) -> Routine {
    co_await NextFrame();
    flag = true;
  }(ran));
  // Disabled before any frame has run, so neither Start nor Update appears in the log. The routine
  // belongs to the component but depends on the object being active, not on this flag.
  probe->SetEnabled(false);
  engine.Frame();
  EXPECT_TRUE(ran);
  EXPECT_THAT(Log(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));
}

TEST_F(EngineTest, DeactivationStopsRoutines) {
  GameObject* go = GameObject::Create("A");
  Probe* probe = go->AddComponent<Probe>();
  bool ran = false;
  Coroutine c = probe->StartCoroutine([](bool& flag) -> Routine {
    co_await WaitForSeconds(0.1);
    flag = true;
  }(ran));
  EXPECT_TRUE(c.IsRunning());
  // Ends the routine for good: the activation two lines on does not resume it, though a full
  // second passes after its 0.1 s wait.
  go->SetActive(false);
  EXPECT_FALSE(c.IsRunning());
  go->SetActive(true);
  engine.Advance(1);
  EXPECT_FALSE(ran);
}

TEST_F(EngineTest, StoppingARoutineTwiceOrAfterItEndedIsHarmless) {
  Probe* probe = GameObject::Create("A")->AddComponent<Probe>();
  int runs = 0;
  // Shared by both routines; each start makes a new routine from it, with the counter passed by
  // reference.
  auto body = [](int& n) -> Routine {
    co_await WaitForEndOfFrame();
    ++n;
  };
  Coroutine finished = probe->StartCoroutine(body(runs));
  engine.Frame();
  // This routine has already ended, so the stop has nothing to do.
  probe->StopCoroutine(finished);
  Coroutine stopped = probe->StartCoroutine(body(runs));
  probe->StopCoroutine(stopped);
  probe->StopCoroutine(stopped);
  probe->StopCoroutine(Coroutine());
  // The second routine was stopped before its first frame end, so the counter stays at the 1 from
  // the finished one.
  engine.Frames(2);
  EXPECT_EQ(runs, 1);
}

TEST_F(EngineTest, FindsByNamePathAndType) {
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* panel = GameObject::Create("Panel", canvas);
  GameObject* text = GameObject::Create("Text", panel);
  text->AddComponent<Probe>();
  GameObject* hidden = GameObject::Create("Hidden", canvas);
  hidden->SetActive(false);

  EXPECT_EQ(GameObject::Find("Text"), text);
  // A path may begin at a root without a leading slash. A bare name, as above, matches at any
  // depth.
  EXPECT_EQ(GameObject::Find("Canvas/Panel/Text"), text);
  EXPECT_EQ(GameObject::Find("/Canvas/Panel"), panel);
  EXPECT_EQ(GameObject::Find("/Panel"), nullptr) << "a leading slash starts at a root";
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "only active objects are found by name";
  EXPECT_EQ(canvas->transform()->Find("Hidden"), hidden->transform()) << "children are found active or not";
  EXPECT_EQ(canvas->transform()->Find("Panel/Text"), text->transform());
  EXPECT_EQ(FindObjectOfType<Probe>(), text->GetComponent<Probe>());
  // The search goes below the direct children: the probe sits on a grandchild of the canvas.
  EXPECT_EQ(canvas->GetComponentInChildren<Probe>(), text->GetComponent<Probe>());
}

TEST_F(EngineTest, SiblingOrderCanBeChanged) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root);
  GameObject* b = GameObject::Create("B", root);
  GameObject* c = GameObject::Create("C", root);
  // From A, B, C this makes C, A, B, and the next line turns that into C, B, A.
  c->transform()->SetAsFirstSibling();
  a->transform()->SetAsLastSibling();
  EXPECT_EQ(root->transform()->GetChild(0), c->transform());
  EXPECT_EQ(root->transform()->GetChild(1), b->transform());
  EXPECT_EQ(root->transform()->GetChild(2), a->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 2);
}

// A component that refers to objects inside and outside its own tree.
class Holder : public Component {
 public:
  // Set to an object within the template, so a copy has to point to its own counterpart.
  Ref<GameObject> inside;
  // Set to an object elsewhere in the scene, which a copy goes on sharing.
  Ref<GameObject> outside;
  std::vector<Ref<Transform>> list;
  int value = 0;
};

// Copying takes plain values over as they are. A reference into the copied tree is turned towards
// the matching object of the copy, and a reference to anything else is kept. References inside a
// list follow the same rule one by one.
TEST_F(EngineTest, InstantiateCopiesATemplateAndRewiresItsInnerReferences) {
  GameObject* world = GameObject::Create("World");
  GameObject* templ = GameObject::Create("Label");
  GameObject* dot = GameObject::Create("Dot", templ);
  dot->transform()->SetLocalPosition({1, 2, 3});
  Holder* holder = templ->AddComponent<Holder>();
  holder->inside = dot;
  holder->outside = world;
  // Mixes an inner and an outer target, and holds transforms where the fields above hold objects.
  holder->list = {dot->transform(), world->transform()};
  holder->value = 7;
  templ->SetActive(false);

  GameObject* copy = GameObject::Instantiate(templ, world);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Label(Clone)");
  EXPECT_EQ(copy->parent(), world);
  EXPECT_FALSE(copy->activeSelf()) << "a copy keeps the template's active flag";
  Holder* h = copy->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  // The copy must have a component of its own, or the checks on its references would be reading
  // the template.
  ASSERT_NE(h, holder);
  EXPECT_EQ(h->value, 7);
  GameObject* copiedDot = copy->transform()->Find("Dot")->gameObject();
  EXPECT_NE(copiedDot, dot);
  EXPECT_EQ(h->inside.get(), copiedDot);
  EXPECT_EQ(h->outside.get(), world);
  EXPECT_EQ(h->list[0].get(), copiedDot->transform());
  EXPECT_EQ(h->list[1].get(), world->transform());
  EXPECT_EQ(copiedDot->transform()->localPosition(), (Vector3{1, 2, 3}));
  // Rewiring must write to the copy's fields only.
  EXPECT_EQ(holder->inside.get(), dot) << "the template is untouched";
}

TEST_F(EngineTest, InstantiatedActiveCopyAwakesAtOnce) {
  GameObject* templ = GameObject::Create("T");
  templ->SetActive(false);
  templ->AddComponent<Probe>();
  // The template is inactive, and so is its copy, which therefore stays silent until it is
  // switched on. The tag in the log then carries the clone's name, so the template itself did not
  // wake.
  GameObject* copy = GameObject::Instantiate(templ);
  EXPECT_TRUE(Log().empty());
  copy->SetActive(true);
  EXPECT_THAT(Log(), ElementsAre("T(Clone).Awake", "T(Clone).OnEnable"));
}

TEST_F(EngineTest, FocusChangesReachActiveComponents) {
  GameObject::Create("A")->AddComponent<Probe>();
  engine.Frame();
  Log().clear();
  // Both changes are scheduled on the device clock and fall due during the 0.2 s that are run
  // below.
  device.At(0.05, [](device::Device& d) { d.app.hasFocus = false; });
  device.At(0.1, [](device::Device& d) { d.app.hasFocus = true; });
  engine.Advance(0.2);
  // Counted, because a focus change must be reported once and not in each frame that the state
  // lasts.
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "A.Blur"), 1);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "A.Focus"), 1);
}

TEST_F(EngineTest, QuitTakesEffectAfterTheFrame) {
  Probe* probe = GameObject::Create("A")->AddComponent<Probe>();
  probe->onUpdate = [] { Application::Quit(); };
  engine.Frame();
  EXPECT_TRUE(engine.hasQuit());
  // The quit call comes last in the log, after the GUI call of the same frame: the request does
  // not cut the frame short.
  EXPECT_EQ(Log().back(), "A.Quit");
  const auto frame = Time::frameCount();
  // After a quit, a frame does nothing, so even the frame counter stands still.
  engine.Frame();
  EXPECT_EQ(Time::frameCount(), frame);
}

TEST_F(EngineTest, ClockStepsExactlyAndNeverHasAZeroDelta) {
  // A step of zero is replaced by a small positive one, so code that divides by the delta keeps
  // working.
  engine.Frame(0);
  EXPECT_GT(Time::deltaTime(), 0.0f);
  engine.Advance(1.0);
  EXPECT_NEAR(Time::timeAsDouble(), 1.0, 1.0 / 60);
  // Fixed time is the current time rounded down to whole steps of 0.02 s. At 0.99 s, for example,
  // 49 full steps have passed, which gives 0.98.
  EXPECT_FLOAT_EQ(Time::fixedTime(), 0.0f + static_cast<float>(static_cast<int>(Time::timeAsDouble() / 0.02)) * 0.02f);
  const double wall = WallClock::LocalMillis();
  engine.Frame(0.5);
  // Wall clock and engine clock move together: 0.5 s is 500 ms.
  EXPECT_DOUBLE_EQ(WallClock::LocalMillis() - wall, 500.0);
}

TEST(LocalDateTimeTest, RoundTripsThroughMillis) {
  const LocalDateTime t{2026, 12, 27, 14, 52, 33, 125};
  const double ms = t.ToMillis();
  const LocalDateTime back = LocalDateTime::FromMillis(ms);
  EXPECT_EQ(back.year, 2026);
  EXPECT_EQ(back.month, 12);
  EXPECT_EQ(back.day, 27);
  EXPECT_EQ(back.hour, 14);
  EXPECT_EQ(back.minute, 52);
  EXPECT_EQ(back.second, 33);
  EXPECT_EQ(back.millisecond, 125);
  // Fields left out are zero, so this is midnight one day after the epoch: 24 × 3600 × 1000 ms.
  EXPECT_DOUBLE_EQ((LocalDateTime{1970, 1, 2}.ToMillis()), 86'400'000.0);
  // Checks the leap day of 2000: 30 years of 365 days, 7 leap days before 2000, and 31 + 29 days
  // make 11017 days of 86,400,000 ms.
  EXPECT_DOUBLE_EQ((LocalDateTime{2000, 3, 1}.ToMillis()), 951'868'800'000.0);
}

TEST_F(EngineTest, TouchesGetPhasesFrameByFrame) {
  // The 3 is the finger's id, while GetTouch takes a position in the list of current touches,
  // which is 0 here.
  device.TouchDown(3, {10, 20});
  device.TouchUp(3, {15, 20});
  engine.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Press and release arrived before the same frame. Reporting both phases in turn lets code that
  // waits for Began see the tap. The movement from 10 to 15 is reported with the release.
  engine.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended) << "a release in the same frame waits a frame";
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5, 0}));
  engine.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(EngineTest, BackKeyIsUpForOneFrame) {
  device.PressBack();
  // The press is picked up by the next frame and dropped by the one after, so a reader must poll
  // it in every frame.
  engine.Frame();
  EXPECT_TRUE(Input::BackKeyUp());
  engine.Frame();
  EXPECT_FALSE(Input::BackKeyUp());
}

// ---- scenes -------------------------------------------------------------

class Marker : public Component {
 public:
  // Looking for the object that its scene creates after it tells whether the whole scene was built
  // before the first Awake.
  void Awake() override { Log().push_back("Awake " + gameObject()->name + " sees " + (GameObject::Find("Last") ? "Last" : "nothing")); }
  void OnDestroy() override { Log().push_back("Destroy " + gameObject()->name); }
};

// In the first scene the marker is created before Last, so an Awake run during the building would
// find nothing. The other scenes hold one marker each.
void RegisterTestScenes() {
  SceneManager::Register("First", [](Scene&) {
    GameObject::Create("Boot")->AddComponent<Marker>();
    GameObject::Create("Last");
  });
  SceneManager::Register("Second", [](Scene&) { GameObject::Create("Main")->AddComponent<Marker>(); });
  SceneManager::Register("Tile", [](Scene&) { GameObject::Create("7")->AddComponent<Marker>(); });
}

TEST_F(EngineTest, SceneObjectsAllExistBeforeTheFirstAwake) {
  RegisterTestScenes();
  engine.Boot("First");
  // No frame has run yet: booting itself builds the scene and wakes it.
  EXPECT_THAT(Log(), ElementsAre("Awake Boot sees Last"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
}

TEST_F(EngineTest, SingleLoadReplacesTheScenesAtTheFrameEnd) {
  RegisterTestScenes();
  engine.Boot("First");
  Log().clear();
  SceneManager::LoadScene("Second");
  // The load has only been requested, so the old scene is still complete.
  EXPECT_NE(GameObject::Find("Boot"), nullptr);
  engine.Frame();
  // The old scene is torn down before the new one wakes, so the new marker no longer finds Last.
  EXPECT_THAT(Log(), ElementsAre("Destroy Boot", "Awake Main sees nothing"));
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
}

TEST_F(EngineTest, AdditiveLoadCompletesAfterTheHostLatency) {
  RegisterTestScenes();
  engine.Boot("Second");
  // The device decides how many frames an additive load takes; with 3 it is not done after two
  // frames and is done after the third.
  device.sceneLoadFrames = 3;
  auto op = SceneManager::LoadSceneAsync("Tile");
  ASSERT_NE(op, nullptr);
  engine.Frames(2);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(GameObject::Find("7"), nullptr);
  engine.Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(GameObject::Find("7"), nullptr);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second") << "an additive load leaves the active scene";
  // An unknown scene gives a null operation and an error in the log, so callers have to check the
  // result before using it.
  EXPECT_EQ(SceneManager::LoadSceneAsync("NoSuchScene"), nullptr);
  EXPECT_FALSE(device.Lines(LogLevel::Error).empty());
}

// ---- tweens -------------------------------------------------------------

TEST_F(EngineTest, TweenReachesItsEndAfterItsDurationAndCompletesOnce) {
  Probe* owner = GameObject::Create("A")->AddComponent<Probe>();
  float value = 0;
  int completions = 0;
  std::vector<float> seen;
  // At 60 frames a second, 0.3 s are 18 steps. The first is taken in the first frame, because the
  // tween is created between frames.
  Tween t = Tween::To(owner, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.3f)
                .SetEase(Ease::OutQuart)
                .OnUpdate([&] { seen.push_back(value); })
                .OnComplete([&] { ++completions; });
  engine.Frames(17);
  EXPECT_LT(value, 1.0f);
  EXPECT_TRUE(t.IsActive());
  engine.Frame();
  // Exactly the target, not a rounded result of the curve.
  EXPECT_EQ(value, 1.0f);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsActive());
  engine.Frames(3);
  EXPECT_EQ(completions, 1);
  // One update for each of the 18 steps, the last one included, and none after completion.
  EXPECT_EQ(seen.size(), 18u);
  // The first step stands at 1/18 of the time, where OutQuart gives 1 − (17/18)^4, about 0.204.
  const float quarter = 1.0f - std::pow(1.0f - 1.0f / 18.0f, 4.0f);
  EXPECT_NEAR(seen[0], quarter, 1e-5);
}

TEST_F(EngineTest, EasingCurves) {
  struct Case {
    Ease ease;
    float at;
    float expected;
  } cases[] = {
      {Ease::OutQuad, 0.5f, 0.75f},     {Ease::OutCubic, 0.5f, 0.875f}, {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::OutSine, 0.5f, 0.7071068f}, {Ease::OutQuart, 0.0f, 0.0f},   {Ease::OutQuart, 1.0f, 1.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.at), c.expected, 1e-6) << static_cast<int>(c.ease);
}

TEST_F(EngineTest, KilledTweenStopsWhereItIs) {
  Probe* owner = GameObject::Create("A")->AddComponent<Probe>();
  float value = 0;
  bool completed = false;
  Tween t = Tween::To(owner, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                .OnComplete([&] { completed = true; });
  engine.Frames(10);
  const float at = value;
  t.Kill();
  // Longer than the whole second the tween was meant to last, so neither the value nor the
  // completion can still be on its way.
  engine.Frames(100);
  EXPECT_EQ(value, at);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(EngineTest, TweenDiesWithItsOwner) {
  GameObject* go = GameObject::Create("A");
  Probe* owner = go->AddComponent<Probe>();
  int calls = 0;
  Tween t = Tween::To(owner, [] { return 0.0f; }, [&](float) { ++calls; }, 1.0f, 1.0f);
  engine.Frame();
  engine.Frame();
  Destroy(go);
  engine.Frame();
  // Taken after the frame that removes the owner, since the tween may still step during that
  // frame.
  const int before = calls;
  engine.Frames(5);
  EXPECT_EQ(calls, before);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(EngineTest, MoveTweenCarriesATransform) {
  GameObject* go = GameObject::Create("Rig");
  go->transform()->SetPosition({10, 0, 0});
  Tween::Move(go->transform(), {20, 5, 0}, 0.5f).SetEase(Ease::Linear);
  // Half of the duration, so a linear move from 10 to 20 stands near 15. The tolerance allows for
  // the rounding of frame times.
  engine.Advance(0.25);
  EXPECT_NEAR(go->transform()->position().x, 15.0f, 0.2f);
  engine.Advance(0.3);
  // The tween has overrun its 0.5 s by now and must rest exactly on the target.
  EXPECT_EQ(go->transform()->position(), (Vector3{20, 5, 0}));
}

}  // namespace
}  // namespace orolume::platform
