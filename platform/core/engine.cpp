/*
 * Drives the simulated app: each frame advances an integer nanosecond clock, feeds device input to
 * the scenes, runs component callbacks, routines and tweens, then loads scenes and frees destroyed
 * objects. Scene builders sit in a registry by name; the scene functions look them up there and
 * hand requests to the current engine, which carries them out at the end of a frame. Callbacks may
 * start routines, add handlers or destroy objects while a list is being walked, so the loops work
 * on snapshots, swapped-out queues or indices, and freeing waits until the frame is over.
 */
#include "platform/core/engine.h"

#include "platform/ui/controls.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/log.h"
#include "platform/core/tween.h"
#include "platform/device/Device.h"
#include "platform/services/ar.h"
#include "platform/services/input.h"
#include "platform/services/settings.h"
#include "platform/ui/system.h"

namespace orolume::platform {
namespace {

// The slot is a function-local static, so it exists from the first use. Each engine saves the
// former value and puts it back when it dies, so nested engines must be destroyed in reverse
// order.
Engine*& CurrentSlot() {
  static Engine* current = nullptr;
  return current;
}

// Built on first use, so a scene can register during static initialisation whatever the order of
// the source files. The transparent comparator lets Find look up a string_view without building a
// string.
std::map<std::string, SceneManager::Builder, std::less<>>& Registry() {
  static std::map<std::string, SceneManager::Builder, std::less<>> registry;
  return registry;
}

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

// Rounds to the nearest nanosecond: 1/60 s becomes 16,666,667 ns. Sums of whole nanoseconds add no
// further rounding error, however long the run.
std::int64_t ToNanos(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * 1e9)); }

}  // namespace

// Waits compare in single precision, as delays are given: 78 frames of 1/60 s
// make 1.3 s even though 1.3f lies a little above 1.3.
float Engine::ElapsedSeconds(std::int64_t since) const {
  return static_cast<float>(static_cast<double>(nanos_ - since) / 1e9);
}

namespace {

}  // namespace

// ---- scene registry -----------------------------------------------------

Scene::~Scene() {
  // Objects are torn down by the engine before a scene goes away; what is
  // left here only needs freeing.
  roots_.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  roots.reserve(roots_.size());
  for (const auto& r : roots_) roots.push_back(r.get());
  return roots;
}

// Registering a name again replaces its builder.
void SceneManager::Register(std::string name, Builder builder) { Registry()[std::move(name)] = std::move(builder); }
bool SceneManager::IsRegistered(std::string_view name) { return Find(name) != nullptr; }

// The pointer goes into the map's node, so it stays valid while other scenes are registered.
const SceneManager::Builder* SceneManager::Find(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

void SceneManager::LoadScene(std::string_view name) {
  if (!Find(name)) {
    Debug::LogError("LoadScene: no scene is named \"" + std::string(name) + "\"");
    return;
  }
  // Only records the request. The caller's scene lives on until the end of the frame, so code
  // after this call may still use its objects.
  if (Engine* e = Engine::Current()) e->RequestSingleLoad(std::string(name));
}

// Gives null for an unregistered name or when no engine is current, so callers must check before
// they read the operation.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  if (!Find(name)) {
    Debug::LogError("LoadSceneAsync: no scene is named \"" + std::string(name) + "\"");
    return nullptr;
  }
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  if (mode == LoadSceneMode::Single) {
    // Completes with the replacement at the end of this frame.
    e->RequestSingleLoad(std::string(name));
    auto op = std::make_shared<AsyncOperation>();
    return op;
  }
  return e->RequestAdditiveLoad(std::string(name));
}

Scene* SceneManager::GetActiveScene() { return Engine::Current() ? Engine::Current()->activeScene() : nullptr; }

// When the same scene is loaded twice, the one loaded first is found.
Scene* SceneManager::GetSceneByName(std::string_view name) {
  if (!Engine::Current()) return nullptr;
  for (const auto& s : Engine::Current()->scenes()) {
    if (s->name() == name) return s.get();
  }
  return nullptr;
}

int SceneManager::sceneCount() { return Engine::Current() ? static_cast<int>(Engine::Current()->scenes().size()) : 0; }

Scene* SceneManager::GetSceneAt(int index) {
  if (!Engine::Current() || index < 0 || index >= sceneCount()) return nullptr;
  return Engine::Current()->scenes()[static_cast<std::size_t>(index)].get();
}

// ---- engine -------------------------------------------------------------

Engine::Engine(device::Device& device) : device_(device) {
  // Must be read before the slot is overwritten, as the destructor restores it.
  previous_ = CurrentSlot();
  CurrentSlot() = this;
  Debug::SetSink([this](LogLevel level, const std::string& text) { device_.log.push_back({level, text}); });
  // Until the first scene loads, objects made by tests land in an empty one.
  scenes_.push_back(std::make_unique<Scene>("Untitled"));
  activeScene_ = scenes_.back().get();
  activeScene_->loaded_ = true;
  // Starting from the device's present state keeps the first frame from reporting a focus change
  // that did not happen.
  hadFocus_ = device_.app.hasFocus;
  Input::Reset();
  ui::Reset();
}

Engine::~Engine() {
  // Goes first, while this engine is still current and its log sink is installed, so that
  // OnDisable and OnDestroy can still use the engine's services and log to the device.
  UnloadAll();
  routines_.clear();
  endOfFrame_.clear();
  tweens_.clear();
  PlayerPrefs::Close();
  // The sink captures this engine, so it must not outlive it.
  Debug::SetSink({});
  CurrentSlot() = previous_;
}

Engine* Engine::Current() { return CurrentSlot(); }

void Engine::Boot(std::string_view firstScene) {
  // Without a data folder the settings live in memory for this run only.
  if (!device_.app.dataFolder.empty()) PlayerPrefs::Open(device_.app.dataFolder);
  // Checked before anything is unloaded: a wrong name leaves the present scenes as they are.
  if (!SceneManager::Find(firstScene)) {
    Debug::LogError("Boot: no scene is named \"" + std::string(firstScene) + "\"");
    return;
  }
  UnloadAll();
  activeScene_ = BuildScene(std::string(firstScene));
  // Frees what the first Awake calls destroyed, since no frame has run yet to do it.
  RemoveDestroyed();
}

void Engine::Frame() {
  // The game clock runs at the rate the app asks for, unless the phone is
  // slower than that.
  const int target = device_.app.targetFrameRate;
  // The longer of the two frame times wins: with a target of 60 and a device frame of 1/120 s the
  // step is 1/60 s; with a device frame of 1/30 s it stays 1/30 s. A target of zero or less means
  // no limit.
  Frame(target > 0 ? std::max(device_.frameSeconds, 1.0 / target) : device_.frameSeconds);
}

void Engine::Frame(double seconds) {
  if (quit_) return;
  // A frame always takes some time, so divisions by the delta stay finite.
  deltaNanos_ = std::max<std::int64_t>(1, ToNanos(seconds));
  nanos_ += deltaNanos_;
  ++frameCount_;

  // The clock has already moved on, so an event due within this frame is seen by the input phase
  // below.
  device_.RunDueEvents(static_cast<double>(nanos_) / kNanosPerSecond);
  // While the user is away in another app or page the app is paused: the
  // phone's time goes on, the app hears of its lost focus and nothing else.
  if (device_.app.inBackground) {
    // The clock and frame count have moved but routines have not run, so a timed wait that ran out
    // in the background resumes in the first frame after the return.
    DispatchFocus();
    return;
  }
  RunScenarioAndInput();
  RunStartAndUpdate();
  RunRoutines();
  RunTweens();
  RunBeforeRender();
  ui::RunLayout();
  if (renderHook) renderHook();
  RunGui();
  RunEndOfFrame();
  RemoveDestroyed();
  // A quit asked for during the frame takes effect once the frame is over.
  if (device_.app.quitRequested) Quit();
}

void Engine::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void Engine::Advance(double seconds) {
  const std::int64_t until = nanos_ + ToNanos(seconds);
  while (nanos_ < until) Frame();
}

void Engine::Quit() {
  // The flag is set before the callbacks run, so a component that calls Quit from
  // OnApplicationQuit does not start a second round.
  if (quit_) return;
  quit_ = true;
  device_.app.quitRequested = true;
  for (Component* c : ComponentsInSceneOrder()) {
    if (c->isActiveAndEnabled()) c->OnApplicationQuit();
  }
}

// ---- 1: scenario and input ----------------------------------------------

void Engine::RunScenarioAndInput() {
  // Taken once and kept for the frame, so every reader of backKeyUp in this frame sees the same
  // answer.
  backKeyUp_ = device_.TakeBackPress();
  Input::BeginFrame(device_);
  ARPoseDriver::ApplyAll();
  ui::DispatchPointerEvents();
  // Keys after the touches, so that a tap that focuses a field and the typing
  // that follows it in the same frame land in that field.
  for (const device::KeyEvent& key : device_.TakeKeyEvents()) {
    switch (key.kind) {
      case device::KeyEvent::Kind::Text:
        InputField::Type(key.text);
        break;
      case device::KeyEvent::Kind::Enter:
        InputField::Submit();
        break;
      case device::KeyEvent::Kind::Backspace:
        InputField::Backspace();
        break;
    }
  }

  DispatchFocus();
}

void Engine::DispatchFocus() {
  // Acts only on a change. Both the background path and the input phase call this, so losing focus
  // is reported while away and regaining it on return, once each. The state is stored before the
  // handlers run.
  if (device_.app.hasFocus != hadFocus_) {
    hadFocus_ = device_.app.hasFocus;
    std::vector<Ref<Component>> targets;
    for (Component* c : ComponentsInSceneOrder()) targets.emplace_back(c);
    for (auto& c : targets) {
      if (c && c->isActiveAndEnabled()) c->OnApplicationFocus(hadFocus_);
    }
  }
}

// ---- 2: start and update -------------------------------------------------

void Engine::NoteAwakened(Component* component) { pendingStart_.emplace_back(component); }

// Goes scene by scene in load order, then root by root. The transform is left out, so it gets none
// of the callbacks driven from this list. Callers check for themselves whether a component is
// active. The raw pointers hold only until destroyed objects are removed.
std::vector<Component*> Engine::ComponentsInSceneOrder() const {
  std::vector<Component*> list;
  for (const auto& scene : scenes_) {
    for (const auto& root : scene->roots_) {
      detail::VisitTree(*root, [&](GameObject& g) {
        for (const auto& c : g.components()) {
          if (c.get() != g.transform()) list.push_back(c.get());
        }
        return true;
      }, false);
    }
  }
  return list;
}

void Engine::RunStartAndUpdate() {
  // Components that become startable during a Start are started in the
  // same pass; those still inactive or disabled wait for a later frame.
  for (;;) {
    std::vector<Ref<Component>> batch;
    // Swapping empties the queue, so components awakened by a Start below collect in it without
    // disturbing this loop.
    batch.swap(pendingStart_);
    std::vector<Ref<Component>> waiting;
    bool startedAny = false;
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c || c->started_ || c->destroyPending_) continue;
      if (!c->isActiveAndEnabled()) {
        waiting.push_back(ref);
        continue;
      }
      // Marked before the call, so a component queued twice is still started once.
      c->started_ = true;
      startedAny = true;
      c->Start();
    }
    // Those still waiting go back in front of the newcomers, which keeps the order in which they
    // awoke. If the queue then holds nothing but them, no newcomer arrived and the loop ends.
    pendingStart_.insert(pendingStart_.begin(), waiting.begin(), waiting.end());
    if (!startedAny || pendingStart_.size() == waiting.size()) break;
  }

  // Destruction is deferred to the end of the frame, so the list stays valid.
  const std::vector<Component*> list = ComponentsInSceneOrder();
  // One list serves both passes, so every Update runs before the first LateUpdate. Activity is
  // tested at the moment of each call, so a component disabled by an earlier one is skipped.
  for (Component* c : list) {
    if (c->started_ && c->isActiveAndEnabled()) c->Update();
  }
  for (Component* c : list) {
    if (c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }
}

// ---- 3: routines and tweens ---------------------------------------------

Coroutine Engine::StartRoutine(Component& owner, Routine routine) {
  // From here on the engine owns the coroutine frame and must destroy it on every path.
  auto handle = routine.Release();
  if (!handle) return {};
  if (!owner.gameObject() || !owner.gameObject()->activeInHierarchy()) {
    Debug::LogError("StartCoroutine: \"" + (owner.gameObject() ? owner.gameObject()->name : std::string("?")) +
                    "\" is inactive, so the routine cannot start");
    handle.destroy();
    return {};
  }
  auto state = std::make_shared<RoutineState>();
  state->handle = handle;
  // A weak link to itself, from which WaitEndOfFrame regains shared ownership although it is
  // handed only a reference.
  state->self = state;
  state->owner = &owner;
  handle.promise().state = state.get();
  // Listed before its first step, so that a stop asked for during that step can find it. The step
  // runs at once, up to the first wait, and may already finish the routine.
  routines_.push_back(state);
  Resume(state);
  return Coroutine(state);
}

void Engine::Resume(const std::shared_ptr<RoutineState>& state) {
  // Cleared first, because the routine sets its next wait while it runs.
  state->wait = WaitKind::None;
  state->running = true;
  state->handle.resume();
  state->running = false;
  // A stop requested from inside the routine is carried out here, once it has suspended; a
  // coroutine frame must not be destroyed while it is executing.
  if (state->handle.done() || state->stopRequested) {
    state->finished = true;
    state->handle.destroy();
    state->handle = {};
  }
}

void Engine::StopRoutine(const Component& owner, const Coroutine& routine) {
  std::shared_ptr<RoutineState> state = routine.Lock();
  // Only the owner that started a routine can stop it; an empty handle or a finished routine is
  // ignored.
  if (!state || state->finished || state->owner != &owner) return;
  state->stopRequested = true;
  if (!state->running) {
    state->finished = true;
    state->handle.destroy();
    state->handle = {};
  }
}

void Engine::StopRoutinesOf(const Component& owner) {
  for (auto& state : routines_) {
    if (state->owner == &owner && !state->finished) StopRoutine(owner, Coroutine(state));
  }
}

void Engine::WaitSeconds(RoutineState& state, double seconds) {
  state.wait = WaitKind::Seconds;
  state.waitStartNanos = nanos_;
  state.waitSeconds = static_cast<float>(seconds);
  // Together with the check in RunRoutines this makes even a wait of zero seconds last until the
  // next frame: asked for in frame 10, it resumes in frame 11.
  state.waitFrame = frameCount_;
}

void Engine::WaitNextFrame(RoutineState& state) {
  state.wait = WaitKind::NextFrame;
  state.waitFrame = frameCount_;
}

void Engine::WaitEndOfFrame(RoutineState& state) {
  state.wait = WaitKind::EndOfFrame;
  state.waitFrame = frameCount_;
  if (auto s = state.self.lock()) endOfFrame_.push_back(std::move(s));
}

void Engine::RunRoutines() {
  // Routines started from here ran their first step already; they are not
  // resumed again in this frame.
  const std::vector<std::shared_ptr<RoutineState>> snapshot = routines_;
  for (const auto& state : snapshot) {
    if (state->finished || state->waitFrame >= frameCount_) continue;
    // End-of-frame waits are never due here; RunEndOfFrame resumes them from their own queue.
    const bool due = (state->wait == WaitKind::NextFrame) ||
                     (state->wait == WaitKind::Seconds && ElapsedSeconds(state->waitStartNanos) >= state->waitSeconds);
    if (due) Resume(state);
  }
  std::erase_if(routines_, [](const auto& s) { return s->finished; });
}

void Engine::AddTween(std::shared_ptr<TweenState> tween) { tweens_.push_back(std::move(tween)); }

void Engine::RunTweens() {
  // A tween added while these step is not in the copy, so this loop does not step it; it joins in
  // the next frame.
  const std::vector<std::shared_ptr<TweenState>> snapshot = tweens_;
  for (const auto& t : snapshot) Tween::Step(*t, deltaNanos_, frameCount_);
  std::erase_if(tweens_, [](const auto& t) { return !t->active; });
}

// ---- 4, 6: before render and the GUI pass --------------------------------

void Engine::AddBeforeRender(Component* owner, std::function<void()> handler) {
  beforeRender_.push_back({Ref<Component>(owner), std::move(handler)});
}

void Engine::RunBeforeRender() {
  // Handlers added while these run take part from the next frame.
  const std::size_t count = beforeRender_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (beforeRender_[i].owner) {
      // Called through a copy, because a handler that registers another can make the vector
      // reallocate and so destroy the function being run. The loop goes by index for the same
      // reason.
      auto handler = beforeRender_[i].handler;
      handler();
    }
  }
  std::erase_if(beforeRender_, [](const BeforeRender& b) { return !b.owner; });
}

void Engine::RunGui() {
  for (Component* c : ComponentsInSceneOrder()) {
    if (c->started_ && c->isActiveAndEnabled()) c->OnGUI();
  }
}

// ---- 7: end of frame ------------------------------------------------------

void Engine::RunEndOfFrame() {
  inEndOfFrame_ = true;
  std::vector<std::shared_ptr<RoutineState>> due;
  // A routine that waits for the end of the frame again, as in a loop, lands in the emptied queue
  // and runs at the end of the next frame instead of repeating here.
  due.swap(endOfFrame_);
  for (const auto& state : due) {
    // Checked again because a routine resumed earlier in this loop may have stopped this one.
    if (!state->finished && state->wait == WaitKind::EndOfFrame) Resume(state);
  }
  if (readBackHook) readBackHook();
  inEndOfFrame_ = false;
  PollSceneLoads();
  std::erase_if(routines_, [](const auto& s) { return s->finished; });
}

// A single slot: of several requests in one frame, the last wins.
void Engine::RequestSingleLoad(std::string name) { pendingSingleLoad_ = std::move(name); }

std::shared_ptr<AsyncOperation> Engine::RequestAdditiveLoad(std::string name) {
  auto op = std::make_shared<AsyncOperation>();
  // At least one frame, so the countdown in PollSceneLoads is valid and never divides by zero.
  pendingLoads_.push_back({std::move(name), op, std::max(1, device_.sceneLoadFrames)});
  return op;
}

void Engine::PollSceneLoads() {
  if (!pendingSingleLoad_.empty()) {
    const std::string name = std::move(pendingSingleLoad_);
    // Emptied before the build, so that a load requested by an Awake of the new scene is kept for
    // the next frame's end.
    pendingSingleLoad_.clear();
    pendingLoads_.clear();
    UnloadAll();
    activeScene_ = BuildScene(name);
    return;
  }
  // One load completes at a time, in the order asked.
  if (pendingLoads_.empty()) return;
  PendingLoad& load = pendingLoads_.front();
  // Spreads 0 to 0.9 over the frames of the load. With three frames it reads 0.3, 0.6 and 0.9; the
  // last poll then builds the scene and sets 1.
  load.operation->progress = 0.9f * (1.0f - static_cast<float>(load.framesLeft - 1) / static_cast<float>(std::max(1, device_.sceneLoadFrames)));
  if (--load.framesLeft > 0) return;
  // Name and operation are copied and the entry removed before the build, because an Awake may
  // request another load and move the vector's elements.
  const std::string name = load.name;
  auto op = load.operation;
  pendingLoads_.erase(pendingLoads_.begin());
  BuildScene(name);
  op->progress = 1.0f;
  op->isDone = true;
}

Scene* Engine::BuildScene(const std::string& name) {
  const SceneManager::Builder* builder = SceneManager::Find(name);
  scenes_.push_back(std::make_unique<Scene>(name));
  Scene* scene = scenes_.back().get();
  // While this is set, awakeSuppressed holds back Awake for the objects the builder makes. It is
  // cleared before the roots are activated below.
  buildTarget_ = scene;
  if (builder) (*builder)(*scene);
  buildTarget_ = nullptr;
  scene->loaded_ = true;
  // Only the first scene after an unload becomes active here; an additive scene leaves the active
  // one in place.
  if (!activeScene_) activeScene_ = scene;
  // Every object of the scene exists before the first Awake runs.
  const std::vector<GameObject*> roots = scene->GetRootGameObjects();
  for (GameObject* root : roots) {
    if (Ref<GameObject>(root)) root->ChangeActivation(false);
  }
  return scene;
}

void Engine::UnloadAll() {
  // Tears down every scene before freeing any object, so callbacks can still reach objects of
  // other scenes.
  for (auto& scene : scenes_) {
    for (GameObject* root : scene->GetRootGameObjects()) TearDown(*root);
  }
  // Tear-down callbacks may have queued more work on the dying objects.
  pendingDestroy_.clear();
  for (auto& scene : scenes_) scene->roots_.clear();
  scenes_.clear();
  activeScene_ = nullptr;
  // Runs after the objects are freed, since only then do the owner references read as empty.
  beforeRender_.erase(std::remove_if(beforeRender_.begin(), beforeRender_.end(),
                                     [](const BeforeRender& b) { return !b.owner; }),
                      beforeRender_.end());
}

// ---- 8: destruction ------------------------------------------------------

void Engine::QueueDestroy(Object* object) {
  if (auto* g = dynamic_cast<GameObject*>(object)) {
    // Destroying an object twice queues it once.
    if (g->destroyPending_) return;
    g->destroyPending_ = true;
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (c->destroyPending_) return;
    c->destroyPending_ = true;
    ++GameObject::componentSetVersion_;
  }
  pendingDestroy_.emplace_back(object);
}

// Runs the closing callbacks of a whole tree but frees nothing. Per component the order is
// OnDisable, stopping its routines, OnDestroy. Each flag is cleared before its callback, so none
// runs twice, and a component that never awoke gets no OnDestroy.
void Engine::TearDown(GameObject& object) {
  detail::VisitTree(object, [&](GameObject& g) {
    g.destroyPending_ = true;
    // By index, as a callback may add components and reallocate the vector.
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
      Component& c = *g.components_[i];
      if (&c == g.transform()) continue;
      if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
      }
      StopRoutinesOf(c);
      if (c.awakened_) {
        c.awakened_ = false;
        c.OnDestroy();
      }
    }
    return true;
  }, true);
}

void Engine::RemoveDestroyed() {
  // OnDestroy may destroy more; keep going until nothing is left.
  while (!pendingDestroy_.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(pendingDestroy_);
    for (auto& ref : batch) {
      Object* object = ref.get();
      // Already freed, for example a component whose object came earlier in the same batch.
      if (!object) continue;
      if (auto* g = dynamic_cast<GameObject*>(object)) {
        TearDown(*g);
        if (ref) {
          // Takes the object from its holder and frees it at the end of this block.
          std::unique_ptr<GameObject> owned = g->Release();
        }
      } else if (auto* c = dynamic_cast<Component*>(object)) {
        GameObject* g = c->gameObject();
        if (c->enableCalled_) {
          c->enableCalled_ = false;
          c->OnDisable();
        }
        StopRoutinesOf(*c);
        if (c->awakened_) {
          c->awakened_ = false;
          c->OnDestroy();
        }
        // The callbacks above may run arbitrary code, so the component is checked again before it
        // is erased, which frees it.
        if (ref) {
          auto& list = g->components_;
          auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
          if (it != list.end()) {
            list.erase(it);
            ++GameObject::componentSetVersion_;
          }
        }
      }
    }
  }
}

}  // namespace orolume::platform
