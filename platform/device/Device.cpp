#include "platform/device/Device.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/core/time.h"

namespace orolume::platform::device {

Device::Device() {
  // A fixed morning, so that runs and tests see the same clock.
  wallClockStartMillis = LocalDateTime{2026, 6, 1, 9, 0, 0, 0}.ToMillis();
}

void Device::At(double seconds, std::function<void(Device&)> event) {
  // NaN would break the heap's order.
  if (std::isnan(seconds)) seconds = std::numeric_limits<double>::infinity();
  // The running number settles ties in `Later`, so a tap held for 0 s still goes down before it
  // comes up.
  timeline_.push_back({seconds, nextOrder_++, std::move(event)});
  std::push_heap(timeline_.begin(), timeline_.end(), Later);
}

void Device::Tap(double seconds, int fingerId, Vector2 position, double holdSeconds) {
  At(seconds, [=](Device& d) { d.TouchDown(fingerId, position); });
  At(seconds + holdSeconds, [=](Device& d) { d.TouchUp(fingerId, position); });
}

void Device::Touches(double seconds, int firstFingerId, std::vector<Vector2> positions, double holdSeconds) {
  // Captures by value, since the event runs long after this call's arguments are gone.
  At(seconds, [=](Device& d) {
    for (std::size_t i = 0; i < positions.size(); ++i) d.TouchDown(firstFingerId + static_cast<int>(i), positions[i]);
  });
  At(seconds + holdSeconds, [=](Device& d) {
    for (std::size_t i = 0; i < positions.size(); ++i) d.TouchUp(firstFingerId + static_cast<int>(i), positions[i]);
  });
}

void Device::Drag(double seconds, int fingerId, Vector2 from, Vector2 to, double durationSeconds, int steps) {
  steps = std::max(1, steps);
  At(seconds, [=](Device& d) { d.TouchDown(fingerId, from); });
  const double end = seconds + durationSeconds;
  for (int i = 1; i <= steps; ++i) {
    // The last step lands on `to` at `end` exactly, whatever the rounding on
    // the way, so the release follows it rather than overtaking it.
    const bool last = i == steps;
    const Vector2 position = last ? to : from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
    const double at = last ? end : seconds + durationSeconds * i / steps;
    At(at, [=](Device& d) { d.TouchMove(fingerId, position); });
  }
  // A release in the instant of the last move would make the finger's speed
  // at the release a division by almost nothing.
  At(end + kTouchSampleSeconds, [=](Device& d) { d.TouchUp(fingerId, to); });
}

void Device::MoveToBackground() {
  app.inBackground = true;
  app.hasFocus = false;
  // A finger still down leaves the app with it: the app hears no release later.
  touchEvents_.clear();
  keyEvents_.clear();
  backPending_ = false;
}

void Device::ReturnToApp() {
  app.inBackground = false;
  app.hasFocus = true;
}

void Device::BackKey(double seconds) {
  At(seconds, [](Device& d) { d.PressBack(); });
}

void Device::LoseFocusFor(double seconds, double awaySeconds) {
  At(seconds, [](Device& d) { d.SetFocus(false); });
  At(seconds + awaySeconds, [](Device& d) { d.SetFocus(true); });
}

void Device::LoseTracking(double seconds, int reason) {
  At(seconds, [reason](Device& d) {
    d.ar.lostReason = reason;
    // A session already lost takes the new reason too, as the phone reports it.
    if (reason != 0 && (d.ar.state == 7 || d.ar.state == 6)) {
      d.ar.state = 6;
      d.ar.notTrackingReason = reason;
    } else if (reason == 0 && d.ar.state == 6 && !d.ar.sessionPaused) {
      d.ar.state = 7;
      d.ar.notTrackingReason = 0;
    }
  });
}

void Device::SetPose(Pose pose) {
  pose_ = pose;
  posed_ = true;
  // Only the AR camera takes the yaw offset: heading 90 with an offset of 30 gives a camera yaw of
  // 60, while the gyroscope keeps 90.
  ar.cameraRotation = Quaternion::Euler(pose.pitch, pose.heading - ar.yawOffset, pose.roll);
  // The attitude maps the device's axes into east, north, up: the screen's
  // top and its normal fix it.
  const Quaternion r = Quaternion::Euler(pose.pitch, pose.heading, pose.roll);
  // Swaps y and z, as the scene has up on y and north on z. The screen faces away from the
  // camera's view, hence the negated forward axis below.
  const auto enu = [](Vector3 v) { return Vector3{v.x, v.z, v.y}; };
  gyro.attitude = Quaternion::LookRotation(enu(-(r * Vector3::forward())), enu(r * Vector3::up()));
  ReadCompass();
}

Vector3 Device::FieldInDeviceAxes(const CompassState& compass, const Pose& pose, float noiseDegrees) {
  const float dip = compass.dipDegrees * Mathf::kDeg2Rad;
  // North is +z and up is +y in the scene's axes.
  const Vector3 north{0, -compass.fieldMicrotesla * std::sin(dip), compass.fieldMicrotesla * std::cos(dip)};
  const Vector3 field = Quaternion::AngleAxis(noiseDegrees, Vector3::up()) * north;
  // The camera looks out of the back of the phone, so the screen's normal is
  // the camera's backward axis.
  const Quaternion r = Quaternion::Euler(pose.pitch, pose.heading, pose.roll);
  // Each dot product is the field's share along one device axis. Held upright facing north without
  // noise, the default field reads about (0, -25.8, -36.9).
  return {Vector3::Dot(field, r * Vector3::right()), Vector3::Dot(field, r * Vector3::up()),
          -Vector3::Dot(field, r * Vector3::forward())};
}

std::optional<CameraView> Device::TrueCamera() const {
  if (!world.project || !world.tilesAround) return std::nullopt;
  const LocationInfo& fix = location.fix();
  const std::optional<Vector2> at = world.project(fix.latitude, fix.longitude);
  if (!at || !std::isfinite(at->x) || !std::isfinite(at->y)) return std::nullopt;
  CameraView view;
  view.tiles = world.tilesAround(*at);
  // Off every tile the phone stands at sea level.
  float ground = 0;
  for (const CameraWorld::Tile& t : view.tiles) {
    if (!t.data) continue;
    const double x = at->x - t.position.x, z = at->y - t.position.z;
    if (x < 0 || z < 0 || x > t.data->size || z > t.data->size) continue;
    ground = t.position.y + static_cast<float>(t.data->SurfaceHeight(x, z));
    break;
  }
  view.position = {at->x, ground + kHandHeightMetres, at->y};
  view.rotation = Quaternion::Euler(pose_.pitch, pose_.heading, pose_.roll);
  view.fieldOfView = ar.fieldOfView;
  return view;
}

void Device::ReadCompass() {
  compass.rawVector = FieldInDeviceAxes(compass, pose_, noise_);
  // Turning the field one way makes the heading read lower by as much, wrapped into one turn:
  // heading 5 with noise 10 gives 355.
  compass.magneticHeading = Mathf::Repeat(pose_.heading - noise_, 360);
}

void Device::RunDueEvents(double seconds) {
  // Set before any event runs, so that a fix or a start made by an event is stamped with this
  // frame's time.
  location.now_ = seconds;
  // Runs ahead of the timeline, so a body that an event posts waits for the next call.
  android.RunUiThread(log);
  if (posed_ && compass.noiseDegrees > 0) {
    const double unit = static_cast<double>(noiseRandom_() - noiseRandom_.min()) /
                        static_cast<double>(noiseRandom_.max() - noiseRandom_.min());
    // Maps the unit range onto both signs: 0.75 with noiseDegrees 5 gives 2.5.
    noise_ = static_cast<float>((2 * unit - 1) * compass.noiseDegrees);
    ReadCompass();
  } else if (noise_ != 0) {
    // Noise was switched off: one more reading removes the last waver from the compass.
    noise_ = 0;
    if (posed_) ReadCompass();
  }
  // An event may schedule more; those due now run in this frame too.
  while (!timeline_.empty() && timeline_.front().seconds <= seconds + 1e-9) {
    std::pop_heap(timeline_.begin(), timeline_.end(), Later);
    // Moved out and popped before it runs, because the event may call `At`, which can reallocate
    // the vector.
    Timed next = std::move(timeline_.back());
    timeline_.pop_back();
    next.event(*this);
  }
}

bool Device::TakeBackPress() {
  const bool pressed = backPending_;
  backPending_ = false;
  return pressed;
}

std::vector<KeyEvent> Device::TakeKeyEvents() {
  std::vector<KeyEvent> events;
  events.swap(keyEvents_);
  return events;
}

std::vector<TouchEvent> Device::TakeTouchEvents() {
  std::vector<TouchEvent> events;
  // The swap leaves the queue empty, so each touch is handed over once.
  events.swap(touchEvents_);
  return events;
}

std::vector<std::string> Device::Lines(LogLevel level) const {
  std::vector<std::string> lines;
  for (const LogEntry& e : log) {
    if (e.level == level) lines.push_back(e.text);
  }
  return lines;
}

// ---- location ------------------------------------------------------------

void LocationState::SetFix(float latitude, float longitude, float altitude, float horizontalAccuracy,
                           float verticalAccuracy) {
  fix_ = {latitude, longitude, altitude, horizontalAccuracy, verticalAccuracy, 0};
  fixAt_ = now_;
}

void LocationState::Start(float desiredAccuracyInMeters, float updateDistanceInMeters) {
  ++startCount;
  desiredAccuracy = desiredAccuracyInMeters;
  updateDistance = updateDistanceInMeters;
  stopped = false;
  const LocationServiceStatus current = status();
  // A start already under way keeps its steps and start time; only the count and the requested
  // values above change.
  if (current == LocationServiceStatus::Initializing || current == LocationServiceStatus::Running) return;
  started_ = true;
  // Decided at the start: turning location on later does not help until the app starts again.
  refused_ = !enabledByUser;
  startedAt_ = now_;
  // A copy, so a new `StartSequence` leaves the current run alone.
  run_ = sequence_;
}

void LocationState::Stop() {
  started_ = false;
  stopped = true;
}

LocationState::PhaseNow LocationState::Phase() const {
  if (!started_) return {LocationServiceStatus::Stopped, 0};
  if (refused_) return {LocationServiceStatus::Failed, startedAt_};
  // Walks the steps, adding up their lengths. With the default steps and a start at 10 s, the
  // status is initializing since 10 and, from 11 s on, running since 11.
  double since = startedAt_;
  for (std::size_t i = 0; i < run_.size(); ++i) {
    const LocationStep& step = run_[i];
    // Only the last step lasts for good: a wait of 0 s is no wait.
    const bool lasts = i + 1 == run_.size();
    // The same slack as scenario events, so a step ends in the frame that reaches it.
    if (lasts || now_ + 1e-9 < since + step.seconds) return {step.status, since};
    since += step.seconds;
  }
  return {LocationServiceStatus::Stopped, 0};
}

LocationInfo LocationState::Reading() const {
  const PhaseNow phase = Phase();
  if (phase.status != LocationServiceStatus::Running) return {};
  LocationInfo info = fix_;
  // With the service running since 11 s, a fix set at 3 s is stamped 11 and one set at 15 s is
  // stamped 15.
  info.timestamp = std::max(fixAt_, phase.since);
  return info;
}

}  // namespace orolume::platform::device

namespace orolume::platform::device {

// ---- runtime permissions ---------------------------------------------------------

void PermissionState::Set(const std::string& name, PermissionAnswer answer) {
  // Overwrites a known name, so each name has one entry and `Get` finds the latest answer.
  for (auto& [known, value] : answers_) {
    if (known == name) {
      value = answer;
      return;
    }
  }
  answers_.emplace_back(name, answer);
}

PermissionAnswer PermissionState::Get(const std::string& name) const {
  for (const auto& [known, value] : answers_) {
    if (known == name) return value;
  }
  return PermissionAnswer::Granted;
}

// ---- the Java side -----------------------------------------------------------

long AndroidState::NewReference(Object object) {
  // Numbers count up from 1 and are not reused, so a released reference finds nothing rather than
  // a newer object.
  const long reference = nextReference_++;
  references_.emplace_back(reference, std::move(object));
  ++liveReferences;
  return reference;
}

// The pointer goes into the vector and holds only until the next `NewReference` or `Release`.
const AndroidState::Object* AndroidState::Find(long reference) const {
  for (const auto& [id, object] : references_) {
    if (id == reference) return &object;
  }
  return nullptr;
}

AndroidState::Object* AndroidState::Find(long reference) {
  return const_cast<Object*>(static_cast<const AndroidState&>(*this).Find(reference));
}

void AndroidState::Release(long reference) {
  const auto it = std::find_if(references_.begin(), references_.end(),
                               [reference](const auto& entry) { return entry.first == reference; });
  // An unknown or already released reference leaves the live count unchanged.
  if (it == references_.end()) return;
  references_.erase(it);
  --liveReferences;
}

void AndroidState::RunUiThread(std::vector<LogEntry>& log) {
  std::vector<std::function<void()>> posted;
  // Taking the whole queue first means a body that posts again adds to the next call's work and
  // does not disturb this loop.
  posted.swap(uiThread_);
  for (std::function<void()>& body : posted) {
    try {
      body();
    } catch (const std::exception& e) {
      ++uiThreadFailures;
      log.push_back({LogLevel::Error, std::string("android: the UI thread raised: ") + e.what()});
    } catch (...) {
      ++uiThreadFailures;
      log.push_back({LogLevel::Error, "android: the UI thread raised"});
    }
    // Whatever the body held is released here, on its own thread.
    body = nullptr;
  }
}

}  // namespace orolume::platform::device
