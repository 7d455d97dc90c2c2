#pragma once
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace orolume {

class Compass;
class Detail;
class Peak;

// The view controller on the full-screen touch surface: drags turn the view,
// a quick release flings it, a long press slows the next drag down, and a
// short tap goes to the peak selection, the tap cluster or the detail
// panel's copy rows. Before every rendered frame it composes the rig's pose.
class Controller : public platform::Component,
                   public platform::IPointerDownHandler,
                   public platform::IDragHandler,
                   public platform::IPointerUpHandler {
 public:
  static float yaw;    // degrees, manual yaw within (−360, 360)
  static float speed;  // density units per second of the fling; 0 or less: none

  // The camera rig's nodes and the parts the controller talks to.
  platform::Ref<platform::Transform> arCamera;
  platform::Ref<platform::Transform> arPitch;
  platform::Ref<platform::Transform> viewCamera;
  platform::Ref<platform::Transform> compassParent;
  platform::Ref<platform::Transform> arSessionOrigin;
  platform::Ref<Peak> peak;
  platform::Ref<Compass> compass;
  platform::Ref<Detail> detail;

  float pitch = 0;       // degrees, within −45 to 45
  float speedRate = 0.2f;  // degrees of turn per density unit of drag
  float dragEndX = 0;
  float dragEndY = 0;
  float acceleration = 0;
  bool dragging = false;
  bool slow = false;
  bool showLine = false;
  double touchTime = 0;
  int touchId = -1;
  double lastDragTime = 0;
  platform::Vector2 lastDragPosition;
  float distance = 0;
  bool pressDetailPanel = false;
  bool pressDetailItem = false;
  bool pressDetailGpsItem = false;
  // The developer overlay sets it: the precision-mode indicator then stays out of sight.
  bool alwaysHideSlowMove = false;

  void Awake() override;
  void Update() override;
  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;

  void ARUpdate();
  void Move(float deltaX, float deltaY);

 private:
  void TapAction(platform::Vector2 position);
  // Touch feedback: the drag hint, the precision-mode indicator and the tap
  // ripple arrive with their own change.
  void ShowSlowMove() {}
  void HideSlowMove() {}
  void HideHint() {}
  void PlayRipple(platform::Vector2 position) { (void)position; }
};

}  // namespace orolume
