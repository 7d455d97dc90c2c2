/*
 * Turns touches into a manual pitch and yaw and, before each render, combines them with the AR
 * camera's pose into the rotations of the rig. OnPointerDown resets the state of the touch, OnDrag
 * feeds Move, and OnPointerUp decides between a fling, a tap and a copy. Update carries what needs
 * time: the fling, the two hold timers, the drag hint and the density check. touchId links them,
 * as the hold timers run only while it is 0 or more. The hint, the ripple and the precision
 * indicator each have a rate that a tween drives and an update method that applies it.
 */
#include "view/control/Controller.h"

#include <algorithm>
#include <cmath>

#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/core/time.h"
#include "platform/services/application.h"
#include "platform/services/ar.h"
#include "view/control/Compass.h"
#include "view/control/HorizontalSlider.h"
#include "view/control/Locking.h"
#include "view/geo/LoadingTerrain.h"
#include "view/peaks/Detail.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PeakPoint.h"
#include "view/peaks/PresentPeak.h"

namespace orolume {

using namespace platform;

float Controller::yaw = 0;
float Controller::speed = 0;

namespace {

constexpr float kMaxPitch = 45;
constexpr float kSlowX = 0.1f;  // precision mode damps the two screen axes differently
constexpr float kSlowY = 0.2f;
constexpr float kCheckpointUnits = 4;
constexpr float kMinFlingSpeed = 50;
constexpr float kFlingShare = 0.7f;
constexpr double kTapMillis = 500;
constexpr double kHoldSlowMillis = 600;
constexpr double kHoldLineMillis = 300;
constexpr float kZeroDelta = 1e-5f;

// The touch feedback.
constexpr float kHintWaitSeconds = 5;  // of ready, upright, tracking time
constexpr float kHintShowSeconds = 8;
constexpr float kHintFadeSeconds = 0.5f;
constexpr float kHintWidthUnits = 37.5f;
constexpr float kHintHeightUnits = 50;
constexpr float kInfoScale = 0.14f;     // per density unit
constexpr float kHintMarginUnits = 10;
// The horizontal sweep moves about 28π density units a second at its centre;
// the vertical phase turns twice as fast, which traces a figure-eight.
constexpr float kHintSweepX = 28 * Mathf::kPI;
constexpr float kHintSweepY = 14 * Mathf::kPI;
constexpr float kTwoPi = 2 * Mathf::kPI;
constexpr float kLandscapeTurn = -90;
constexpr float kFlipTurn = 180;
constexpr float kRippleSeconds = 0.7f;
constexpr float kRippleAlpha = 0.9f;
constexpr float kRippleUnits = 30;
constexpr float kSlowMoveSeconds = 0.3f;
constexpr float kSlowMoveArrowScale = 0.15f;  // per density unit

}  // namespace

void Controller::Awake() {
  Ref<Controller> self(this);
  Application::AddBeforeRender(this, [self] {
    if (self) self->ARUpdate();
  });
}

void Controller::Start() {
  // The groups must be found before UpdateHint runs, because it writes the hint's alpha through
  // them.
  if (dragHintRoot) dragHintGroup_ = dragHintRoot->GetComponent<CanvasGroup>();
  if (slowMove) slowMoveGroup_ = slowMove->GetComponent<CanvasGroup>();
  // The hint and the ripple start invisible.
  UpdateHint();
  UpdateSelectHint();
}

// Reads the AR camera's angles once and spreads them over the rig. The roll goes negated into
// arPitch and comes back in viewCamera, less the slider's value, with the manual pitch beside it.
void Controller::ARUpdate() {
  if (!arCamera) return;
  const Vector3 a = arCamera->localEulerAngles();
  const float north = compass ? compass->rotationOffset : 0;
  if (arPitch) arPitch->SetLocalEulerAngles({0, 0, -a.z});
  if (viewCamera) viewCamera->SetLocalEulerAngles({pitch, 0, a.z - HorizontalSlider::value});
  float originYaw = 0;
  if (arSessionOrigin) {
    arSessionOrigin->SetEulerAngles({0, yaw + north, 0});
    // The yaw is read back from the origin and applied negated to the compass parent: a yaw of 30
    // with an offset of 5 turns the origin by 35 and the compass parent by -35. Without an origin
    // the compass parent gets no yaw.
    originYaw = arSessionOrigin->eulerAngles().y;
  }
  if (compass && compass->pointer) compass->pointer->SetLocalEulerAngles({0, 0, yaw + a.y + north - a.z});
  if (compassParent) compassParent->SetLocalEulerAngles({a.x + pitch, -originYaw, 0});
}

void Controller::Update() {
  const double now = UI::GetTime();
  // The fling slows before it moves, and the second test drops the step that would run backwards.
  // dragEndX and dragEndY form a unit vector, so dt * speed is the length moved.
  if (speed > 0) {
    const float dt = Time::deltaTime();
    speed -= dt * acceleration;
    if (speed > 0) Move(dragEndX * dt * speed, dragEndY * dt * speed);
  }
  // Only a hold before the first drag event turns precision mode on; a pause in the middle of a
  // drag does not. Once on, it lasts until the next press.
  if (!slow && !dragging && touchId >= 0 && now - touchTime > kHoldSlowMillis) {
    slow = true;
    ShowSlowMove();
  }
  if (dragHintStep <= 2) DragHintStep();
  if (!showLine && !dragging && touchId >= 0 && now - touchTime > kHoldLineMillis) {
    showLine = true;
    Setting::ShowLine(true);
  }
  // Must come after DragHintStep, which compares the density with the same dpiScale that this call
  // brings up to date. The other way round, the hint's figure would miss a change of size.
  DensityStep();
}

// Clears what the last touch left and stops a running fling. What lies under the finger is
// recorded here, and OnPointerUp acts on these flags, not on where the finger was lifted.
void Controller::OnPointerDown(PointerEventData& eventData) {
  showLine = false;
  dragging = false;
  slow = false;
  speed = 0;
  PlaceSlowMove(eventData.position);
  touchTime = UI::GetTime();
  touchId = eventData.pointerId;
  HideSlowMove();

  GameObject* hit = eventData.pointerCurrentRaycast.get();
  const std::string name = hit ? hit->name : std::string();
  // -1 tells the peak part that no label was pressed. A label's id comes from the PeakPoint two
  // levels above the object that was hit.
  int id = -1;
  if (name == "PresentPeak") {
    id = PresentPeak::id;
  } else if (name == "Label" && hit->parent() && hit->parent()->parent()) {
    if (auto* label = hit->parent()->parent()->GetComponent<PeakPoint>()) id = label->CanPressLabel();
  }
  if (peak) peak->PressLabel(id);

  // The panel flag also covers both rows, so a tap on the panel outside them does nothing on
  // release instead of selecting a peak behind it.
  pressDetailPanel = Detail::open && (name == "DetailPanel" || name == "NameItem" || name == "GpsItem");
  pressDetailItem = pressDetailPanel && name == "NameItem";
  pressDetailGpsItem = pressDetailPanel && name == "GpsItem";
  if (pressDetailItem && detail) detail->Press();
  if (pressDetailGpsItem && detail) detail->PressGps();
}

void Controller::OnDrag(PointerEventData& eventData) {
  // A new press takes over touchId, and drags of an earlier pointer are then ignored.
  if (eventData.pointerId != touchId) return;
  speed = 0;
  const Vector2 delta = eventData.delta;
  const float length = delta.magnitude();
  // Keeps only the direction for a later fling: a delta of (3, 4) gives (0.6, 0.8). A near-zero
  // delta would divide by almost nothing, so it gives no direction.
  if (length > kZeroDelta) {
    dragEndX = delta.x / length;
    dragEndY = delta.y / length;
  } else {
    dragEndX = 0;
    dragEndY = 0;
  }
  const double now = UI::GetTime();
  if (!dragging) {
    // The first drag event only starts the drag; its delta is not applied.
    dragging = true;
    if (compass) compass->SetActive(false);
    lastDragTime = now;
    lastDragPosition = eventData.position;
    HideHint();
    Setting::ShowLine(true);
    PlaceSlowMove(eventData.position);
    return;
  }
  const float d = UI::dpiScale;
  const float fx = slow ? kSlowX : 1;
  const float fy = slow ? kSlowY : 1;
  // Pixels become density units, so a drag turns the view equally on all screens. At density 3, 30
  // pixels are 10 units, or 2 degrees at the default rate; in precision mode that is 0.2 degrees
  // along x and 0.4 along y.
  Move(delta.x / d * fx, delta.y / d * fy);
  // This is the straight distance from the last checkpoint, not the length of the path.
  distance = (eventData.position - lastDragPosition).magnitude() / d;
  if (distance >= kCheckpointUnits) {
    lastDragTime = now;
    lastDragPosition = eventData.position;
  }
  PlaceSlowMove(eventData.position);
}

void Controller::OnPointerUp(PointerEventData& eventData) {
  // Cleared first: it ends the hold timers and makes UpdateSlowMove leave the indicator's scale
  // alone during the fade-out.
  touchId = -1;
  const double now = UI::GetTime();
  if (dragging) {
    // The times are in milliseconds. At least 1 is assumed, which keeps the division below from a
    // zero when the drag and the release share a time.
    const double elapsed = std::max(1.0, now - lastDragTime) / 1000;
    const float v = static_cast<float>(distance / elapsed);
    if (slow || v < kMinFlingSpeed) {
      speed = 0;
      acceleration = 0;
    } else {
      speed = kFlingShare * v;
      // Faster flings also brake harder. 10 units in 20 ms give v = 500, a speed of 350 and a
      // braking of about 944, so the fling ends after some 0.37 seconds. At v = 1000 these are
      // 700, 1500 and 0.47 seconds.
      acceleration = Mathf::Clamp(1500 - (1000 - v) * 1000 / 900, 500.0f, 1500.0f);
    }
    distance = 0;
    // Holds of 300 to 500 ms have already shown the line but still count as taps.
    dragging = false;
  } else if (static_cast<float>(now - touchTime) < kTapMillis) {
    if (!pressDetailPanel) {
      const Vector2 position = eventData.position;
      Ref<Controller> self(this);
      // The position is copied out because the callback does not hold the event. The copy rows
      // below skip this click check.
      UI::IsClick([self, position] {
        if (self) self->TapAction(position);
      });
    } else if (pressDetailItem) {
      if (detail) detail->Copy();
    } else if (pressDetailGpsItem) {
      if (detail) detail->CopyGps();
    }
  }
  // These steps follow drags, taps and long holds alike, so no row stays pressed and the line is
  // switched off.
  HideSlowMove();
  if (pressDetailItem && detail) detail->Release();
  if (pressDetailGpsItem && detail) detail->ReleaseGps();
  Setting::ShowLine(false);
}

// Tries the targets in order and stops at the first that takes the tap. The ripple plays only when
// the tap reaches the peak selection at the touched position.
void Controller::TapAction(Vector2 position) {
  if (!peak) return;
  if (peak->CheckSelectLabel()) return;
  if (peak->SelectLabel(false, false)) return;
  peak->Select(position);
  PlayRipple(position);
}

// Turns a drag on the screen into pitch and yaw, whatever the phone's roll. theta is the drag's
// angle from screen up, and taking off the roll gives its angle in the upright view. Dragging 10
// units right at roll 0 gives phi = 90 and lowers the yaw by 2 degrees; at roll 90 it gives phi =
// 0 and raises the pitch by 2 instead.
void Controller::Move(float deltaX, float deltaY) {
  if (deltaX == 0 && deltaY == 0) return;
  // While locking is paused, the roll kept at the pause replaces the live one.
  const float roll = Locking::IsPaused() ? Locking::arCameraPausedAngle
                                         : (arCamera ? arCamera->localEulerAngles().z : 0.0f);
  const float theta = std::atan2(deltaX, deltaY) * Mathf::kRad2Deg;
  const float phi = (theta - roll) * Mathf::kDeg2Rad;
  const float length = std::sqrt(deltaX * deltaX + deltaY * deltaY);
  pitch = Mathf::Clamp(pitch + length * std::cos(phi) * speedRate, -kMaxPitch, kMaxPitch);
  // fmod keeps the sign, so -361 becomes -1 and not 359.
  yaw = std::fmod(yaw - length * std::sin(phi) * speedRate, 360.0f);
}

// ---- touch feedback -------------------------------------------------------

void Controller::DragHintStep() {
  const float d = UI::dpiScale;
  const float across = UI::landscape ? UI::height : UI::width;  // along the user's horizontal axis
  const float upright = UI::landscape ? UI::width : UI::height;
  // The hint turns with the screen.
  if (dragHintRoot) {
    dragHintRoot->SetLocalEulerAngles({0, 0, (UI::landscape ? kLandscapeTurn : 0) + (UI::flip ? kFlipTurn : 0)});
  }
  if (d != dpiScale && dragHint) dragHint->sizeDelta = {kHintWidthUnits * d, kHintHeightUnits * d};
  // The info element and 10 density units fit across the screen.
  const float infoWidth = dragInfo ? dragInfo->rect().width : 0;
  const float infoHeight = dragInfo ? dragInfo->rect().height : 0;
  float infoScale = kInfoScale * d;
  const float room = kHintMarginUnits * d + infoWidth * infoScale;
  // The room is zero only when there is no size to fit, and the test avoids dividing by it.
  if (room > 0) infoScale *= std::min(1.0f, across / room);
  if (dragInfo) dragInfo->SetLocalScale({infoScale, infoScale, 0});
  const float dt = Time::deltaTime();
  if (dragHintStep == 0) {
    // Waiting: the hint fades in once the terrain is in and the phone is upright
    // and tracking (or has no AR at all).
    const int ar = ARSession::state();
    if (LoadingTerrain::finish && !UI::flat && (ar == kArSessionTracking || ar == kArNone)) {
      // The waiting time adds up over separate stretches: laying the phone flat pauses the count
      // but does not reset it.
      dragHintTime += dt;
      if (dragHintTime > kHintWaitSeconds) {
        dragHintStep = 1;
        dragHintTime = 0;
        tween = Tween::To(
                    this, [this] { return dragHintRate; }, [this](float v) { dragHintRate = v; }, 1, kHintFadeSeconds)
                    .SetEase(Ease::OutQuart)
                    .OnUpdate([this] { UpdateHint(); });
      }
    }
  } else if (dragHintStep == 1) {
    // Showing: the hand traces a figure-eight, as wide as the info element, until
    // its time is up.
    const float a = std::min(across / 2, infoWidth * infoScale) / 2;
    const float b = a / 4;
    if (dragHint) dragHint->anchoredPosition = {a * std::sin(hintTimeX), b * std::sin(hintTimeY)};
    // A sweep of no width (no info element, no screen) would divide by zero and
    // turn the phases into NaN, losing the figure for good: it holds still instead.
    if (a > 0 && d > 0) {
      // Dividing by the swing keeps the hand's speed the same for any width. With a = 210 at
      // density 3, the phase gains 88 / 70, about 1.26 radians a second, so one round takes 5
      // seconds.
      hintTimeX = std::fmod(hintTimeX + dt * kHintSweepX / (a / d), kTwoPi);
      hintTimeY = std::fmod(hintTimeY + dt * kHintSweepY / (b / d), kTwoPi);
    }
    const float figureHeight = dragHint ? dragHint->rect().height : 0;
    // The info element sits one margin below the figure, unless its lower end would then pass the
    // margin at the screen's bottom. With b = 52.5, a figure 150 high and a scaled info height of
    // 200 at density 3, an upright side of 2340 gives -157.5, while one of 480 gives -10.
    const float y = std::max(infoHeight * infoScale - upright / 2 + kHintMarginUnits * d,
                             -b - figureHeight / 2 - kHintMarginUnits * d);
    if (dragInfo) dragInfo->anchoredPosition = {0, y};
    dragHintTime += dt;
    if (dragHintTime > kHintShowSeconds) HideHint();
  }
}

void Controller::UpdateHint() {
  if (dragHint) dragHint->SetLocalScale({dragHintRate, dragHintRate, dragHintRate});
  if (dragHintGroup_) dragHintGroup_->alpha = dragHintRate;
}

// Fades the hint out from whatever rate it has reached. A drag during the waiting step also lands
// here, so the hint is then skipped.
void Controller::HideHint() {
  if (dragHintStep == 2) return;
  dragHintStep = 2;
  // The fade-in may still be running, and two tweens would both write dragHintRate.
  tween.Kill();
  tween = Tween::To(
              this, [this] { return dragHintRate; }, [this](float v) { dragHintRate = v; }, 0, kHintFadeSeconds)
              .SetEase(Ease::OutQuart)
              .OnUpdate([this] { UpdateHint(); })
              .OnComplete([this] {
                // Step 3 stops Update from calling DragHintStep, so the finished hint costs
                // nothing more.
                dragHintStep = 3;
                if (dragHintRoot) dragHintRoot->gameObject()->SetActive(false);
              });
}

void Controller::PlayRipple(Vector2 position) {
  if (selectHint) static_cast<RectTransform*>(selectHint->transform())->anchoredPosition = position;
  selectHintTween.Kill();
  // A second tap restarts the ripple from nothing, and applying the rate at once avoids showing
  // the old size at the new place.
  selectHintRate = 0;
  UpdateSelectHint();
  selectHintTween = Tween::To(
                        this, [this] { return selectHintRate; }, [this](float v) { selectHintRate = v; }, 1,
                        kRippleSeconds)
                        .SetEase(Ease::OutQuart)
                        .OnUpdate([this] { UpdateSelectHint(); });
}

void Controller::UpdateSelectHint() {
  if (!selectHint) return;
  // The ripple grows as it fades: half size has an alpha of 0.45. It is invisible at both ends,
  // with no size at rate 0 and no alpha at rate 1.
  selectHint->transform()->SetLocalScale({selectHintRate, selectHintRate, selectHintRate});
  selectHint->color = Color(1, 1, 1, (1 - selectHintRate) * kRippleAlpha);
}

void Controller::PlaceSlowMove(Vector2 position) {
  if (slowMove) slowMove->anchoredPosition = position;
}

void Controller::ShowSlowMove() {
  slowMoveTween.Kill();
  // The tween starts from the current rate, so a press during a fade-out picks up from there.
  slowMoveTween = Tween::To(
                      this, [this] { return slowMoveRate; }, [this](float v) { slowMoveRate = v; }, 1,
                      kSlowMoveSeconds)
                      .SetEase(Ease::OutQuart)
                      .OnUpdate([this] { UpdateSlowMove(); });
}

void Controller::HideSlowMove() {
  slowMoveTween.Kill();
  if (alwaysHideSlowMove) {
    slowMoveRate = 0;
    UpdateSlowMove();
  }
  slowMoveTween = Tween::To(
                      this, [this] { return slowMoveRate; }, [this](float v) { slowMoveRate = v; }, 0,
                      kSlowMoveSeconds)
                      .SetEase(Ease::OutQuart)
                      .OnUpdate([this] { UpdateSlowMove(); });
}

void Controller::UpdateSlowMove() {
  if (slowMoveGroup_) slowMoveGroup_->alpha = alwaysHideSlowMove && slowMoveRate >= 1 ? 0 : slowMoveRate;
  // After the release only the alpha changes: the indicator fades out at its size.
  if (touchId >= 0 && slowMove) slowMove->SetLocalScale({slowMoveRate, slowMoveRate, slowMoveRate});
}

void Controller::DensityStep() {
  const float d = UI::dpiScale;
  // dpiScale starts at 0, so the first frame with a real density sets the sizes, and later frames
  // return here until it changes.
  if (d == dpiScale) return;
  dpiScale = d;
  if (selectHint) static_cast<RectTransform*>(selectHint->transform())->sizeDelta = {kRippleUnits * d, kRippleUnits * d};
  if (slowMoveArrow) slowMoveArrow->SetLocalScale({kSlowMoveArrowScale * d, kSlowMoveArrowScale * d, kSlowMoveArrowScale * d});
}

}  // namespace orolume
