// The road of a custom position end to end, on the real "Map" scene: the
// user reads the notice or waits on the start-up screen, opens the
// custom-location panel, types a position and confirms; the map loads there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/device/Device.h"
#include "platform/services/location.h"
#include "platform/services/settings.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "startup/Loading.h"
#include "tests/support/MainScene.h"
#include "view/geo/GPS.h"
#include "view/geo/GPSInfo.h"
#include "view/geo/Map.h"
#include "view/geo/OutOfRange.h"
#include "view/peaks/Peak.h"

namespace orolume {
namespace {

using platform::GameObject;

// A peak-rich valley inside the region.
constexpr const char* kLatitude = "24.33602";
constexpr const char* kLongitude = "121.24952";

class CustomRoadTest : public testing::MainSceneTest {
 protected:
  // A finger on the object's centre, as it lies on the screen now.
  void Press(const std::string& path) {
    const GameObject* g = GameObject::Find(path);
    ASSERT_NE(g, nullptr) << path;
    const auto* rect = dynamic_cast<const platform::RectTransform*>(g->transform());
    ASSERT_NE(rect, nullptr) << path;
    TapAt(rect->ScreenRect().center());
  }
  // Clears the field the way a user does, then types.
  void TypeInto(const std::string& field, const std::string& text) {
    Press(field);
    for (int i = 0; i < 12; ++i) device.PressBackspace();
    device.Type(text);
    engine.Advance(0.1);
  }
  void TypePosition() {
    TypeInto("LatitudeInput", kLatitude);
    TypeInto("LongitudeInput", kLongitude);
    Press("GPSInfo/Panel/Confirm");
  }
  // The terrain world has moved so that the viewer stands at the typed point.
  void ExpectViewerAtTypedPoint() {
    EXPECT_TRUE(GPSInfo::custom);
    EXPECT_DOUBLE_EQ(GPSInfo::latitude, 24.33602);
    EXPECT_DOUBLE_EQ(GPSInfo::longitude, 121.24952);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("custom"), 1);
    EXPECT_EQ(platform::PlayerPrefs::GetString("latitude"), kLatitude);
    EXPECT_EQ(platform::PlayerPrefs::GetString("longitude"), kLongitude);
    EXPECT_FALSE(Loading::open) << "the start-up screen has closed";
    EXPECT_EQ(Loading::loadMapStep, 2);
    EXPECT_FALSE(peak()->visiblePeak.empty()) << "peaks in sight from the typed point";
  }
  Peak* peak() { return platform::FindObjectOfType<Peak>(); }
};

TEST_F(CustomRoadTest, AStartOutsideTheRegionLeadsThroughTheNoticeToATypedPosition) {
  device.location.SetFix(35, 139, 0, 5, 8);
  StartView();
  engine.Advance(1);  // the start-up screen fades off the notice
  EXPECT_TRUE(OutOfRange::open);
  EXPECT_TRUE(peak()->visiblePeak.empty()) << "the fallback point east of the grid has no terrain";

  Press("OutOfRange/Notice/TextPanel/Button");
  ASSERT_TRUE(GPSInfo::open);
  EXPECT_FALSE(GameObject::Find("GPSInfo/Panel/Switch")) << "opened from the notice, the switch is forced on and hidden";

  TypePosition();
  EXPECT_FALSE(GPSInfo::open);
  EXPECT_FALSE(OutOfRange::open) << "a custom position inside the region closes the notice";
  engine.Advance(4);
  ExpectViewerAtTypedPoint();
}

TEST_F(CustomRoadTest, APositionTypedWhileTheGpsKeepsFailingStartsTheFirstLoadThere) {
  device.location.StartSequence({{platform::LocationServiceStatus::Failed, 0}});
  engine.Boot("Map");
  engine.Advance(2.5);
  ASSERT_TRUE(Loading::open);
  EXPECT_EQ(Loading::loadMapStep, 0);
  Press("Loading/Panel/Button");
  ASSERT_TRUE(GPSInfo::open) << platform::FindObjectOfType<Loading>()->info->text;
  EXPECT_FALSE(GameObject::Find("GPSInfo/Panel/Switch")) << "before a successful start the switch is forced on";

  // A first try off the region keeps the panel and the start-up screen.
  TypeInto("LatitudeInput", "35");
  TypeInto("LongitudeInput", "139");
  Press("GPSInfo/Panel/Confirm");
  EXPECT_TRUE(GPSInfo::open);
  const GameObject* message = GameObject::Find("GPSInfo/Panel/MessageRow/Message");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->GetComponent<platform::Text>()->text, "座標超出使用範圍");
  EXPECT_EQ(Loading::loadMapStep, 0);

  TypePosition();
  EXPECT_FALSE(GPSInfo::open);
  EXPECT_GE(Loading::loadMapStep, 1) << "the confirm started the first map load";
  engine.Advance(4);
  ExpectViewerAtTypedPoint();
  EXPECT_FALSE(GPS::alreadySuccess) << "the GPS never started; the view stands on the typed point";
}

}  // namespace
}  // namespace orolume
