/*
 * Drives a float from a getter's value to an end value and passes it to a setter. `To` puts
 * everything into one shared state, which it gives to the current engine and to the returned
 * handle, so ease and callbacks set through the handle reach the running tween. `Step` advances
 * that state by one frame's time. `Kill` and a finished `Step` both clear `active`, after which
 * neither does anything more.
 */
#include "platform/core/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace orolume::platform {

// `u` is the part still to go, so higher powers start faster: at t = 0.5, OutQuad gives 0.75 and
// OutCubic 0.875.
float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1.0f - t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return 1.0f - u * u;
    case Ease::OutCubic: return 1.0f - u * u * u;
    case Ease::OutQuart: return 1.0f - u * u * u * u;
    case Ease::OutSine: return std::sin(t * static_cast<float>(M_PI) * 0.5f);
  }
  return t;
}

Tween Tween::To(Object* owner, std::function<float()> getter, std::function<void(float)> setter, float endValue,
                float duration) {
  auto state = std::make_shared<TweenState>();
  state->owner = Ref<Object>(owner);
  state->getter = std::move(getter);
  state->setter = std::move(setter);
  state->endValue = endValue;
  state->duration = std::max(0.0f, duration);
  Engine* engine = Engine::Current();
  if (engine) {
    state->createdFrame = engine->frameCount();
    engine->AddTween(state);
  } else {
    // With no engine to step it, the tween starts out inactive: the handle tests true, but the
    // setter is not called and `Kill` returns at once.
    state->active = false;
  }
  return Tween(state);
}

Tween Tween::Move(Transform* transform, const Vector3& target, float duration) {
  // One rate from 0 to 1 drives the position, from where it is at the first step.
  auto from = std::make_shared<Vector3>();
  Ref<Transform> ref(transform);
  return To(
      transform,
      [ref, from] {
        // The getter's real work is this side effect. The setter reads `from`, so the getter must
        // run first.
        if (ref) *from = ref->position();
        return 0.0f;
      },
      [ref, from, target](float r) {
        if (ref) ref->SetPosition(Vector3::LerpUnclamped(*from, target, r));
      },
      1.0f, duration);
}

Tween& Tween::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (state_) state_->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (state_) state_->onComplete = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  if (!state_ || !state_->active) return;
  // Cleared before the callbacks below, so a `Kill` made from one of them returns at the guard.
  state_->active = false;
  if (complete && state_->owner) {
    // A tween killed before its first step still needs its getter called, as `Move` fills `from`
    // there.
    if (!state_->started && state_->getter) state_->startValue = state_->getter();
    state_->value = state_->endValue;
    if (state_->setter) state_->setter(state_->endValue);
    state_->complete = true;
    if (state_->onComplete) state_->onComplete();
  }
}

void Tween::Step(TweenState& s, std::int64_t deltaNanos, std::int64_t frame) {
  if (!s.active || frame <= s.createdFrame) return;
  if (!s.owner) {
    s.active = false;
    return;
  }
  if (!s.started) {
    s.started = true;
    s.startValue = s.getter ? s.getter() : 0.0f;
  }
  s.elapsed += static_cast<double>(deltaNanos) / 1e9;
  // Compared in single precision, as durations are given: 18 frames of 1/60 s
  // make 0.3 s even though 0.3f lies a little above 0.3.
  const bool done = static_cast<float>(s.elapsed) >= s.duration;
  // A duration of 0 is done at the first step, so the division is not reached with a zero divisor.
  const double t = done ? 1.0 : s.elapsed / s.duration;
  s.value = s.startValue + (s.endValue - s.startValue) * Evaluate(s.ease, static_cast<float>(t));
  // Sets the end value itself, as start + (end - start) can round to a neighbouring float.
  if (done) s.value = s.endValue;
  if (s.setter) s.setter(s.value);
  // The setter may have killed the tween or destroyed the owner, so both are checked again before
  // each callback.
  if (s.onUpdate && s.owner && s.active) s.onUpdate();
  if (done && s.active) {
    s.active = false;
    s.complete = true;
    if (s.onComplete && s.owner) s.onComplete();
  }
}

}  // namespace orolume::platform
