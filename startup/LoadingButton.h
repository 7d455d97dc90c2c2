/*
 * Loading picks the role through Set, which also changes the label; a click then acts on the
 * stored role: install the AR service, quit the app or open the position panel.
 */
#pragma once
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/ui.h"

namespace orolume::platform {
class Text;
}

namespace orolume {

class GPSInfo;

// The start-up screen's one button; its role changes with what the screen
// is waiting for.
class LoadingButton : public platform::Component,
                      public platform::IPointerDownHandler,
                      public platform::IPointerUpHandler,
                      public platform::IPointerClickHandler {
 public:
  static constexpr int kInstall = 0;
  static constexpr int kCloseApp = 1;
  static constexpr int kCustomGPS = 2;

  int type = kInstall;

  // Scene references.
  platform::Ref<GPSInfo> gpsInfo;
  platform::Ref<platform::Image> buttonBorder;
  platform::Ref<platform::Text> buttonText;

  // Loading calls this every frame while the AR session is not yet up, so repeating a role must
  // have no further effect.
  void Set(int type_);

  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;

 private:
  void ScaleTo(float scale);
  platform::Routine Install();
};

}  // namespace orolume
