#include "view/control/Controller.h"

#include <algorithm>
#include <cmath>

#include "frame/Setting.h"
#include "frame/UI.h"
#include "platform/services/application.h"
#include "platform/core/time.h"
#include "view/control/Compass.h"
#include "view/control/HorizontalSlider.h"
#include "view/control/Locking.h"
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

}  // namespace

void Controller::Awake() {
  Ref<Controller> self(this);
  Application::AddBeforeRender(this, [self] {
    if (self) self->ARUpdate();
  });
}

void Controller::ARUpdate() {
  if (!arCamera) return;
  const Vector3 a = arCamera->localEulerAngles();
  const float north = compass ? compass->rotationOffset : 0;
  if (arPitch) arPitch->SetLocalEulerAngles({0, 0, -a.z});
  if (viewCamera) viewCamera->SetLocalEulerAngles({pitch, 0, a.z - HorizontalSlider::value});
  float originYaw = 0;
  if (arSessionOrigin) {
    arSessionOrigin->SetEulerAngles({0, yaw + north, 0});
    originYaw = arSessionOrigin->eulerAngles().y;
  }
  if (compass && compass->pointer) compass->pointer->SetLocalEulerAngles({0, 0, yaw + a.y + north - a.z});
  if (compassParent) compassParent->SetLocalEulerAngles({a.x + pitch, -originYaw, 0});
}

void Controller::Update() {
  const double now = UI::GetTime();
  if (speed > 0) {
    const float dt = Time::deltaTime();
    speed -= dt * acceleration;
    if (speed > 0) Move(dragEndX * dt * speed, dragEndY * dt * speed);
  }
  if (!slow && !dragging && touchId >= 0 && now - touchTime > kHoldSlowMillis) {
    slow = true;
    ShowSlowMove();
  }
  if (!showLine && !dragging && touchId >= 0 && now - touchTime > kHoldLineMillis) {
    showLine = true;
    Setting::ShowLine(true);
  }
}

void Controller::OnPointerDown(PointerEventData& eventData) {
  showLine = false;
  dragging = false;
  slow = false;
  speed = 0;
  touchTime = UI::GetTime();
  touchId = eventData.pointerId;
  HideSlowMove();

  GameObject* hit = eventData.pointerCurrentRaycast.get();
  const std::string name = hit ? hit->name : std::string();
  int id = -1;
  if (name == "PresentPeak") {
    id = PresentPeak::id;
  } else if (name == "Label" && hit->parent() && hit->parent()->parent()) {
    if (auto* label = hit->parent()->parent()->GetComponent<PeakPoint>()) id = label->CanPressLabel();
  }
  if (peak) peak->PressLabel(id);

  pressDetailPanel = Detail::open && (name == "DetailPanel" || name == "NameItem" || name == "GpsItem");
  pressDetailItem = pressDetailPanel && name == "NameItem";
  pressDetailGpsItem = pressDetailPanel && name == "GpsItem";
  if (pressDetailItem && detail) detail->Press();
  if (pressDetailGpsItem && detail) detail->PressGps();
}

void Controller::OnDrag(PointerEventData& eventData) {
  if (eventData.pointerId != touchId) return;
  speed = 0;
  const Vector2 delta = eventData.delta;
  const float length = delta.magnitude();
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
    return;
  }
  const float d = UI::dpiScale;
  const float fx = slow ? kSlowX : 1;
  const float fy = slow ? kSlowY : 1;
  Move(delta.x / d * fx, delta.y / d * fy);
  distance = (eventData.position - lastDragPosition).magnitude() / d;
  if (distance >= kCheckpointUnits) {
    lastDragTime = now;
    lastDragPosition = eventData.position;
  }
}

void Controller::OnPointerUp(PointerEventData& eventData) {
  touchId = -1;
  const double now = UI::GetTime();
  if (dragging) {
    const double elapsed = std::max(1.0, now - lastDragTime) / 1000;
    const float v = static_cast<float>(distance / elapsed);
    if (slow || v < kMinFlingSpeed) {
      speed = 0;
      acceleration = 0;
    } else {
      speed = kFlingShare * v;
      acceleration = Mathf::Clamp(1500 - (1000 - v) * 1000 / 900, 500.0f, 1500.0f);
    }
    distance = 0;
    dragging = false;
  } else if (static_cast<float>(now - touchTime) < kTapMillis) {
    if (!pressDetailPanel) {
      const Vector2 position = eventData.position;
      Ref<Controller> self(this);
      UI::IsClick([self, position] {
        if (self) self->TapAction(position);
      });
    } else if (pressDetailItem) {
      if (detail) detail->Copy();
    } else if (pressDetailGpsItem) {
      if (detail) detail->CopyGps();
    }
  }
  HideSlowMove();
  if (pressDetailItem && detail) detail->Release();
  if (pressDetailGpsItem && detail) detail->ReleaseGps();
  Setting::ShowLine(false);
}

void Controller::TapAction(Vector2 position) {
  if (!peak) return;
  if (peak->CheckSelectLabel()) return;
  if (peak->SelectLabel(false, false)) return;
  peak->Select(position);
  PlayRipple(position);
}

void Controller::Move(float deltaX, float deltaY) {
  if (deltaX == 0 && deltaY == 0) return;
  const float roll = Locking::IsPaused() ? Locking::arCameraPausedAngle
                                         : (arCamera ? arCamera->localEulerAngles().z : 0.0f);
  const float theta = std::atan2(deltaX, deltaY) * Mathf::kRad2Deg;
  const float phi = (theta - roll) * Mathf::kDeg2Rad;
  const float length = std::sqrt(deltaX * deltaX + deltaY * deltaY);
  pitch = Mathf::Clamp(pitch + length * std::cos(phi) * speedRate, -kMaxPitch, kMaxPitch);
  yaw = std::fmod(yaw - length * std::sin(phi) * speedRate, 360.0f);
}

}  // namespace orolume
