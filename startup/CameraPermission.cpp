#include "startup/CameraPermission.h"

#include "frame/UI.h"
#include "platform/ui/ui.h"
#include "startup/AppDetails.h"
#include "view/control/TakePicture.h"

namespace orolume {

using namespace platform;

namespace {

const char* const kCannotOpen = "無法開啟「應用程式資訊」頁面";
constexpr float kPressedAlpha = 0.75f;

// The photo button, in the view layer below, opens this panel when a save is
// refused.
[[maybe_unused]] const bool kPhotoOpensThePanel =
    (TakePicture::openCameraPermission = [](const Ref<CameraPermission>& panel) {
       if (panel) panel->Open();
     },
     true);

}  // namespace

// ---- start ----------------------------------------------------------------------

void CameraPermission::Start() {
  if (button) button->parent = this;
  if (maskButton) maskButton->parent = this;
  Window::Start();
}

// ---- operations -----------------------------------------------------------------

void CameraPermission::Confirm() {
  // Closed first: when the user comes back from the page, the panel has gone.
  Close();
  if (!OpenAppDetails()) UI::Toast(kCannotOpen, true);
}

// ---- buttons --------------------------------------------------------------------

void CameraPermissionButton::Start() {
  group = gameObject()->GetComponent<CanvasGroup>();
  // The mask gives up its tap when the finger wanders.
  if (!group) canDrag = false;
}

void CameraPermissionButton::OnPress() {
  if (group) group->alpha = kPressedAlpha;
}

void CameraPermissionButton::OnRelease() {
  if (group) group->alpha = 1;
}

void CameraPermissionButton::OnClick() {
  if (!parent) return;
  if (group) {
    parent->Confirm();
    return;
  }
  Ref<CameraPermission> target = parent;
  UI::IsClick([target] {
    if (target) target->Close();
  });
}

}  // namespace orolume
