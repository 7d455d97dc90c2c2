// The custom-location panel's switch in the real main scene, operated by a
// finger's tap at its centre.
#include <gtest/gtest.h>

#include "frame/SettingSwitch.h"
#include "platform/core/object.h"
#include "platform/ui/controls.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/controls.h"
#include "tests/support/MainScene.h"
#include "view/geo/GPS.h"
#include "view/geo/GPSInfo.h"

namespace orolume {
namespace {

using namespace platform;

class CustomLocationTest : public testing::MainSceneTest {
 protected:
  static Vector2 Centre(const GameObject* g) {
    return static_cast<const RectTransform*>(g->transform())->ScreenRect().center();
  }
  static Rect ScreenRect(const Component* c) { return static_cast<const RectTransform*>(c->transform())->ScreenRect(); }
};

TEST_F(CustomLocationTest, ATapOnTheSwitchFlipsItAndTheFieldsFollow) {
  StartView();
  ASSERT_TRUE(GPS::alreadySuccess);
  TapAt(Centre(GameObject::Find("GPSButton")));
  ASSERT_TRUE(GPSInfo::open);
  const GPSInfo* info = FindObjectOfType<GPSInfo>();
  SettingSwitch* settingSwitch = info->settingSwitch.get();
  ASSERT_TRUE(settingSwitch->gameObject()->activeInHierarchy()) << "shown after a successful start";
  ASSERT_FALSE(settingSwitch->on) << "it shows the custom position: off";
  EXPECT_EQ(settingSwitch->rate, 0);
  EXPECT_FALSE(info->latitudeInput->interactable);

  struct Case {
    bool on;
    float rate;
  } cases[] = {{true, 1}, {false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on);
    TapAt(Centre(settingSwitch->gameObject()));
    EXPECT_EQ(settingSwitch->on, c.on);
    // The panel heard of it: the fields are editable exactly while it is on.
    EXPECT_EQ(info->latitudeInput->interactable, c.on);
    EXPECT_EQ(info->longitudeInput->interactable, c.on);
    EXPECT_EQ(info->latitudeInputText->color, c.on ? info->inputEnebledColor : info->inputDisabledColor);
    EXPECT_FLOAT_EQ(settingSwitch->rate, c.rate) << "the knob has arrived";
    // The knob keeps within the track at either end.
    const Rect track = ScreenRect(settingSwitch->border.get()), knob = ScreenRect(settingSwitch->toggle.get());
    EXPECT_GT(knob.x, track.x);
    EXPECT_LT(knob.x + knob.width, track.x + track.width);
    EXPECT_NEAR(knob.center().y, track.center().y, 0.01f);
  }
  EXPECT_FALSE(GPSInfo::custom) << "a toggle alone applies nothing";
}

}  // namespace
}  // namespace orolume
