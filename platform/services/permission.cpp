/*
 * Answers permission queries from the current engine's device and schedules the reply to a request
 * on that device's clock. Without a device nothing is held and a request is dropped without a
 * reply.
 */
#include "platform/services/permission.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/device/Device.h"

namespace orolume::platform {
namespace {

using device::PermissionAnswer;

device::Device* Dev() {
  Engine* e = Engine::Current();
  return e ? &e->device() : nullptr;
}

// Denied and DeniedForGood both become kDenied, so the app cannot tell from the answer whether
// asking again would show a dialog.
int AnswerOf(PermissionAnswer answer) {
  switch (answer) {
    case PermissionAnswer::Granted:
      return Permission::kGranted;
    case PermissionAnswer::ShouldAsk:
      return Permission::kShouldAsk;
    case PermissionAnswer::Denied:
    case PermissionAnswer::DeniedForGood:
      break;
  }
  return Permission::kDenied;
}

}  // namespace

bool Permission::HasUserAuthorizedPermission(const std::string& name) {
  device::Device* d = Dev();
  return d && d->permissions.IsGranted(name);
}

void Permission::RequestUserPermission(const std::string& name, std::function<void(int answer)> answered) {
  device::Device* d = Dev();
  if (!d || !answered) return;
  const PermissionAnswer now = d->permissions.Get(name);
  // Only these two answers are settled; Denied and ShouldAsk go on to a dialog.
  if (now == PermissionAnswer::Granted || now == PermissionAnswer::DeniedForGood) {
    d->At(Time::timeAsDouble(), [answered, now](device::Device&) { answered(AnswerOf(now)); });
    return;
  }
  // The callback and the name are captured by value below, since the caller's references may be
  // gone by then.
  d->permissions.dialogs.push_back(name);
  // The user answers as the permission stands when the dialog closes, so a
  // scripted change while it is up decides the answer.
  d->At(Time::timeAsDouble() + d->permissions.dialogSeconds, [answered, name](device::Device& dev) {
    answered(AnswerOf(dev.permissions.Get(name)));
  });
}

}  // namespace orolume::platform
