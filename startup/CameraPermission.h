#pragma once
#include "frame/ConfirmButton.h"
#include "frame/Window.h"
#include "platform/core/object.h"

namespace orolume::platform {
class CanvasGroup;
}  // namespace orolume::platform

namespace orolume {

class CameraPermissionButton;

// The panel that a refused gallery save opens: photos cannot be saved without
// the storage permission, and its confirm button leads to the app's details
// page, where the user grants it. The mask and the back key only close it.
// Its wording belongs to the scene. The window's `mask` is the dim mask and
// its `buttonBorder` the confirm button's image.
class CameraPermission : public Window {
 public:
  static bool open;

  // Scene references (besides the window's panel, its group, the dim mask and
  // the confirm button's image).
  platform::Ref<CameraPermissionButton> button;
  platform::Ref<CameraPermissionButton> maskButton;

  void Start() override;

  // Closes the panel, then opens the app-details page; a page that cannot be
  // opened is told in the error toast.
  void Confirm();
  void Resize() { Window::Layout(); }
  void UpdateTween() { ApplyRate(); }

  bool& OpenFlag() override { return open; }
  int BackIndex() const override { return kBackIndex; }
  float Cap() const override { return kMaxWidthUnits; }

  static constexpr int kBackIndex = 4;
  static constexpr float kMaxWidthUnits = 984;
};

inline bool CameraPermission::open = false;

// The panel's confirm button (with an alpha group on its object), which acts
// at once, and its dim mask (without), which closes the panel through the
// confirmed-tap gate and gives up its tap when the finger wanders.
class CameraPermissionButton : public ConfirmButton {
 public:
  platform::Ref<platform::CanvasGroup> group;
  platform::Ref<CameraPermission> parent;

  void Start() override;
  void OnPress() override;
  void OnRelease() override;
  void OnClick() override;
};

}  // namespace orolume
