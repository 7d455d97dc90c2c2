#pragma once
#include "frame/ConfirmButton.h"
#include "frame/Window.h"
#include "platform/core/object.h"

namespace orolume::platform {
class CanvasGroup;
class Text;
}  // namespace orolume::platform

namespace orolume {

class RestartButton;

// The help panel of the tracking banner: it explains the warning that stood
// when it opened. Its confirm button dismisses that warning; its dim mask and
// the back key only close it. Closing it over a tracking warning while the
// AR session still cannot track starts the session over.
class TrackingInfo : public Window {
 public:
  static bool open;

  // Scene references (besides the window's panel, its group, the dim mask and
  // the confirm button's image in buttonBorder).
  platform::Ref<RestartButton> button;
  platform::Ref<RestartButton> maskButton;
  platform::Ref<platform::Text> text;

  // The warning type that the panel explains, taken when it opens.
  int openType = -1;

  void Start() override;

  void Open();
  // Dismisses the warning that the banner shows now.
  static void CloseBar();
  // Dismisses warning `warningType` until its cause clears; a tracking
  // warning while the session is not tracking also resets the session 0.4 s
  // later.
  static void CloseBar(int warningType);
  // True from the confirm button, which dismisses the warning; false from the
  // dim mask and the back key, which only close the panel.
  void Confirm(bool closeBar);
  // With `resetAR`, the AR session is reset once the panel has faded out.
  void Close(bool resetAR);
  void UpdateTween() { ApplyRate(); }
  void Resize() { Layout(); }

  // The help text of a warning type; empty for any other value.
  static const char* HelpText(int warningType);

  bool& OpenFlag() override { return open; }
  int BackIndex() const override { return kBackIndex; }
  void OnBack() override { Confirm(false); }
  float Cap() const override { return kWidthCap; }

  static constexpr int kBackIndex = 6;
  static constexpr float kWidthCap = 987;  // panel units
};

inline bool TrackingInfo::open = false;

// The help panel's buttons: the confirm button (with an alpha group) acts at
// once; the dim mask (without) closes the panel through the confirmed-tap
// gate and gives up its tap when the finger wanders.
class RestartButton : public ConfirmButton {
 public:
  platform::Ref<platform::CanvasGroup> group;
  platform::Ref<TrackingInfo> parent;

  void Start() override;
  void OnPress() override;
  void OnRelease() override;
  void OnClick() override;
};

}  // namespace orolume
