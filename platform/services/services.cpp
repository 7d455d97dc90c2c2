// The services read from and write to the simulated device of the running
// engine; outside a run they answer with neutral values.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/Device.h"
#include "platform/render/camera.h"
#include "platform/services/application.h"
#include "platform/services/ar.h"
#include "platform/services/input.h"
#include "platform/services/screen.h"
#include "platform/services/sensors.h"

namespace orolume::platform {
namespace {

// Null outside a run. Looked up anew on each call, so no service keeps a pointer from one run to
// the next.
device::Device* Dev() {
  Engine* e = Engine::Current();
  return e ? &e->device() : nullptr;
}

// `current` is what the app sees during this frame; `deferred` holds events, in arrival order,
// that the next BeginFrame handles first.
struct TouchTable {
  std::vector<Touch> current;
  std::vector<device::TouchEvent> deferred;
};

// The table is static and so outlives any one engine; Reset is what empties it between runs.
TouchTable& Touches() {
  static TouchTable table;
  return table;
}

// Web and mail addresses only: a link's address is checked before the phone
// opens it, since javascript:, file: or intent: addresses would run code or
// reach into the phone. The scheme is matched without regard to case.
bool IsOpenableURL(std::string_view url) {
  for (const char c : url) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and wrongly count as a
    // control character; the cast prevents that.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return false;  // no spaces, breaks or control characters
  }
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  // Lowercased by hand for ASCII letters, so the result does not depend on the locale: "HTTPS"
  // becomes "https".
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    // A host must follow the two slashes.
    return rest.size() > 2 && rest.starts_with("//") && rest[2] != '/';
  }
  if (scheme == "mailto") return !rest.empty();
  return false;
}

std::vector<Ref<ARPoseDriver>>& Drivers() {
  static std::vector<Ref<ARPoseDriver>> drivers;
  return drivers;
}

}  // namespace

// ---- screen -------------------------------------------------------------

int Screen::width() { return Dev() ? Dev()->screen.width : 0; }
int Screen::height() { return Dev() ? Dev()->screen.height : 0; }
float Screen::dpi() { return Dev() ? Dev()->screen.dpi : 0.0f; }
Rect Screen::safeArea() { return Dev() ? Dev()->screen.safeArea : Rect{}; }
int Screen::sleepTimeout() { return Dev() ? Dev()->app.sleepTimeout : -2; }
void Screen::SetSleepTimeout(int timeout) {
  if (Dev()) Dev()->app.sleepTimeout = timeout;
}
bool Screen::fullScreen() { return Dev() && Dev()->app.fullScreen; }
void Screen::SetFullScreen(bool on) {
  if (Dev()) Dev()->app.fullScreen = on;
}

// ---- input --------------------------------------------------------------

int Input::touchCount() { return static_cast<int>(Touches().current.size()); }

// An index out of range yields a default Touch instead of an error.
Touch Input::GetTouch(int index) {
  const auto& current = Touches().current;
  if (index < 0 || index >= static_cast<int>(current.size())) return {};
  return current[static_cast<std::size_t>(index)];
}

bool Input::BackKeyUp() { return Engine::Current() && Engine::Current()->backKeyUp(); }

// Advances the touch table by one frame; each call ages the phases, so it belongs once per frame.
// A tap whose Down and Up arrive together spreads over calls: the first shows Began and defers the
// Up, the second shows Ended, the third removes the touch.
void Input::BeginFrame(device::Device& phone) {
  const std::vector<device::TouchEvent> events = phone.TakeTouchEvents();
  TouchTable& t = Touches();
  // Touches that ended last frame are gone; the rest hold still until moved.
  std::erase_if(t.current, [](const Touch& touch) { return touch.phase == TouchPhase::Ended; });
  for (Touch& touch : t.current) {
    touch.phase = TouchPhase::Stationary;
    // Cleared here because the moves below add to it.
    touch.deltaPosition = Vector2{0, 0};
  }
  std::vector<device::TouchEvent> pending;
  // The swap empties `deferred` before the loop refills it, and held-back events go ahead of new
  // ones, so each finger's events keep their order.
  pending.swap(t.deferred);
  pending.insert(pending.end(), events.begin(), events.end());
  for (std::size_t i = 0; i < pending.size(); ++i) {
    const device::TouchEvent& e = pending[i];
    // Searched again for every event, since a push_back may move the touches and invalidate older
    // iterators.
    auto it = std::find_if(t.current.begin(), t.current.end(), [&](const Touch& x) { return x.fingerId == e.fingerId; });
    // A finger that began or ended in this frame keeps that phase for the
    // frame; what follows waits for the next one, so no phase is lost.
    if (it != t.current.end() && (it->phase == TouchPhase::Began || it->phase == TouchPhase::Ended)) {
      t.deferred.push_back(e);
      continue;
    }
    switch (e.kind) {
      case device::TouchEvent::Kind::Down:
        // A Down for a finger that is already on the screen is ignored.
        if (it == t.current.end()) t.current.push_back({e.fingerId, e.position, Vector2{0, 0}, TouchPhase::Began});
        break;
      case device::TouchEvent::Kind::Move:
        if (it != t.current.end()) {
          // Several moves in one frame add up: x going from 10 to 14 to 19 gives a delta of 4 + 5
          // = 9.
          it->deltaPosition = it->deltaPosition + (e.position - it->position);
          it->position = e.position;
          it->phase = TouchPhase::Moved;
        }
        break;
      case device::TouchEvent::Kind::Up:
        if (it != t.current.end()) {
          // The distance to the lifting point still counts, added to any move earlier in the
          // frame.
          it->deltaPosition = it->deltaPosition + (e.position - it->position);
          it->position = e.position;
          it->phase = TouchPhase::Ended;
        }
        break;
    }
  }
}

// Drops deferred events too, so none of them reaches a later frame.
void Input::Reset() { Touches() = TouchTable{}; }

// ---- AR -----------------------------------------------------------------

int ARSession::state() { return Dev() ? Dev()->ar.state : kArNone; }
int ARSession::notTrackingReason() { return Dev() ? Dev()->ar.notTrackingReason : 0; }

void ARPoseDriver::OnEnable() { Drivers().emplace_back(this); }
void ARPoseDriver::OnDisable() {
  // Clears out references that have become null along with this driver.
  std::erase_if(Drivers(), [this](const Ref<ARPoseDriver>& d) { return !d || d.get() == this; });
}

// Copies the device's AR pose to every enabled driver. While the session is not tracking or is
// paused, nothing is written and the transforms keep their last pose.
void ARPoseDriver::ApplyAll() {
  device::Device* d = Dev();
  if (!d || d->ar.state != kArSessionTracking || d->ar.sessionPaused) return;
  for (const auto& driver : Drivers()) {
    if (!driver) continue;
    driver->transform()->SetLocalPosition(d->ar.cameraPosition);
    driver->transform()->SetLocalRotation(d->ar.cameraRotation);
    // The camera is optional; a driver without one still follows the pose.
    if (auto* camera = driver->GetComponent<Camera>()) camera->fieldOfView = d->ar.fieldOfView;
  }
}

// ---- sensors ------------------------------------------------------------

bool Gyroscope::enabled() { return Dev() && Dev()->gyro.enabled; }
void Gyroscope::SetEnabled(bool enabled) {
  if (Dev()) Dev()->gyro.enabled = enabled;
}
// Unlike the compass readings, this does not depend on the enabled switch.
Quaternion Gyroscope::attitude() { return Dev() ? Dev()->gyro.attitude : Quaternion::identity(); }

// ---- application --------------------------------------------------------

int Application::targetFrameRate() { return Dev() ? Dev()->app.targetFrameRate : -1; }
void Application::SetTargetFrameRate(int framesPerSecond) {
  if (Dev()) Dev()->app.targetFrameRate = framesPerSecond;
}
std::string Application::productName() { return Dev() ? Dev()->app.productName : std::string(); }
std::string Application::persistentDataPath() { return Dev() ? Dev()->app.dataFolder : std::string(); }

bool Application::FolderExists(const std::string& path) {
  std::error_code ec;
  // With the error code overload a missing or unreadable path gives false rather than an
  // exception.
  return std::filesystem::is_directory(path, ec);
}

void Application::Quit() {
  // Only raises a flag on the device; the call returns and the caller carries on.
  if (Dev()) Dev()->app.quitRequested = true;
}

// Records the address on the device: accepted ones in openedURLs, refused ones in refusedURLs. The
// check comes before the device is needed, so a refusal is logged even outside a run.
void Application::OpenURL(const std::string& url) {
  device::Device* d = Dev();
  if (!IsOpenableURL(url)) {
    Debug::LogWarning("address not opened, not an http, https or mailto address: \"" + url + "\"");
    if (d) d->app.refusedURLs.push_back(url);
    return;
  }
  if (d) d->app.openedURLs.push_back(url);
}

void Application::AddBeforeRender(Component* owner, std::function<void()> handler) {
  // Without an engine the handler is dropped, not kept for a later run.
  if (Engine* e = Engine::Current()) e->AddBeforeRender(owner, std::move(handler));
}

}  // namespace orolume::platform
