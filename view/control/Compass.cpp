#include "view/control/Compass.h"

#include <cmath>

#include "frame/Timeout.h"
#include "frame/UI.h"
#include "platform/core/time.h"
#include "platform/services/sensors.h"
#include "view/control/Controller.h"
#include "view/control/Locking.h"

namespace orolume {

using platform::Color;
using platform::Ease;
using platform::PointerEventData;
using platform::Ref;
using platform::Time;
using platform::Tween;
using platform::Vector3;

namespace {

constexpr float kRad2Deg = 57.29578f;
constexpr float kSelectOnSeconds = 0.3f;
constexpr float kSelectOffSeconds = 0.5f;

}  // namespace

float Compass::Reduce(float degrees) {
  // fmod keeps the sign and stays within a turn, so one correction is enough: 350 becomes -10,
  // -190 becomes 170.
  float d = std::fmod(degrees, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

float Compass::Heading(Vector3 raw, float arRoll, bool flat, bool landscape, bool flip) {
  float h;
  if (flat) {
    h = 360 - std::atan2(raw.x, raw.y) * kRad2Deg + arRoll;
  } else {
    // Upright, the device axis that lies level depends on the hold: x in portrait, y in landscape,
    // with the sign reversed when flipped.
    const float v = landscape ? (flip ? raw.y : -raw.y) : (flip ? -raw.x : raw.x);
    h = 180 + std::atan2(v, raw.z) * kRad2Deg;
  }
  h = std::fmod(h, 360.0f);
  if (h < 0) h += 360;
  return h;
}

// Without this, a focus event with no earlier loss would count as a long absence.
void Compass::Awake() { leaveTime = UI::GetTime(); }

void Compass::Start() {
  if (selectHint) defaultPointColor = selectHint->color;
  // The screen hub reads the attitude to tell a flat phone.
  platform::Gyroscope::SetEnabled(true);
}

void Compass::Update() {
  if (baseTime < 0 || !active) return;
  baseTime += Time::deltaTime();
  if (baseTime >= kRecheckSeconds) UpdateNorth(false, false);
}

void Compass::UpdateNorth(bool force, bool fast) {
  // Each component is read afresh, as the sensor gives it.
  // A magnetometer that is off reads no field at all, which would read as a
  // heading of 180 whatever way the phone points: no measurement yet.
  const Vector3 field = platform::Compass::rawVector();
  if (field == Vector3::zero()) return;
  const float roll = arCamera ? arCamera->localEulerAngles().z : 0.0f;
  const float h = Heading(field, roll, UI::flat, UI::landscape, UI::flip);
  if (!force && !firstTime) {
    // Against the previous check, not the last applied offset: a slow drift
    // never turns the view.
    if (std::fabs(Reduce(h - lastRotation)) < kHysteresis) {
      lastRotation = h;
      baseTime = 0;
      return;
    }
  }
  rotationTween.Kill();
  const float c = arCamera ? arCamera->localEulerAngles().y : 0.0f;
  float t = Reduce(h - (Controller::yaw + c));
  // Never more than half a turn from where the offset stands.
  if (std::fabs(t - rotationOffset) > 180) t += rotationOffset > 0 ? 360.0f : -360.0f;
  if (fast || firstTime) {
    rotationOffset = t;
    firstTime = false;
  } else {
    rotationTween = Tween::To(
                        this, [this] { return rotationOffset; }, [this](float v) { rotationOffset = v; }, t,
                        kTurnSeconds)
                        .SetEase(Ease::OutQuart);
  }
  lastRotation = h;
  baseTime = 0;
}

void Compass::SetActive(bool value) {
  active = value;
  // Switching the lock off in mid-turn leaves the offset where it had got to.
  rotationTween.Kill();
  selectTween.Kill();
  selectTween = Tween::To(
                    this, [this] { return selectRate; }, [this](float v) { selectRate = v; }, value ? 1.0f : 0.0f,
                    value ? kSelectOnSeconds : kSelectOffSeconds)
                    .SetEase(Ease::OutQuart)
                    .OnUpdate([this] { ApplySelect(); });
  if (value) {
    Controller::speed = 0;
    UpdateNorth(true, false);
  }
}

void Compass::ApplySelect() {
  if (!selectHint) return;
  selectHint->transform()->SetLocalScale({selectRate, selectRate, selectRate});
  Color color = defaultPointColor;
  // Replaces the default alpha, so the highlight's size and opacity fade together.
  color.a = selectRate;
  selectHint->color = color;
}

void Compass::OnPointerClick(PointerEventData&) { SetActive(!active); }

void Compass::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) {
    leaveTime = UI::GetTime();
    return;
  }
  rotationTween.Kill();
  Controller::speed = 0;
  if (Locking::paused) return;
  if (UI::GetTime() - leaveTime >= kLongAbsenceMillis) {
    // The component may be gone when the delay ends, so the callback checks the reference first.
    Ref<Compass> self(this);
    Timeout::Set(
        [self] {
          if (self) self->UpdateNorth(true, true);
        },
        kReturnDelaySeconds);
  }
}

}  // namespace orolume
