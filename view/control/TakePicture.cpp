/*
 * Photographs the screen without the interface, then brings the interface back. Capture hides the
 * groups and starts a coroutine that reads the finished frame, turns it upright and hands it to
 * the gallery. Both the save callback and the refused answers lead to TakePictureFinish, which
 * schedules the restoring. The static flag taking covers this whole span and turns further
 * captures away.
 */
#include "view/control/TakePicture.h"

#include <cstdio>
#include <utility>

#include "frame/Timeout.h"
#include "frame/UI.h"
#include "platform/core/time.h"
#include "platform/render/render.h"
#include "platform/services/gallery.h"
#include "platform/ui/rect_transform.h"
#include "view/geo/GPS.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PresentPeak.h"

namespace orolume {

using namespace platform;

bool TakePicture::taking = false;

const char* const TakePicture::kAlbum = "Orolume";
void (*TakePicture::openCameraPermission)(const platform::Ref<CameraPermission>&) = nullptr;

namespace {

constexpr float kIconUnits = 35;
constexpr float kButtonUnits = 36;
constexpr float kPressedScale = 0.95f;
constexpr float kShutterFadeSeconds = 1;
// The first message says that storage permission has not been granted and the photo cannot be
// saved, the second that saving failed.
const char* const kNotAllowed = "尚未允許儲存裝置權限，無法儲存照片";
const char* const kSaveFailed = "照片儲存失敗";

}  // namespace

void TakePicture::Update() {
  if (UI::dpiScale == dpiScale) return;
  dpiScale = UI::dpiScale;
  if (icon) {
    icon->sizeDelta = {kIconUnits * dpiScale, kIconUnits * dpiScale};
    // The offset of 17.5 is half the icon's 35 units, so a change to kIconUnits needs one here
    // too.
    icon->anchoredPosition = {0, -17.5f * dpiScale};
  }
  if (auto* rect = dynamic_cast<RectTransform*>(transform())) rect->sizeDelta.y = kButtonUnits * dpiScale;
}

void TakePicture::OnPointerDown(PointerEventData&) {
  if (icon) icon->SetLocalScale({kPressedScale, kPressedScale, kPressedScale});
}

void TakePicture::OnPointerUp(PointerEventData&) {
  if (icon) icon->SetLocalScale({1, 1, 1});
}

void TakePicture::OnPointerClick(PointerEventData&) { Capture(); }

void TakePicture::SetHidden(bool hidden) {
  for (const auto& group : hideUI) {
    if (group) group->alpha = hidden ? 0 : 1;
  }
}

void TakePicture::PhotoMode(bool on) {
  if (!peak) return;
  peak->SetVisibleOnly();
  if (peak->presentPeak) peak->presentPeak->TakePicture(on);
}

void TakePicture::Capture() {
  if (taking) return;
  taking = true;
  // taking is cleared just before the shutter's fade starts, so an earlier fade may still be
  // running; left alive, it would work against the alpha this capture sets.
  tween.Kill();
  // The shutter shows only once the frame is read back, so that it never
  // lands in the photo itself.
  SetHidden(true);
  PhotoMode(true);
  StartCoroutine(TakeScreenshotAndSave());
}

Routine TakePicture::TakeScreenshotAndSave() {
  // The hidden groups and photo mode take effect in the frame drawn now, so the read-back has to
  // wait until it is complete.
  co_await WaitForEndOfFrame();
  Texture2D screen = Renderer::ReadScreen();
  if (shutter) shutter->alpha = 1;
  // Moved in: the upright hold hands the read-back on without another full-screen copy.
  const Texture2D upright = Upright(std::move(screen), UI::landscape, UI::flip);
  Ref<TakePicture> self(this);
  const int answer = Gallery::SaveImageToGallery(upright, kAlbum, FileName(), [self](bool success, const std::string&) {
    if (!success) UI::Toast(kSaveFailed, true);
    if (self) self->TakePictureFinish();
  });
  switch (answer) {
    case Gallery::kGranted:
      break;  // the callback has finished the capture
    case Gallery::kDenied:
      if (openCameraPermission) openCameraPermission(cameraPermission);
      // A refusal does not reach the callback, so the capture has to be ended here.
      TakePictureFinish();
      break;
    case Gallery::kShouldAsk:
      UI::Toast(kNotAllowed, true);
      TakePictureFinish();
      break;
    default:
      // No other answer calls back: without this the capture would stay taking for good.
      UI::Toast(kSaveFailed, true);
      TakePictureFinish();
      break;
  }
}

void TakePicture::TakePictureFinish() {
  Ref<TakePicture> self(this);
  Timeout::Set(
      [self] {
        // Cleared before self is tested: the flag is shared by all instances, and a button gone by
        // now would otherwise leave it set and block every later capture.
        taking = false;
        if (!self) return;
        TakePicture& t = *self;
        t.tween.Kill();
        if (t.shutter) {
          CanvasGroup* group = t.shutter.get();
          t.tween = Tween::To(&t, [group] { return group->alpha; }, [group](float v) { group->alpha = v; }, 0,
                              kShutterFadeSeconds)
                        .SetEase(Ease::OutQuart);
        }
        t.SetHidden(false);
        t.PhotoMode(false);
      },
      0);
}

Texture2D TakePicture::Upright(Texture2D screen, bool landscape, bool flip) {
  const int w = screen.width();
  const int h = screen.height();
  if (!landscape && !flip) return screen;  // moved out, not copied
  if (!landscape) {
    // Half turn: in a 1080 x 1920 frame, pixel (0, 0) goes to (1079, 1919).
    Texture2D turned(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) turned.SetPixel(w - 1 - x, h - 1 - y, screen.GetPixel(x, y));
    }
    return turned;
  }
  // Width and height swap for a quarter turn. A 1080 x 1920 frame becomes 1920 x 1080, and pixel
  // (0, 0) goes to (1919, 0) without flip and to (0, 1079) with it.
  Texture2D turned(h, w);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!flip) {
        turned.SetPixel(h - 1 - y, x, screen.GetPixel(x, y));  // a quarter turn counter-clockwise
      } else {
        turned.SetPixel(y, w - 1 - x, screen.GetPixel(x, y));  // a quarter turn clockwise
      }
    }
  }
  return turned;
}

// Fields are padded with zeros, so names sort by time. The position suffix is empty until the
// location service has started successfully, and the name is then just the stamp and the
// extension.
std::string TakePicture::FileName() {
  const LocalDateTime t = WallClock::Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d_%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return std::string(stamp) + GPS::GetFileName() + ".jpg";
}

}  // namespace orolume
