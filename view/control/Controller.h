#pragma once
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/tween.h"
#include "platform/ui/rect_transform.h"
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
  // The touch feedback: the drag hint's root, its figure and the info
  // element under it; the tap ripple; the precision-mode indicator and its
  // arrow. The alpha groups are found on the root and the indicator.
  platform::Ref<platform::RectTransform> dragHintRoot;
  platform::Ref<platform::RectTransform> dragHint;
  platform::Ref<platform::RectTransform> dragInfo;
  platform::Ref<platform::Image> selectHint;
  platform::Ref<platform::RectTransform> slowMove;
  platform::Ref<platform::RectTransform> slowMoveArrow;
  bool alwaysHideSlowMove = false;  // the developer overlay keeps the indicator invisible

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

  int dragHintStep = 0;     // 0 waiting, 1 showing, 2 hiding, 3 gone
  float dragHintTime = 0;   // seconds counted while waiting and while showing
  float dragHintRate = 0;
  platform::Tween tween;    // the drag hint's fade
  float hintTimeX = 0;      // radians, the figure-eight's phases
  float hintTimeY = 0;
  float selectHintRate = 0;
  platform::Tween selectHintTween;
  float slowMoveRate = 0;
  platform::Tween slowMoveTween;
  float dpiScale = 0;       // the density the feedback's sizes were computed for

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;

  void ARUpdate();
  void Move(float deltaX, float deltaY);

  // The touch feedback.
  void UpdateHint();
  void HideHint();
  void UpdateSelectHint();
  void ShowSlowMove();
  void HideSlowMove();
  void UpdateSlowMove();

 private:
  void TapAction(platform::Vector2 position);
  void DragHintStep();
  void DensityStep();
  void PlayRipple(platform::Vector2 position);
  void PlaceSlowMove(platform::Vector2 position);

  platform::Ref<platform::CanvasGroup> dragHintGroup_;
  platform::Ref<platform::CanvasGroup> slowMoveGroup_;
};

}  // namespace orolume
