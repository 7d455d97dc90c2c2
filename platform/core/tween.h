#pragma once
// Float tweens between a getter and a setter, with easing, update and
// completion callbacks and kill, and a move tween of a transform. A tween is
// tied to an owner and dies with it, so its callbacks never reach a
// destroyed object.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace orolume::platform {

enum class Ease { Linear, OutQuad, OutCubic, OutQuart, OutSine };

float Evaluate(Ease ease, float t);

struct TweenState {
  Ref<Object> owner;
  std::function<float()> getter;
  std::function<void(float)> setter;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  float startValue = 0;
  float endValue = 0;
  float value = 0;
  float duration = 0;
  double elapsed = 0;
  std::int64_t createdFrame = 0;
  Ease ease = Ease::OutQuad;
  bool started = false;
  bool active = true;
  bool complete = false;
};

// A handle to a tween; empty when none. A finished tween's handle stays
// queryable.
class Tween {
 public:
  Tween() = default;

  // Tweens from the getter's value, read at the first step, to `endValue`
  // over `duration` seconds of game time. A tween made during a frame takes
  // its first step in the next frame.
  static Tween To(Object* owner, std::function<float()> getter, std::function<void(float)> setter, float endValue,
                  float duration);
  // Moves the transform's world position to `target`.
  static Tween Move(Transform* transform, const Vector3& target, float duration);

  Tween& SetEase(Ease ease);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);

  // Stops the tween where it is; with `complete`, jumps to the end first and
  // runs the completion callback.
  void Kill(bool complete = false);
  bool IsActive() const { return state_ && state_->active; }
  bool IsComplete() const { return state_ && state_->complete; }
  explicit operator bool() const { return state_ != nullptr; }

  static void Step(TweenState& state, std::int64_t deltaNanos, std::int64_t frame);

 private:
  explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}
  std::shared_ptr<TweenState> state_;
};

}  // namespace orolume::platform
