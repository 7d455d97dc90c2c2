#pragma once
// Routines: C++ coroutines that a component runs and the engine resumes on
// the main thread, after a number of seconds of game time, in the next frame,
// or at the end of the frame.
//
//   Routine Blink() {
//     co_await WaitForSeconds(1.3f);
//     ...
//     co_await WaitForEndOfFrame();
//   }
//   Coroutine handle = StartCoroutine(Blink());
#include <coroutine>
#include <cstdint>
#include <memory>

namespace orolume::platform {

class Component;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };

  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine();

  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }

 private:
  std::coroutine_handle<promise_type> handle_;
};

// The handle of a started routine. Empty handles and finished routines are
// simply not running.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool IsRunning() const;
  explicit operator bool() const { return !state_.expired(); }
  bool operator==(const Coroutine& other) const { return !state_.owner_before(other.state_) && !other.state_.owner_before(state_); }
  std::shared_ptr<RoutineState> Lock() const { return state_.lock(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

struct RoutineState {
  std::coroutine_handle<Routine::promise_type> handle;
  std::weak_ptr<RoutineState> self;
  const Component* owner = nullptr;
  WaitKind wait = WaitKind::None;
  std::int64_t waitStartNanos = 0;
  float waitSeconds = 0;
  std::int64_t waitFrame = 0;
  bool running = false;
  bool finished = false;
  bool stopRequested = false;
};

struct WaitForSeconds {
  explicit WaitForSeconds(double seconds) : seconds(seconds) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes after rendering and the GUI pass of this frame; asked for during
// the end-of-frame phase itself, it resumes at the next frame's end.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the next frame, after the per-frame steps.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace orolume::platform
