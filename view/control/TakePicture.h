#pragma once
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/tween.h"
#include "platform/render/texture.h"
#include "platform/ui/ui.h"

namespace orolume {

class CameraPermission;
class Peak;

// The photo button and the capture behind it: it hides the interface groups
// it is given, puts the labels and the bar into photo mode, reads the frame
// back at its end, turns it upright and saves it into the gallery album.
class TakePicture : public platform::Component,
                    public platform::IPointerDownHandler,
                    public platform::IPointerUpHandler,
                    public platform::IPointerClickHandler {
 public:
  static bool taking;
  static const char* const kAlbum;

  // Scene references.
  platform::Ref<platform::RectTransform> icon;
  std::vector<platform::Ref<platform::CanvasGroup>> hideUI;
  platform::Ref<Peak> peak;
  platform::Ref<platform::CanvasGroup> shutter;
  platform::Ref<CameraPermission> cameraPermission;  // opened by a refused save

  // Opens `cameraPermission`. The panel lives in the start-up layer above,
  // which sets this as the program starts.
  static void (*openCameraPermission)(const platform::Ref<CameraPermission>& panel);

  platform::Tween tween;
  float dpiScale = 0;

  void Update() override;
  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;

  // Starts a capture, unless one is running.
  void Capture();
  platform::Routine TakeScreenshotAndSave();
  void TakePictureFinish();

  // The frame turned upright for the way the phone is held. Taken by value:
  // a frame moved in for the upright hold comes back without a copy.
  static platform::Texture2D Upright(platform::Texture2D screen, bool landscape, bool flip);
  // "yyyyMMdd_HHmmss" of the local time, the position suffix, ".jpg".
  static std::string FileName();

 private:
  void SetHidden(bool hidden);
  void PhotoMode(bool on);
};

}  // namespace orolume
