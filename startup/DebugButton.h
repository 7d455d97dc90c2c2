#pragma once
#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/render/material.h"
#include "platform/ui/controls.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace orolume {

class Controller;

// The developer overlay: status texts, two screenshot buttons and an AR
// reset. It is there only when the app's data folder holds a "debug" folder;
// then a touch of three or more fingers shows or hides it.
class DebugButton : public platform::Component {
 public:
  static const char* const kFolder;

  // Scene references. Other parts write the texts; the overlay shows them.
  platform::Ref<platform::Text> text;
  platform::Ref<platform::Text> fps;
  platform::Ref<platform::Text> info;
  platform::Ref<platform::Text> adInfo;
  platform::Ref<platform::Button> takePictureButton;   // without interface and outlines
  platform::Ref<platform::Button> takePictureButton2;  // with the interface, without the overlay
  platform::Ref<platform::Button> resetButton;
  platform::Ref<Controller> controller;
  platform::Ref<platform::CanvasGroup> canvas;       // the app's interface
  platform::Ref<platform::CanvasGroup> debugCanvas;  // the overlay itself
  std::shared_ptr<platform::Material> postprocessMaterial;
  platform::Ref<platform::Component> arSession;

  bool debug = false;
  bool lastDebug = false;  // more than two touches were down in the previous frame
  bool debugMode = false;
  bool waiting = false;    // a screenshot is in progress

  void Start() override;
  void Update() override;

  void TakePicture();   // the view alone: no interface, no outlines
  void TakePicture2();  // the interface without the overlay
  void ResetAR();
  platform::Routine TakeScreenshotAndSave();
  void TakePictureFinish();

  // "yyyyMMdd_HHmmss" of the local time, the position suffix, ".png".
  static std::string FileName();

 private:
  void Show();
};

}  // namespace orolume
