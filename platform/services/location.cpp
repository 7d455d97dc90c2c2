/*
 * Forwards the app's location calls to the current engine's device; with no engine, starting and
 * stopping do nothing and queries answer disabled, stopped or all zeros.
 */
#include "platform/services/location.h"

#include "platform/core/engine.h"
#include "platform/device/Device.h"

namespace orolume::platform {
namespace {

device::Device* Dev() {
  Engine* e = Engine::Current();
  return e ? &e->device() : nullptr;
}

}  // namespace

bool LocationService::isEnabledByUser() { return Dev() && Dev()->location.enabledByUser; }

void LocationService::Start(float desiredAccuracyInMeters, float updateDistanceInMeters) {
  if (Dev()) Dev()->location.Start(desiredAccuracyInMeters, updateDistanceInMeters);
}

void LocationService::Stop() {
  if (Dev()) Dev()->location.Stop();
}

LocationServiceStatus LocationService::status() {
  return Dev() ? Dev()->location.status() : LocationServiceStatus::Stopped;
}

LocationInfo LocationService::lastData() {
  device::Device* d = Dev();
  if (!d || d->location.status() != LocationServiceStatus::Running) return {};
  // Works on a copy, so the shift below stays out of the device's reading: a fix at 12 s with
  // start 5000 ms and offset 250 ms becomes 17.25.
  LocationInfo info = d->location.Reading();
  // The device keeps fix times in game time; the app sees wall-clock seconds.
  info.timestamp += (d->wallClockStartMillis + d->wallClockOffsetMillis) / 1000.0;
  return info;
}

}  // namespace orolume::platform
