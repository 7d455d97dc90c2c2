// The storage-permission panel on the real main scene: a photo whose save the
// gallery refuses opens it; its confirm button leads to the app's details
// page, its mask and the back key only close it.
#include "startup/CameraPermission.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame/Toast.h"
#include "frame/UI.h"
#include "platform/core/object.h"
#include "platform/render/render.h"
#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/text.h"
#include "tests/support/MainScene.h"
#include "view/control/TakePicture.h"

namespace orolume {
namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60;
constexpr double kOpenSeconds = 0.3;
constexpr double kCloseSeconds = 0.4;

class CameraPermissionTest : public testing::MainSceneTest {
 protected:
  // Reached through the photo button, which holds it also while it is closed.
  CameraPermission* panel() {
    const auto* photo = FindObjectOfType<TakePicture>();
    return photo ? photo->cameraPermission.get() : nullptr;
  }

  static Vector2 CentreOf(const std::string& path) {
    const GameObject* g = GameObject::Find(path);
    EXPECT_NE(g, nullptr) << path;
    return g ? static_cast<const RectTransform*>(g->transform())->ScreenRect().center() : Vector2{};
  }

  // A tap on the photo button while the gallery refuses the save; runs until
  // the panel opens and returns the time it opened.
  double OpenByDeniedPhoto() {
    device.gallery.permission = 0;
    device.Tap(Now(), 0, CentreOf("Photo"));
    for (int i = 0; i < 30 && !CameraPermission::open; ++i) engine.Frame();
    EXPECT_TRUE(CameraPermission::open) << "a refused save opens the panel";
    return Now();
  }

  // The normal toast's text while it shows, else empty.
  static std::string ToastShown() {
    const Toast* toast = UI::toast.get();
    if (!toast || !toast->gameObject()->activeSelf() || !toast->text) return "";
    return toast->text->text;
  }
};

TEST_F(CameraPermissionTest, ADeniedSaveOpensThePanelAndASecondOneChangesNothing) {
  StartView();
  ASSERT_NE(panel(), nullptr);
  EXPECT_FALSE(panel()->gameObject()->activeSelf()) << "the panel starts closed";

  const double opened = OpenByDeniedPhoto();
  engine.Frame();
  EXPECT_TRUE(device.gallery.saved.empty());
  EXPECT_FALSE(TakePicture::taking) << "the capture has finished";
  EXPECT_TRUE(panel()->mask->raycastTarget);
  EXPECT_FALSE(panel()->buttonBorder->raycastTarget) << "the confirm button waits for the panel to stand open";

  // A second refused save while the panel opens: the opening runs on as it was.
  const double closeStamp = UI::windowCloseTime;
  engine.Advance(0.1);
  auto* photo = FindObjectOfType<TakePicture>();
  ASSERT_NE(photo, nullptr);
  device.At(Now(), [photo](device::Device&) { photo->Capture(); });
  engine.Frames(3);
  EXPECT_TRUE(CameraPermission::open);
  EXPECT_EQ(UI::windowCloseTime, closeStamp);
  engine.Advance(opened + kOpenSeconds + 2 * kFrame - Now());
  EXPECT_EQ(panel()->rate, 1.0f) << "not restarted by the second save";
  EXPECT_TRUE(panel()->buttonBorder->raycastTarget);
}

// The confirm button, first tapped while the panel still opens, then once it
// stands open; the page opens, or the error toast says it could not.
struct ConfirmCase {
  const char* name;
  std::vector<std::string> failing;  // bridge methods that fail
  bool pageOpens;
};
// Printed by name, so that the listed test names are the same in every build.
void PrintTo(const ConfirmCase& c, std::ostream* os) { *os << c.name; }

class CameraPermissionConfirmTest : public CameraPermissionTest,
                                    public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(CameraPermissionConfirmTest, ClosesAndOpensTheAppDetailsPage) {
  const ConfirmCase& c = GetParam();
  StartView();
  device.failingBridgeMethods = c.failing;
  const double opened = OpenByDeniedPhoto();
  engine.Advance(0.1);
  ASSERT_LT(Now() + 2 * kFrame, opened + kOpenSeconds) << "still opening";
  device.Tap(Now(), 0, CentreOf("CameraPermission/Panel/Confirm"), kFrame);
  engine.Frames(3);
  EXPECT_TRUE(CameraPermission::open) << "the confirm button takes no tap while the panel opens";
  EXPECT_TRUE(device.android.startedActivities.empty());

  engine.Advance(kOpenSeconds);
  const double before = UI::windowCloseTime;
  TapAt(CentreOf("CameraPermission/Panel/Confirm"));
  EXPECT_FALSE(CameraPermission::open);
  EXPECT_GT(UI::windowCloseTime, before) << "the close is stamped for the back key";
  EXPECT_EQ(device.android.liveReferences, 0) << "every bridge reference is released";
  if (c.pageOpens) {
    ASSERT_EQ(device.android.startedActivities.size(), 1u);
    const device::StartedActivity& page = device.android.startedActivities[0];
    EXPECT_EQ(page.action, "android.settings.APPLICATION_DETAILS_SETTINGS");
    EXPECT_EQ(page.data, "package:" + device.android.packageName);
    EXPECT_EQ(page.categories, std::vector<std::string>{"android.intent.category.DEFAULT"});
    EXPECT_EQ(page.flags, 268435456);
    EXPECT_EQ(ToastShown(), "");
  } else {
    EXPECT_TRUE(device.android.startedActivities.empty());
    EXPECT_EQ(ToastShown(), "無法開啟「應用程式資訊」頁面");
    EXPECT_TRUE(UI::toast->image->color == UI::toast->errorColor) << "in the error colour";
  }
  // The app is paused while the page covers it, and closes the panel once back.
  if (c.pageOpens) device.ReturnToApp();
  engine.Advance(kCloseSeconds);
  EXPECT_FALSE(panel()->gameObject()->activeSelf()) << "closed once the tween has run";
  EXPECT_EQ(panel()->rate, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Pages, CameraPermissionConfirmTest,
                         ::testing::Values(ConfirmCase{"Opens", {}, true},
                                           ConfirmCase{"CannotOpen", {"startActivity"}, false}),
                         [](const ::testing::TestParamInfo<ConfirmCase>& info) { return info.param.name; });

// The ways that only close the panel.
struct CloseCase {
  const char* name;
  enum class How { Tap, Drag, Back } how;
  float dragUnits;  // along the screen, for a drag
  bool closes;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CameraPermissionCloseTest : public CameraPermissionTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CameraPermissionCloseTest, TheMaskAndTheBackKey) {
  const CloseCase& c = GetParam();
  StartView();
  OpenByDeniedPhoto();
  engine.Advance(kOpenSeconds + 0.1);
  // Under the panel, on the mask: the photo button's place.
  const Vector2 onMask = CentreOf("Photo");
  ASSERT_EQ(ui::Raycast(onMask), panel()->mask->gameObject());
  switch (c.how) {
    case CloseCase::How::Tap:
      TapAt(onMask);
      break;
    case CloseCase::How::Drag:
      device.Drag(Now(), 0, onMask, onMask + Vector2{c.dragUnits * UI::dpiScale, 0}, 0.2, 12);
      engine.Advance(0.2 + kTapSeconds);
      break;
    case CloseCase::How::Back:
      device.PressBack();
      engine.Advance(0.1);
      break;
  }
  EXPECT_EQ(CameraPermission::open, !c.closes);
  EXPECT_TRUE(device.android.startedActivities.empty()) << "only the confirm button leads to the page";
  EXPECT_TRUE(device.gallery.saved.empty()) << "the tap did not reach the photo button";
  const GameObject* centreToast = UI::centerToast ? UI::centerToast->gameObject() : nullptr;
  EXPECT_FALSE(centreToast && centreToast->activeSelf()) << "the back key was the panel's, not the main view's";
  engine.Advance(kCloseSeconds);
  EXPECT_EQ(panel()->gameObject()->activeSelf(), !c.closes);
}

INSTANTIATE_TEST_SUITE_P(Ways, CameraPermissionCloseTest,
                         ::testing::Values(CloseCase{"MaskTap", CloseCase::How::Tap, 0, true},
                                           CloseCase{"ShortDragOnTheMask", CloseCase::How::Drag, 8, true},
                                           CloseCase{"LongDragOnTheMask", CloseCase::How::Drag, 11, false},
                                           CloseCase{"BackKey", CloseCase::How::Back, 0, true}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// The dialog's width on screens of several sizes and holds, laid out again as
// the screen changes while the panel is open.
TEST_F(CameraPermissionTest, TheLayoutFollowsTheScreen) {
  StartView();
  OpenByDeniedPhoto();
  engine.Advance(kOpenSeconds + 0.1);
  struct Case {
    int width, height;
    float dpi;  // 96 per density unit
    float roll;
    float panelUnits;
  } cases[] = {
      {1080, 2340, 288, 0, 984},                               // avail 1,050 px, 2,500 units: the cap
      {1080, 2340, 768, 0, (1080 - 80) / (0.14f * 8)},         // avail 1,000 px below the cap
      {2340, 1080, 768, 90, (1080 - 80) / (0.14f * 8)},        // held sideways: the screen's height
      {1080, 2340, 440, 0, 984},
  };
  for (const Case& c : cases) {
    device.screen = {c.width, c.height, c.dpi, Rect{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}};
    device.SetPose({0, 0, c.roll});
    engine.Advance(0.5);
    const float scale = 0.14f * c.dpi / 96;
    const auto* root = static_cast<const RectTransform*>(panel()->transform());
    EXPECT_NEAR(root->localScale().x, scale, 1e-5f) << c.dpi;
    EXPECT_NEAR(panel()->panel->sizeDelta.x, c.panelUnits, 1e-2f) << c.dpi << " " << c.roll;
    EXPECT_EQ(UI::landscape, c.roll != 0);
    EXPECT_NEAR(panel()->panel->localEulerAngles().z, std::fmod(UI::rotation + 360.0f, 360.0f), 1e-3f);
    EXPECT_NEAR(panel()->mask->transform()->localScale().x, 1 / scale, 1e-4f);
    // The mask covers the whole screen at any scale.
    const Rect covered = panel()->mask->rectTransform()->ScreenRect();
    EXPECT_NEAR(covered.width, static_cast<float>(c.width), 0.5f) << c.dpi;
    EXPECT_NEAR(covered.height, static_cast<float>(c.height), 0.5f) << c.dpi;
  }
}

// The open panel as drawn: the view dims behind it; the dialog, its texts
// and the confirm button show.
TEST_F(CameraPermissionTest, TheOpenPanelIsDrawnOverTheDimmedView) {
  StartView();
  const Vector2 outside{kWidth / 2.0f, kHeight * 0.9f};
  const auto pixel = [](const Texture2D& t, Vector2 p) {
    return t.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  // Headless frames draw only when asked.
  const auto drawn = [this]() -> const Texture2D& {
    Renderer::RequestFrame();
    engine.Frame();
    return Renderer::ReadScreen();
  };
  const Color32 before = pixel(drawn(), outside);
  OpenByDeniedPhoto();
  // Past the photo's shutter too, which fades over a second.
  engine.Advance(1.2);
  const Texture2D& shot = drawn();
  const Color32 dimmed = pixel(shot, outside);
  const float kept = 1 - 75.0f / 255;
  for (int channel = 0; channel < 3; ++channel) {
    const float was = (&before.r)[channel];
    EXPECT_NEAR((&dimmed.r)[channel], was * kept, 3) << "channel " << channel;
  }

  // Inside a text's rectangle: some pixels of the ink, the rest of the ground.
  const auto inks = [&](const std::string& path, Color32 ground) {
    const Rect r = static_cast<const RectTransform*>(GameObject::Find(path)->transform())->ScreenRect();
    int ink = 0, plain = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        const Color32 p = shot.GetPixel(x, y);
        (std::abs(p.r - ground.r) + std::abs(p.g - ground.g) + std::abs(p.b - ground.b) < 12 ? plain : ink)++;
      }
    }
    EXPECT_GT(ink, 0) << path << " shows its text";
    EXPECT_GT(plain, ink) << path << " on its ground";
  };
  const Color32 white{255, 255, 255, 255};
  const Color32 theme{126, 188, 50, 255};
  inks("CameraPermission/Panel/Title", white);
  inks("CameraPermission/Panel/Info", white);
  inks("CameraPermission/Panel/Confirm", theme);
  // The explanation's lines fit the dialog.
  const auto* info = GameObject::Find("CameraPermission/Panel/Info")->GetComponent<Text>();
  EXPECT_LE(info->preferredWidth(), panel()->panel->rect().width - 120);
}

}  // namespace
}  // namespace orolume
