/*
 * Wraps a delayed action in a routine; Set runs it on the shared static host, while SetTimeout
 * leaves the choice of host to the caller.
 */
#include "frame/Timeout.h"

#include "frame/StaticCoroutine.h"

namespace orolume {

using namespace platform;

Coroutine Timeout::Set(std::function<void()> action, float delaySeconds) {
  return StaticCoroutine::Start(SetTimeout(std::move(action), delaySeconds));
}

Routine Timeout::SetTimeout(std::function<void()> action, float delaySeconds) {
  if (delaySeconds <= 0) {
    co_await WaitForEndOfFrame();
  } else {
    co_await WaitForSeconds(delaySeconds);
  }
  action();
}

}  // namespace orolume
