#pragma once
#include "platform/core/object.h"
#include "platform/core/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace orolume::platform {
class HorizontalLayoutGroup;
class Text;
}  // namespace orolume::platform

namespace orolume {

class GPS;

// The slim vertical bar that raises or lowers the viewpoint above the rig's
// ground-following height. While its knob is held off centre the offset
// changes at a speed that grows with the square of the knob's offset and
// with the offset already reached; the offset lifts the rig's camera-offset
// node. The terrain side keeps the lowering bound in step while it moves the
// rig. The offset lives for the run and is never stored.
class HeightBar : public platform::Component,
                  public platform::IPointerDownHandler,
                  public platform::IDragHandler,
                  public platform::IPointerUpHandler {
 public:
  static constexpr const char* kRigRootName = "AR Session Origin";
  static constexpr float kMaxAltitude = 5000;  // metres

  static float altitude;   // metres above the rig's height; negative lowers
  static int direction;    // +1 raising, -1 lowering, 0 not settled in this press
  static platform::Ref<platform::Transform> rigRoot;

  // Scene references.
  platform::Ref<platform::RectTransform> bar;         // the knob
  platform::Ref<platform::RectTransform> touchArea;
  platform::Ref<platform::RectTransform> background;  // the track behind the knob
  platform::Ref<platform::Transform> baseHeightCamera;
  platform::Ref<GPS> gps;
  platform::Ref<platform::RectTransform> info;
  platform::Ref<platform::CanvasGroup> infoGroup;
  platform::Ref<platform::HorizontalLayoutGroup> infoLayout;
  platform::Ref<platform::RectTransform> infoArrow;
  platform::Ref<platform::Text> infoText;

  // Taken at start.
  platform::Ref<platform::RectTransform> rect;
  platform::Ref<platform::Image> barImage;
  float width = 0;   // design thickness
  float height = 0;  // design length
  float barHeight = 0;
  float backgroundHeight = 0;
  float minBackgroundHeight = 0;
  float floorDistance = 0;

  float site = 0;  // screen pixels from the centre along the bar
  bool dragging = false;
  platform::Tween resetTween;
  platform::Tween backgroundTween;
  float lastBackgroundHeight = -1;
  platform::Tween infoTween;
  float infoRate = 0;

  void Start() override;
  void Update() override;

  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;

  // Clamps `altitude` to the bounds of the current `direction`.
  static void ClampAltitude();
  void UpdateBarSite();
  void UpdateBackgroundHeight();
  void ShowInfo();
  void HideInfo();
  void UpdateInfo();

 private:
  // The bar's current scale, 1 before the first layout.
  float Scale() const;
  // False, after one report, when the rig root is gone: the bar then does nothing.
  bool HasRig();

  static constexpr int kNoPointer = -1;
  int pointerId_ = kNoPointer;
  bool rigMissingReported_ = false;
};

}  // namespace orolume
