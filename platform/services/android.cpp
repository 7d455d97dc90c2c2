#include "platform/services/android.h"

#include <algorithm>

#include "platform/device/Device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace orolume::platform {
namespace {

// Records the call; false when the device is set to fail this method.
bool Call(const std::string& object, const std::string& method, const std::string& arguments) {
  Engine* engine = Engine::Current();
  if (!engine) return false;
  device::Device& d = engine->device();
  d.bridgeCalls.push_back(object + "." + method + "(" + arguments + ")");
  const bool fails = std::find(d.failingBridgeMethods.begin(), d.failingBridgeMethods.end(), method) !=
                     d.failingBridgeMethods.end();
  if (fails) Debug::LogError("android: " + object + "." + method + " failed");
  return !fails;
}

}  // namespace

bool AndroidBridge::MoveTaskToBack(bool nonRoot) {
  if (!Call("currentActivity", "moveTaskToBack", nonRoot ? "true" : "false")) return false;
  // The app goes to the background: it loses focus until the user returns.
  Engine::Current()->device().app.hasFocus = false;
  return true;
}

}  // namespace orolume::platform
