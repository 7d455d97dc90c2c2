/*
 * Runs the GPS component against a scripted device and an engine whose frames the tests step by
 * hand, so that seconds of waiting cost no real time. Two tests check pure static functions first;
 * the rest share a fixture that wires GPS to a Map, the info strip and the out-of-range notice. A
 * typical test scripts the location service, starts it through the callback, polls once with
 * UpdateLocation and then reads the map, the strip's text and the static GPS state. Flags and
 * offsets set by hand on static members are put back at the end of the test.
 */
#include "view/geo/GPS.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/services/location.h"
#include "platform/services/sensors.h"
#include "platform/ui/text.h"
#include "scenes/InfoPanelTree.h"
#include "view/control/HeightBar.h"
#include "view/control/InfoPanel.h"
#include "view/control/Locking.h"
#include "view/geo/GPSInfo.h"
#include "view/geo/Map.h"
#include "view/geo/OutOfRange.h"

namespace orolume {
namespace {

using namespace platform;
using ::testing::ElementsAre;
using Status = LocationServiceStatus;

// The bounds are floats compared as doubles, so a row can fall between a decimal and its float:
// 119.5999984 is just below 119.6f, which widens to about 119.59999847. The ratio in the row
// comments is (lat - 24.6) / (lon - 119.6); for 25.5, 120.0 that is 0.9 / 0.4 = 2.25. The NaN rows
// matter because ordinary comparisons with NaN are false, so a check made only of "below or above
// a bound" would let NaN in.
TEST(GPSRegion, CoveredRegionWithWidenedBounds) {
  struct Case {
    double lat, lon;
    bool out;
  } cases[] = {
      {21.2, 121, true},  // below the widened 21.200000762939453
      {21.2000008, 121, false},
      {26, 121, true},
      {22, 122.5, true},
      {22, 122.4999, false},
      {22, 119.5999984, true},
      {25.5, 120.0, true},  // ratio 2.25, past the cut
      {24.7, 120.0, false},  // ratio 0.25
      {24.6, 119.7, false},  // 24.6 does not exceed the widened 24.600000381469727
      {24.6, 120.6, false},
      {24.5, 123.3, true},   // the fallback point
      {23.47009, 120.95732, false},
      {NAN, 121, true},
      {23, NAN, true},
  };
  for (const Case& c : cases) EXPECT_EQ(GPS::IsOutOfRange(c.lat, c.lon), c.out) << c.lat << ", " << c.lon;
}

// The sign moves into the letter, and zero takes the positive one. Numbers carry up to seven
// significant digits without trailing zeros, so 120.95732f becomes 120.9573 while -121 has no
// decimal point.
TEST(GPSText, AddUnit) {
  EXPECT_EQ(GPS::AddUnit(23.5f, true), "23.5°N");
  EXPECT_EQ(GPS::AddUnit(-23.5f, true), "23.5°S");
  EXPECT_EQ(GPS::AddUnit(-121, false), "121°W");
  EXPECT_EQ(GPS::AddUnit(120.95732f, false), "120.9573°E");
  EXPECT_EQ(GPS::AddUnit(0, false), "0°E");
}

class GPSTest : public ::testing::Test {
 protected:
  // The default member initialisers run before this body, so the engine already exists when the
  // first object is created. No frame runs here, which means that the references are in place
  // before the first one.
  GPSTest() {
    GameObject* world = GameObject::Create("Map");
    map = world->AddComponent<Map>();
    GameObject* object = GameObject::Create("GPS");
    gps = object->AddComponent<GPS>();
    gps->map = map;
    gps->infoPanel = scenes::BuildInfoPanelTree(GameObject::CreateUI("Footer"));
    gps->outOfRange = GameObject::Create("OutOfRange")->AddComponent<OutOfRange>();
    gps->outOfRange->gps = GameObject::CreateUI("Position")->AddComponent<Text>();
    // 23.5 and 121 are exact in a float, so tests can compare them with EXPECT_EQ. The 1200 is the
    // altitude and the 5 is what GPS::Accuracy reports later.
    device.location.SetFix(23.5f, 121.0f, 1200, 5, 8);
  }

  // Keeps a count rather than a flag, so a callback that came twice or not at all can be told from
  // a single one.
  struct Result {
    int calls = 0;
    bool success = false;
    std::string message;
  };

  // Starts the service and steps time until the callback came or `seconds` ran out.
  Result Start(double seconds = 30) {
    // The callback writes into this local by reference, so it has to come before Start returns.
    // The default of 30 s outlasts the time-out of about 20 s.
    Result r;
    gps->StartGPS([&r](bool ok, std::string message) {
      ++r.calls;
      r.success = ok;
      r.message = std::move(message);
    });
    // The count is checked before each frame, so a callback made inside StartGPS itself ends the
    // wait without running one.
    for (double t = 0; t < seconds && r.calls == 0; t += device.frameSeconds) engine.Frame();
    return r;
  }

  // The strip fades its moving icon in while the viewer moves: from one frame
  // to the next (the first one starts the strip), the icon grows or stays at
  // full size.
  bool ShowsMoving() {
    // Each call uses up two frames, so the clock also moves on a little between a caller's Advance
    // steps.
    engine.Frame();
    const float before = gps->infoPanel->siteIcon->transform()->localScale().x;
    engine.Frame();
    const float after = gps->infoPanel->siteIcon->transform()->localScale().x;
    return after > before || after == 1;
  }

  // The order counts: the engine is built from the device and, being declared after it, is
  // destroyed first.
  device::Device device;
  Engine engine{device};
  Map* map = nullptr;
  GPS* gps = nullptr;
};

TEST_F(GPSTest, StartOutcomes) {
  struct Case {
    const char* name;
    // Each step is a status and the seconds it lasts. A last step of 0 s stays in force, which the
    // row that initialises for ever depends on.
    std::vector<device::LocationStep> sequence;
    bool enabled;
    bool success;
    const char* message;
  } cases[] = {
      {"running after 3 s", {{Status::Initializing, 3}, {Status::Running, 0}}, true, true, ""},
      {"failed", {{Status::Initializing, 2}, {Status::Failed, 0}}, true, false, "無法取得 GPS 座標"},
      {"initialising for ever", {{Status::Initializing, 0}}, true, false, "作業逾時，無法取得 GPS 座標"},
      // A stopped service gives no fixes: not a successful start.
      {"stopped", {{Status::Initializing, 1}, {Status::Stopped, 0}}, true, false, "無法取得 GPS 座標"},
      {"switched off", {{Status::Running, 0}}, false, false, "disabled"},
  };
  for (const Case& c : cases) {
    device.location.enabledByUser = c.enabled;
    device.location.StartSequence(c.sequence);
    const Result r = Start();
    EXPECT_EQ(r.calls, 1) << c.name;
    EXPECT_EQ(r.success, c.success) << c.name;
    EXPECT_EQ(r.message, c.message) << c.name;
    // The flag is static and must follow the latest start: the "failed" row comes right after a
    // successful one and still expects false.
    EXPECT_EQ(GPS::alreadySuccess, c.success) << c.name;
    LocationService::Stop();
  }
}

// The refusal has to come before any side effect: the callback still gets its message, but the
// compass stays off and the service is never asked to start.
TEST_F(GPSTest, ASwitchedOffStartStartsNeitherTheCompassNorTheService) {
  device.location.enabledByUser = false;
  const Result r = Start();
  EXPECT_EQ(r.message, "disabled");
  EXPECT_FALSE(device.compass.enabled);
  EXPECT_EQ(device.location.startCount, 0);
}

TEST_F(GPSTest, TheTimeOutComesAfterTwentyWaits) {
  device.location.StartSequence({{Status::Initializing, 0}});
  Result r;
  gps->StartGPS([&r](bool ok, std::string message) {
    ++r.calls;
    r.success = ok;
    r.message = message;
  });
  // The twenty waits take about a second each, so the callback must fall between 19.9 s and 20.1
  // s.
  engine.Advance(19.9);
  EXPECT_EQ(r.calls, 0);
  engine.Advance(0.2);
  EXPECT_EQ(r.calls, 1);
  // The compass was switched on by the start and stays on although the start failed.
  EXPECT_TRUE(Compass::enabled());
  EXPECT_EQ(device.location.desiredAccuracy, 1.0f);
  EXPECT_EQ(device.location.updateDistance, 1.0f);
}

TEST_F(GPSTest, TwoStartsInARowEachCallBackOnce) {
  device.location.StartSequence({{Status::Initializing, 2}, {Status::Running, 0}});
  int first = 0, second = 0;
  gps->StartGPS([&](bool, std::string) { ++first; });
  gps->StartGPS([&](bool, std::string) { ++second; });
  engine.Advance(5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// The two coordinates have a fallback, but altitude, accuracy and file name come back as zero or
// empty. The notice joins latitude and longitude with a line break, so without a position only the
// break is left.
TEST_F(GPSTest, BeforeASuccessfulStartThePositionIsTheFallbackPoint) {
  EXPECT_EQ(GPS::Latitude(), 24.5f);
  EXPECT_EQ(GPS::Longitude(), 123.3f);
  EXPECT_EQ(GPS::Altitude(), 0.0f);
  EXPECT_EQ(GPS::Accuracy(), 0.0f);
  EXPECT_EQ(GPS::GetFileName(), "");
  gps->UpdateInfo(false);
  EXPECT_EQ(gps->infoPanel->info->text, "未知的座標");
  EXPECT_EQ(gps->outOfRange->gps->text, "\n");
}

TEST_F(GPSTest, AccuracyWaitsSevenSecondsAfterAStartAndAfterRegainedFocus) {
  device.location.StartSequence({{Status::Running, 0}});
  ASSERT_TRUE(Start().success);
  EXPECT_EQ(GPS::Accuracy(), 0.0f);
  engine.Advance(7.1);
  EXPECT_EQ(GPS::Accuracy(), 5.0f);
  // The loss is scheduled for the present moment and lasts 2 s. Advancing 2.5 s therefore lands
  // 0.5 s after focus returned, and 7 s more lands at 7.5 s, past the wait.
  device.LoseFocusFor(engine.nanos() / 1e9, 2);
  engine.Advance(2.5);
  EXPECT_EQ(GPS::Accuracy(), 0.0f) << "focus came back less than 7 s ago";
  engine.Advance(7);
  EXPECT_EQ(GPS::Accuracy(), 5.0f);
}

TEST_F(GPSTest, PollMovesTheWorldAndRearms) {
  device.location.StartSequence({{Status::Running, 0}});
  ASSERT_TRUE(Start().success);
  // The only poll made by hand in this test. Everything seen after the later Advance calls comes
  // from the poll re-arming itself.
  gps->UpdateLocation();
  EXPECT_TRUE(ShowsMoving()) << "the first poll always moves";
  EXPECT_EQ(GPS::lastLat, 23.5f);
  EXPECT_EQ(map->lastLatitude, static_cast<double>(23.5f));
  EXPECT_EQ(gps->infoPanel->info->text, "23.5°N  121°E");

  engine.Advance(1.05);
  EXPECT_FALSE(ShowsMoving()) << "an unchanged fix does not move, but the poll ran";

  device.location.SetFix(23.5f, 121.0f, 1500, 5, 8);
  engine.Advance(1);
  EXPECT_FALSE(ShowsMoving()) << "a new altitude alone counts as not moving";
  EXPECT_EQ(map->lastAltitude, 1500.0f) << "but it moves the world";

  device.location.SetFix(23.6f, 121.0f, 1500, 5, 8);
  engine.Advance(1);
  EXPECT_TRUE(ShowsMoving());
  EXPECT_EQ(GPS::GetFileName(), "_23.6_121");
}

TEST_F(GPSTest, AFixOutsideTheRegionOpensTheNoticeAndLeavesTheWorld) {
  // Latitude 30 lies north of the region's limit of 26. The map has had no position before, so its
  // latitude must still be the initial 0.
  device.location.SetFix(30, 121, 0, 5, 8);
  device.location.StartSequence({{Status::Running, 0}});
  ASSERT_TRUE(Start().success);
  gps->UpdateLocation();
  EXPECT_TRUE(OutOfRange::open);
  EXPECT_EQ(map->lastLatitude, 0.0) << "the world is not moved";
  EXPECT_EQ(gps->outOfRange->gps->text, "30°N\n121°E");
}

TEST_F(GPSTest, ACustomPositionStopsThePollUntilTheNextOne) {
  device.location.StartSequence({{Status::Running, 0}});
  ASSERT_TRUE(Start().success);
  gps->UpdateLocation();
  gps->SetCustomLocation();
  EXPECT_TRUE(GPS::custom);
  EXPECT_EQ(map->lastLatitude, GPSInfo::latitude);
  // The map receives the custom latitude as a double, while this getter returns it rounded to
  // float.
  EXPECT_EQ(GPS::GetLatitude(), 23.47009f);
  EXPECT_TRUE(gps->infoPanel->lockIcon->gameObject()->activeSelf());
  EXPECT_EQ(gps->infoPanel->info->text, "23.47009°N  120.9573°E");
  // Any poll clears the custom flag, as the call by hand below shows, so a flag still set after 3
  // s proves that the timer was stopped.
  engine.Advance(3);
  EXPECT_TRUE(GPS::custom) << "no poll ran";
  gps->UpdateLocation();
  EXPECT_FALSE(GPS::custom);
}

// The view height is cut down to whole metres and not below 0, while the offset is rounded away
// from zero: 99.7 and 12.2 give 99 and 13, and -2.5 gives -3. A negative offset is limited so that
// the sum stays at 0 or above, hence -5000 becomes -99 over a view of 99. An offset that ends as 0
// is left out of the text.
TEST_F(GPSTest, AltitudeTexts) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float view;
    float offset;
    const char* text;
    int returned;
  } cases[] = {
      {99.7f, 12.2f, "  99+13m", 13}, {99.7f, -5000, "  99-99m", -99}, {99.7f, 0, "  99m", 0},
      {-20, 0, "  0m", 0},            {-20, -3, "  0m", 0},           {1000, -2.5f, "  1000-3m", -3},
      // A fix's altitude can be anything: the integers saturate, NaN counts as 0.
      {kNaN, 0, "  0m", 0},           {kInf, 0, "  2147483647m", 0},  {-kInf, -3, "  0m", 0},
      {99.7f, kInf, "  99+2147483647m", 2147483647},                  {99.7f, -kInf, "  99-99m", -99},
      {3e9f, -1e10f, "  2147483647-2147483647m", -2147483647},
  };
  for (const Case& c : cases) {
    map->location.y = c.view;
    HeightBar::altitude = c.offset;
    EXPECT_EQ(gps->UpdateAltitude(), c.returned) << c.view << " " << c.offset;
    EXPECT_EQ(gps->infoPanel->altitudeInfo->text, c.text) << c.view << " " << c.offset;
  }
  // The offset is static and would otherwise carry over into later tests.
  HeightBar::altitude = 0;
}

TEST_F(GPSTest, FrozenViewReportsTheLastPolledPosition) {
  device.location.StartSequence({{Status::Running, 0}});
  ASSERT_TRUE(Start().success);
  gps->UpdateLocation();
  // Set only after the ASSERT above, so a failed start cannot return early with the view still
  // frozen.
  Locking::paused = true;
  device.location.SetFix(23.9f, 121.2f, 100, 5, 8);
  // Checked before any frame runs: the getter itself must ignore the new fix of 23.9, not merely
  // wait for the next poll.
  EXPECT_EQ(GPS::Latitude(), 23.5f);
  engine.Advance(1.05);
  EXPECT_FALSE(ShowsMoving());
  Locking::paused = false;
}

}  // namespace
}  // namespace orolume
