#include "startup/DebugButton.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "frame/UI.h"
#include "platform/core/time.h"
#include "platform/render/render.h"
#include "platform/services/application.h"
#include "platform/services/ar.h"
#include "platform/services/input.h"
#include "platform/services/screenshots.h"
#include "view/control/Controller.h"
#include "view/control/TakePicture.h"
#include "view/geo/GPS.h"

namespace orolume {

using namespace platform;

const char* const DebugButton::kFolder = "debug";

namespace {

// More than this many fingers down at once toggle the overlay.
constexpr int kToggleTouches = 2;

}  // namespace

void DebugButton::Start() {
  // A test that fails counts as no folder.
  try {
    // An empty path is ruled out first: joined with the folder name it would become a relative
    // path and test some other place.
    const std::string data = Application::persistentDataPath();
    debugMode = !data.empty() && Application::FolderExists((std::filesystem::path(data) / kFolder).string());
  } catch (const std::exception&) {
    debugMode = false;
  }
  // The overlay's buttons answer only in the developer mode.
  if (debugMode) {
    // The listeners hold a Ref and test it, so a press after the component is gone does nothing.
    Ref<DebugButton> self(this);
    if (takePictureButton) takePictureButton->onClick.AddListener([self] { if (self) self->TakePicture(); });
    if (takePictureButton2) takePictureButton2->onClick.AddListener([self] { if (self) self->TakePicture2(); });
    if (resetButton) resetButton->onClick.AddListener([self] { if (self) self->ResetAR(); });
  }
  // 3.
  Show();
}

void DebugButton::Update() {
  if (!debugMode) return;
  const bool many = Input::touchCount() > kToggleTouches;
  // Only the step up to three or more touches counts. Frames with 1, 3, 3, 2 and 3 touches toggle
  // twice, not three times.
  if (many && !lastDebug) {
    debug = !debug;
    Show();
  }
  lastDebug = many;
}

void DebugButton::Show() {
  for (const Ref<Text>& t : {text, fps, info, adInfo}) {
    if (t) t->gameObject()->SetActive(debug);
  }
  for (const Ref<Button>& b : {takePictureButton, takePictureButton2, resetButton}) {
    if (b) b->gameObject()->SetActive(debug);
  }
  // Not set back on hiding: the indicator stays out of later screenshots too.
  if (debug && controller) controller->alwaysHideSlowMove = true;
}

void DebugButton::TakePicture() {
  // One screenshot at a time; the bare view is without interface and outlines.
  if (waiting) return;
  waiting = true;
  if (canvas) canvas->alpha = 0;
  if (postprocessMaterial) postprocessMaterial->SetFloat("_HideOutLine", 1);
  // 2.
  StartCoroutine(TakeScreenshotAndSave());
}

void DebugButton::TakePicture2() {
  if (waiting) return;
  waiting = true;
  if (debugCanvas) debugCanvas->alpha = 0;
  StartCoroutine(TakeScreenshotAndSave());
}

void DebugButton::ResetAR() {
  // The reference only tells whether a session is there; the reset itself is static.
  if (arSession) ARSession::Reset();
}

Routine DebugButton::TakeScreenshotAndSave() {
  // The read has to wait until the frame is drawn with the alpha and outline changes in effect.
  co_await WaitForEndOfFrame();
  const Texture2D upright = TakePicture::Upright(Renderer::ReadScreen(), UI::landscape, UI::flip);
  // The save answers at once; written or not, what the screenshot hid comes
  // back here, so a failed write never leaves the overlay waiting.
  Screenshots::Save(upright, FileName());
  TakePictureFinish();
}

void DebugButton::TakePictureFinish() {
  // Restores both kinds of screenshot without asking which one ran.
  if (canvas) canvas->alpha = 1;
  if (debugCanvas) debugCanvas->alpha = 1;
  if (postprocessMaterial) postprocessMaterial->SetFloat("_HideOutLine", 0);
  waiting = false;
}

std::string DebugButton::FileName() {
  const LocalDateTime t = WallClock::Now();
  char stamp[32];
  // Zero padding turns 9:05:02 into 090502, so names sort by time as plain text.
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d_%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return std::string(stamp) + GPS::GetFileName() + ".png";
}

}  // namespace orolume
