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
  // 1. A resume ends once the session tracks again.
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
  // 2. The button answers from the first tracking on.
  if (!onReady && tracking) {
    onReady = true;
    ShowButton(false);
  }
  // 3. The hint square.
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
  // 1.
  if (locking) locking->SetActive(false);
  waitting = true;
  // 2.
  if (auto* north = dynamic_cast<Compass*>(compass.get())) north->SetActive(false);
  // 3.
  if (arSession) arSession->SetEnabled(false);
  if (postprocessed) postprocessed->SetEnabled(false);
  if (canvas) canvas->alpha = 0;
  // 4.
  if (arCamera) pausedAngle = arCamera->localEulerAngles();
  arCameraPausedAngle = pausedAngle.z;
  // 5.
  texture.reset();
  // 6.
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
  // 1.
  ShowButton(true);
  // 2.
  if (postprocessed) postprocessed->SetEnabled(true);
  if (canvas) canvas->alpha = 1;
  // 3.
  if (postprocessMaterial) {
    postprocessMaterial->SetTexture("_FocusTexture", texture);
    postprocessMaterial->SetFloat("_Focus", 1);
  }
  // 4.
  waitting = false;
  if (arCamera) pausedAngle = arCamera->localEulerAngles();
  // 5.
  ShowHint(pauseHint);
}

void Locking::Resume() {
  // 1.
  if (locking) locking->SetActive(false);
  waitting = true;
  resumeSeconds_ = 0;
  // 2.
  Ref<Component> session = arSession;
  Timeout::Set(
      [session] {
        if (session) session->SetEnabled(true);
      },
      kSessionOnDelaySeconds);
  // 3.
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
