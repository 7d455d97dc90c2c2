#include "view/control/Locking.h"

#include <algorithm>

#include "frame/Timeout.h"
#include "frame/UI.h"
#include "platform/core/time.h"
#include "platform/render/render.h"
#include "platform/services/application.h"
#include "platform/services/ar.h"
#include "platform/services/screen.h"
#include "view/control/Compass.h"

namespace orolume {

using namespace platform;

void Locking::Awake() {
  // Registered once and kept: the attitude is held in every frame that a
  // freeze or a resume is under way.
  Application::AddBeforeRender(this, [this] {
    if (IsPaused() && arCamera) arCamera->SetLocalEulerAngles(pausedAngle);
  });
}

void Locking::Start() { rect_ = dynamic_cast<RectTransform*>(transform()); }

void Locking::Update() {
  const bool tracking = ARSession::state() == kArSessionTracking;
  // A resume ends once the session tracks again.
  if (!paused && waitting && tracking) {
    ShowButton(false);
    waitting = false;
    texture.reset();
    if (postprocessMaterial) {
      postprocessMaterial->SetTexture("_FocusTexture", nullptr);
      postprocessMaterial->SetFloat("_Focus", 0);
    }
  }
  // A session that never tracks again would leave the view half frozen for
  // good: after a while the frozen view comes back, with its button to retry.
  if (!paused && waitting) {
    resumeSeconds_ += Time::deltaTime();
    if (resumeSeconds_ >= kSessionOnDelaySeconds + kResumeGiveUpSeconds) {
      paused = true;
      waitting = false;
      if (arSession) arSession->SetEnabled(false);
      ShowButton(true);
    }
  }
  // The button answers from the first tracking on.
  if (!onReady && tracking) {
    onReady = true;
    ShowButton(false);
  }
  // The hint square, no larger than the screen's shorter side.
  if (rect_) {
    const float s = std::min({static_cast<float>(Screen::width()), static_cast<float>(Screen::height()),
                              kHintUnits * UI::dpiScale});
    rect_->sizeDelta = {s, s};
  }
}

void Locking::Switch() {
  if (!onReady || waitting) return;
  paused = !paused;
  if (paused) {
    Pause();
  } else {
    Resume();
  }
}

void Locking::Pause() {
  // The button hides until the frozen frame is in.
  if (locking) locking->SetActive(false);
  waitting = true;
  // The north lock must not turn a view that no longer follows the phone.
  if (auto* north = dynamic_cast<Compass*>(compass.get())) north->SetActive(false);
  // The session stops; the interface and the outlines hide from the frame that is captured.
  if (arSession) arSession->SetEnabled(false);
  if (postprocessed) postprocessed->SetEnabled(false);
  if (canvas) canvas->alpha = 0;
  // The view is held where it points; its roll is kept for the hand turns of the frozen view.
  if (arCamera) pausedAngle = arCamera->localEulerAngles();
  arCameraPausedAngle = pausedAngle.z;
  texture.reset();
  StartCoroutine(Capture());
}

Routine Locking::Capture() {
  co_await WaitForEndOfFrame();
  // Read in the frame that hid the interface and the outlines.
  const Texture2D& screen = Renderer::ReadScreen();
  auto capture = std::make_shared<Texture2D>(screen.width(), screen.height());
  // Colour only: the capture keeps no alpha.
  std::transform(screen.pixels().begin(), screen.pixels().end(), capture->pixels().begin(),
                 [](Color32 c) { return Color32{c.r, c.g, c.b, 255}; });
  texture = std::move(capture);
  FinishFreeze();
}

void Locking::FinishFreeze() {
  // The button shows its play sign; the interface and the outlines come back.
  ShowButton(true);
  if (postprocessed) postprocessed->SetEnabled(true);
  if (canvas) canvas->alpha = 1;
  // The captured frame stands behind the outlines in place of the camera image.
  if (postprocessMaterial) {
    postprocessMaterial->SetTexture("_FocusTexture", texture);
    postprocessMaterial->SetFloat("_Focus", 1);
  }
  // The frozen view may still be turned by hand, from where it now points.
  waitting = false;
  if (arCamera) pausedAngle = arCamera->localEulerAngles();
  ShowHint(pauseHint);
}

void Locking::Resume() {
  // The button hides until the session tracks again, or the wait gives up.
  if (locking) locking->SetActive(false);
  waitting = true;
  resumeSeconds_ = 0;
  // The session comes back on after a short delay.
  Ref<Component> session = arSession;
  Timeout::Set(
      [session] {
        if (session) session->SetEnabled(true);
      },
      kSessionOnDelaySeconds);
  ShowHint(playHint);
}

void Locking::ShowButton(bool frozen) {
  if (locking) locking->SetActive(true);
  if (play) play->SetActive(frozen);
  if (pause) pause->SetActive(!frozen);
}

void Locking::ShowHint(const Ref<GameObject>& hint) {
  if (!hint) return;
  GameObject* copy = GameObject::Instantiate(hint.get(), gameObject());
  copy->SetActive(true);
}

}  // namespace orolume
