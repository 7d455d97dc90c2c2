/*
 * Serves compass readings from the current engine's simulated device, with the on/off switch kept
 * in that device's state. Both readings pass through one gate, so they are zero without an engine
 * or while the compass is off.
 */
#include "platform/services/sensors.h"

#include "platform/core/engine.h"
#include "platform/device/Device.h"

namespace orolume::platform {
namespace {

// Null means either no engine or a disabled compass; callers treat both alike.
const device::CompassState* RunningCompass() {
  Engine* e = Engine::Current();
  if (!e || !e->device().compass.enabled) return nullptr;
  return &e->device().compass;
}

}  // namespace

bool Compass::enabled() { return Engine::Current() && Engine::Current()->device().compass.enabled; }

void Compass::SetEnabled(bool enabled) {
  if (Engine* e = Engine::Current()) e->device().compass.enabled = enabled;
}

Vector3 Compass::rawVector() {
  const device::CompassState* c = RunningCompass();
  return c ? c->rawVector : Vector3::zero();
}

float Compass::magneticHeading() {
  const device::CompassState* c = RunningCompass();
  return c ? c->magneticHeading : 0.0f;
}

}  // namespace orolume::platform
