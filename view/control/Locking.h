#pragma once
#include <memory>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace orolume {

// The frozen view. A freeze switches the AR session off, captures the camera
// image without the interface and the outlines, and shows that capture
// through the outline material while the AR camera's attitude is held; a
// resume switches the session on again and ends once it tracks. The object
// it sits on is the square the freeze and resume hints grow in.
class Locking : public platform::Component {
 public:
  static bool paused;                // the view is frozen
  static bool waitting;              // a freeze or a resume is under way
  static float arCameraPausedAngle;  // the AR camera's roll held at the freeze
  // Frozen, or a freeze or resume pending: the attitude is held meanwhile.
  static bool IsPaused() { return paused || waitting; }

  static constexpr float kSessionOnDelaySeconds = 0.3f;
  // A resume whose session has not tracked this long after being switched on
  // gives the frozen view back, so that the user can try again.
  static constexpr float kResumeGiveUpSeconds = 5;
  static constexpr float kHintUnits = 200;

  std::shared_ptr<platform::Material> postprocessMaterial;
  platform::Ref<platform::Component> arSession;
  platform::Ref<platform::CanvasGroup> canvas;     // the main interface
  platform::Ref<platform::Component> postprocessed;  // the outline pass
  platform::Ref<platform::Transform> arCamera;
  platform::Ref<platform::Component> compass;  // the north lock's button
  platform::Ref<platform::GameObject> locking;  // the freeze button
  platform::Ref<platform::GameObject> play;     // shown while frozen
  platform::Ref<platform::GameObject> pause;    // shown while live
  platform::Ref<platform::GameObject> playHint;
  platform::Ref<platform::GameObject> pauseHint;

  platform::Vector3 pausedAngle{0, 0, 0};
  std::shared_ptr<platform::Texture2D> texture;  // the capture
  bool onReady = false;                          // the session has tracked once

  void Awake() override;
  void Start() override;
  void Update() override;

  void Switch();
  void Pause();
  void Resume();

 private:
  platform::Routine Capture();
  void FinishFreeze();
  void ShowButton(bool frozen);
  void ShowHint(const platform::Ref<platform::GameObject>& hint);

  platform::Ref<platform::RectTransform> rect_;
  float resumeSeconds_ = 0;  // since the resume began
};

inline bool Locking::paused = false;
inline bool Locking::waitting = false;
inline float Locking::arCameraPausedAngle = 0;

}  // namespace orolume
