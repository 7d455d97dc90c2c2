#pragma once
#include <functional>

#include "platform/core/routine.h"

namespace orolume {

// Runs an action once, later: after `delaySeconds` of game time, or at the end
// of the current frame when the delay is 0 or less. Keep the handle to call
// it off with StaticCoroutine::Stop.
class Timeout {
 public:
  static platform::Coroutine Set(std::function<void()> action, float delaySeconds);
  static platform::Routine SetTimeout(std::function<void()> action, float delaySeconds);
};

}  // namespace orolume
