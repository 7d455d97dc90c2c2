// From the first scene to the labelled view, on the real "Map" and a
// scripted phone. These runs are long, so there are only two.
#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/services/permission.h"
#include "platform/services/settings.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/PermissionScene.h"
#include "startup/CheckPermission.h"
#include "startup/Loading.h"
#include "tests/support/MainScene.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PeakPoint.h"

namespace orolume {
namespace {

using namespace platform;

class FirstSceneTest : public testing::MainSceneTest {
 protected:
  // The settings live in the data folder, as on the phone.
  FirstSceneTest() { device.app.dataFolder = folder + "/data"; }

  // The store opens at boot, and the screen reads it when it starts.
  void Launch(int stored) {
    engine.Boot(scenes::kFirstScene);
    PlayerPrefs::SetInt(CheckPermission::kPermissionKey, stored);
    screen = FindObjectOfType<CheckPermission>();
    ASSERT_TRUE(screen);
  }

  // Labels whose plates lie on the screen.
  int LabelsOnScreen() const {
    int count = 0;
    for (const PeakPoint* label : FindObjectsOfType<PeakPoint>()) {
      if (!label->label) continue;
      const Vector2 centre = label->label->rectTransform()->ScreenRect().center();
      if (centre.x >= 0 && centre.x < kWidth && centre.y >= 0 && centre.y < kHeight) ++count;
    }
    return count;
  }

  Ref<CheckPermission> screen;
};

TEST_F(FirstSceneTest, AReturningUserWithBothPermissionsGoesStraightToTheLabelledView) {
  Launch(1);
  bool shown = false;
  for (int frame = 0; frame < 10 && screen; ++frame) {
    engine.Frame();
    if (screen && screen->group->alpha > 0) shown = true;
  }
  EXPECT_FALSE(shown) << "the screen never showed";
  ASSERT_EQ(SceneManager::GetActiveScene()->name(), "Map");
  EXPECT_TRUE(device.permissions.dialogs.empty());

  engine.Advance(3);
  ASSERT_FALSE(Loading::open) << "the start-up screen has closed";
  const Peak* peak = FindObjectOfType<Peak>();
  ASSERT_TRUE(peak);
  EXPECT_FALSE(peak->visiblePeak.empty()) << "peaks in sight";
  EXPECT_GT(LabelsOnScreen(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(CheckPermission::kPermissionKey), 1);
}

TEST_F(FirstSceneTest, ARefusedCameraStopsAtItsMessageAndNeverLoadsTheMainScene) {
  device.permissions.Set(Permission::kCamera, device::PermissionAnswer::Denied);
  Launch(0);
  engine.Frame();
  device.Tap(Now(), 0, screen->buttonBorder->rectTransform()->ScreenRect().center());
  engine.Advance(5);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->message->text, "無法取得相機權限，請前往「應用程式資訊」頁面，並提供相機權限");
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), scenes::kFirstScene);
  EXPECT_EQ(SceneManager::GetSceneByName("Map"), nullptr);
  EXPECT_EQ(FindObjectOfType<Loading>(), nullptr);
  EXPECT_EQ(PlayerPrefs::GetInt(CheckPermission::kPermissionKey), 0);
}

}  // namespace
}  // namespace orolume
