// The scene objects of the storage-permission panel: the dim mask, the
// dialog with its explanation and the button to the app's details page.
#include "scenes/CameraPermissionTree.h"

#include "frame/UI.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/Builder.h"
#include "scenes/Dialog.h"
#include "startup/CameraPermission.h"

namespace orolume::scenes {

using namespace platform;

namespace {

// Panel units (UI::kPanelUnit density units each); the panel's code sets its width.
constexpr float kPanelWidth = CameraPermission::kMaxWidthUnits;
constexpr int kPanelPadding = 60;
constexpr float kPanelSpacing = 40;
constexpr int kTitleFont = 64;
constexpr int kBodyFont = 48;
constexpr float kBodyLineSpacing = 1.2f;
constexpr float kConfirmHeight = 140;

const Color kPanelColor{1, 1, 1, 1};
const Color kInk{0.2f, 0.2f, 0.2f, 1};

// Texts break only at line ends, so the explanation carries its own, each
// line within the panel's width less its padding.
const char* const kTitle = "無法儲存照片";
const char* const kExplanation =
    "沒有儲存裝置權限，照片無法儲存。\n"
    "請前往「應用程式資訊」頁面，\n"
    "在「權限」中允許存取相片。";
const char* const kCaption = "前往設定";

}  // namespace

CameraPermission* BuildCameraPermissionTree(GameObject* canvas) {
  // Active when the scene loads, so that the panel takes its references and
  // closes itself when it starts.
  GameObject* root = Panel("CameraPermission", canvas);
  CameraPermission* permission = root->AddComponent<CameraPermission>();

  GameObject* panel = BuildDialog(*permission, root, {kPanelWidth, kPanelPadding, kPanelSpacing, kPanelColor}, permission->maskButton);

  AddText(GameObject::CreateUI("Title", panel), kTitle, kTitleFont, kInk);
  AddText(GameObject::CreateUI("Info", panel), kExplanation, kBodyFont, kInk)->lineSpacing = kBodyLineSpacing;

  GameObject* confirm = GameObject::CreateUI("Confirm", panel);
  confirm->AddComponent<LayoutElement>()->preferredHeight = kConfirmHeight;
  Image* confirmImage = confirm->AddComponent<Image>();
  confirmImage->plainFill = true;
  confirmImage->color = UI::themeColor;
  // Hit only once the panel stands open.
  confirmImage->raycastTarget = false;
  permission->buttonBorder = confirmImage;
  // The button finds its group on its own object.
  confirm->AddComponent<CanvasGroup>();
  permission->button = confirm->AddComponent<CameraPermissionButton>();
  AddText(Panel("Text", confirm), kCaption, kBodyFont, Color::white());
  return permission;
}

}  // namespace orolume::scenes
