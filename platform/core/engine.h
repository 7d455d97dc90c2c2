#pragma once
// The host: owns the loaded scenes, the clock, the routines and the tweens,
// and runs frames in a fixed order:
//   1. scenario events, input, and pointer events to the UI;
//   2. Start for components not started yet, then Update and LateUpdate of
//      every active component, in scene order;
//   3. routines whose waits have elapsed resume; tweens step;
//   4. before-render handlers, in registration order, then the UI layout;
//   5. rendering;
//   6. the GUI pass;
//   7. end of frame: end-of-frame routines (work asked for in this phase runs
//      at the next frame's end), screen read-backs, then scene loads;
//   8. objects destroyed during the frame are removed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace orolume::platform {

namespace device {
class Device;
}

struct TweenState;

class Engine {
 public:
  explicit Engine(device::Device& device);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that services read from; none outside a run.
  static Engine* Current();
  device::Device& device() { return device_; }

  // Loads the first scene at once and opens the stored settings.
  void Boot(std::string_view firstScene);
  // One frame of the device's frame length, or of `seconds`.
  void Frame();
  void Frame(double seconds);
  void Frames(int count);
  // Frames of the device's frame length until `seconds` of game time passed.
  void Advance(double seconds);
  // Tells every component that the app quits, as the platform does at exit;
  // frames after that do nothing.
  void Quit();
  bool hasQuit() const { return quit_; }

  // Hooks for the rendering and read-back phases, installed by the renderer.
  std::function<void()> renderHook;
  std::function<void()> readBackHook;

  // ---- engine internals, used by the platform layer -------------------
  std::int64_t nanos() const { return nanos_; }
  std::int64_t deltaNanos() const { return deltaNanos_; }
  std::int64_t frameCount() const { return frameCount_; }
  bool inEndOfFrame() const { return inEndOfFrame_; }

  Scene* activeScene() const { return activeScene_; }
  Scene* buildTarget() const { return buildTarget_; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  void RequestSingleLoad(std::string name);
  std::shared_ptr<AsyncOperation> RequestAdditiveLoad(std::string name);

  bool awakeSuppressed() const { return buildTarget_ != nullptr; }
  void NoteAwakened(Component* component);
  void QueueDestroy(Object* object);

  Coroutine StartRoutine(Component& owner, Routine routine);
  void StopRoutine(const Component& owner, const Coroutine& routine);
  void StopRoutinesOf(const Component& owner);
  void WaitSeconds(RoutineState& state, double seconds);
  void WaitEndOfFrame(RoutineState& state);
  void WaitNextFrame(RoutineState& state);

  void AddTween(std::shared_ptr<TweenState> tween);

  void AddBeforeRender(Component* owner, std::function<void()> handler);

  // Input of this frame.
  bool backKeyUp() const { return backKeyUp_; }

 private:
  void RunScenarioAndInput();
  void DispatchFocus();
  void RunStartAndUpdate();
  void RunRoutines();
  void RunTweens();
  void RunBeforeRender();
  void RunGui();
  void RunEndOfFrame();
  void PollSceneLoads();
  void RemoveDestroyed();
  void Resume(const std::shared_ptr<RoutineState>& state);
  Scene* BuildScene(const std::string& name);
  void UnloadAll();
  void TearDown(GameObject& object);
  std::vector<Component*> ComponentsInSceneOrder() const;
  float ElapsedSeconds(std::int64_t since) const;

  device::Device& device_;
  Engine* previous_ = nullptr;

  std::int64_t nanos_ = 0;
  std::int64_t deltaNanos_ = 0;
  std::int64_t frameCount_ = 0;
  bool inEndOfFrame_ = false;
  bool backKeyUp_ = false;
  bool hadFocus_ = true;
  bool quit_ = false;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* buildTarget_ = nullptr;
  std::string pendingSingleLoad_;
  struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> operation;
    int framesLeft;
  };
  std::vector<PendingLoad> pendingLoads_;

  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Object>> pendingDestroy_;

  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<std::shared_ptr<RoutineState>> endOfFrame_;
  std::vector<std::shared_ptr<TweenState>> tweens_;

  struct BeforeRender {
    Ref<Component> owner;
    std::function<void()> handler;
  };
  std::vector<BeforeRender> beforeRender_;
};

}  // namespace orolume::platform
