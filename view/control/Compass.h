#pragma once
#include "frame/ConfirmButton.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"

namespace orolume {

// The header's compass button, owner of the north offset. The AR session
// measures yaw from an arbitrary start; the offset turns the session origin
// so that the view's yaw in the scene is the heading the magnetometer reads.
// While the north lock is on it re-measures every second and turns only when
// the heading moved 10 degrees or more since the previous check.
class Compass : public HeaderButton, public platform::IPointerClickHandler {
 public:
  static constexpr float kHysteresis = 10;     // degrees between two checks
  static constexpr float kRecheckSeconds = 1;
  static constexpr float kTurnSeconds = 0.95f;
  static constexpr double kLongAbsenceMillis = 30000;
  static constexpr float kReturnDelaySeconds = 0.5f;

  float rotationOffset = 0;  // degrees; not wrapped, within a turn of [-180, 180]
  bool active = true;        // the north lock
  float lastRotation = 0;    // heading of the last measurement, [0, 360)
  float baseTime = -1;       // seconds since the last measurement; -1: none yet
  bool firstTime = true;
  double leaveTime = 0;      // local wall clock, ms, when focus was last lost
  platform::Tween rotationTween;
  platform::Tween selectTween;
  float selectRate = 1;
  platform::Color defaultPointColor = platform::Color::white();

  platform::Ref<platform::Image> selectHint;  // the lock's highlight
  platform::Ref<platform::Transform> pointer;  // the needle, turned by the view controller
  platform::Ref<platform::Transform> arCamera;

  // The heading, degrees in [0, 360), of a phone whose magnetometer reads
  // `raw` (device axes) and whose AR camera has the local roll `arRoll`, for
  // the hold that the screen hub reports.
  static float Heading(platform::Vector3 raw, float arRoll, bool flat, bool landscape, bool flip);
  // An angle difference reduced to [-180, 180] keeping the sign's side.
  static float Reduce(float degrees);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnPointerClick(platform::PointerEventData& eventData) override;
  void OnApplicationFocus(bool hasFocus) override;

  void UpdateNorth(bool force, bool fast);
  void SetActive(bool value);

 private:
  void ApplySelect();
};

}  // namespace orolume
