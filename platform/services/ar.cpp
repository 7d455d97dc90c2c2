// The AR service's timed answers go through the device's timeline, so a
// scenario that scripts states itself can still override them.
#include "platform/services/ar.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/device/Device.h"

namespace orolume::platform {
namespace {

device::Device* Dev() {
  Engine* e = Engine::Current();
  return e ? &e->device() : nullptr;
}

// An initialising session tracks, unless a scripted loss holds it back.
void Track(device::Device& d) {
  if (d.ar.lostReason != kArReasonNone) {
    d.ar.notTrackingReason = d.ar.lostReason;
    return;
  }
  d.ar.state = kArSessionTracking;
  d.ar.notTrackingReason = kArReasonNone;
}

}  // namespace

bool ARSession::paused() {
  const device::Device* d = Dev();
  return d && d->ar.sessionPaused;
}

int ARSession::run() {
  const device::Device* d = Dev();
  return d ? d->ar.sessionEnables : 0;
}

bool ARSession::knowsWorld() {
  const device::Device* d = Dev();
  return d && d->world.project;
}

std::optional<ARCameraView> ARSession::TrueCamera() {
  const device::Device* d = Dev();
  if (!d) return std::nullopt;
  return d->TrueCamera();
}

void ARSession::Reset() {
  device::Device* d = Dev();
  if (!d) return;
  ++d->ar.resets;
  if (d->ar.sessionPaused || (d->ar.state != kArSessionInitializing && d->ar.state != kArSessionTracking)) return;
  d->ar.state = kArSessionInitializing;
  d->ar.notTrackingReason = d->ar.lostReason != kArReasonNone ? d->ar.lostReason : kArReasonInitializing;
  const int resets = d->ar.resets;
  d->At(Time::timeAsDouble() + d->ar.trackingSeconds, [resets](device::Device& dev) {
    // A later reset or a switch off takes over.
    if (dev.ar.resets == resets && !dev.ar.sessionPaused && dev.ar.state == kArSessionInitializing) Track(dev);
  });
}

std::shared_ptr<ARInstallRequest> ARSession::RequestInstall() {
  auto request = std::make_shared<ARInstallRequest>();
  device::Device* d = Dev();
  if (!d) {
    request->isDone = true;
    return request;
  }
  ++d->ar.installRequests;
  d->ar.state = kArInstalling;
  d->At(Time::timeAsDouble() + d->ar.installSeconds, [request](device::Device& dev) {
    // A state the phone reached meanwhile (the user refused, say) stands.
    if (dev.ar.state == kArInstalling) dev.ar.state = dev.ar.installOutcome;
    request->isDone = true;
  });
  return request;
}

void ARSessionComponent::OnEnable() {
  device::Device* d = Dev();
  if (!d) return;
  ++d->ar.sessionEnables;
  d->ar.sessionPaused = false;
  if (d->ar.state != kArReady) return;
  const double initialisingAt = Time::timeAsDouble() + d->ar.initialisingSeconds;
  // Each step only follows on from the one before, and only for this run of
  // the session, so a state the scenario set in between, or a switch off and
  // on again, stands.
  const int run = d->ar.sessionEnables;
  const auto current = [run](const device::Device& dev) {
    return dev.ar.sessionEnables == run && !dev.ar.sessionPaused;
  };
  d->At(initialisingAt, [initialisingAt, current](device::Device& dev) {
    if (!current(dev) || dev.ar.state != kArReady) return;
    dev.ar.state = kArSessionInitializing;
    dev.ar.notTrackingReason = dev.ar.lostReason != kArReasonNone ? dev.ar.lostReason : kArReasonInitializing;
    dev.At(initialisingAt + dev.ar.trackingSeconds, [current](device::Device& later) {
      if (current(later) && later.ar.state == kArSessionInitializing) Track(later);
    });
  });
}

void ARSessionComponent::OnDisable() {
  device::Device* d = Dev();
  if (!d) return;
  d->ar.sessionPaused = true;
  // A stopped session tracks no more; switched on again it starts over from ready.
  if (d->ar.state == kArSessionInitializing || d->ar.state == kArSessionTracking) d->ar.state = kArReady;
}

}  // namespace orolume::platform
