/*
 * Connects coroutine suspension to the engine: an await passes the routine's state to the current
 * engine, which resumes it later. The promise's state must be set before the first resume, since
 * the awaits dereference it; with no current engine the routine simply stays suspended.
 */
#include "platform/core/routine.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace orolume::platform {

void Routine::promise_type::unhandled_exception() noexcept {
  // Nothing throws across a frame step: the routine ends and says why.
  try {
    // Rethrows the exception in flight so that the handlers below can tell its type.
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Debug::LogError("routine ended by an unknown exception");
  }
}

Routine::~Routine() {
  // Release() and the move constructor empty the handle, so only the last holder destroys the
  // frame.
  if (handle_) handle_.destroy();
}

bool Coroutine::IsRunning() const {
  auto s = state_.lock();
  return s && !s->finished;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  if (Engine* e = Engine::Current()) e->WaitSeconds(*h.promise().state, seconds);
}

void WaitForEndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  if (Engine* e = Engine::Current()) e->WaitEndOfFrame(*h.promise().state);
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  if (Engine* e = Engine::Current()) e->WaitNextFrame(*h.promise().state);
}

}  // namespace orolume::platform
