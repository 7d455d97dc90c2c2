/*
 * Opens the app's details page through a simulated Android bridge and checks the intent that was
 * sent, the app's focus and the count of references still held. The failure test breaks one bridge
 * method at a time and expects false, no started page and a logged error.
 */
#include "startup/AppDetails.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/Device.h"

namespace orolume {
namespace {

using platform::device::Device;

TEST(AppDetailsTest, OpensTheAppsDetailsPageAndHoldsNoReferenceAfterwards) {
  Device device;
  platform::Engine engine(device);
  ASSERT_TRUE(OpenAppDetails());
  // Stops the test here if nothing was started, since the next line reads element 0.
  ASSERT_EQ(device.android.startedActivities.size(), 1u);
  const auto& intent = device.android.startedActivities[0];
  EXPECT_EQ(intent.action, "android.settings.APPLICATION_DETAILS_SETTINGS");
  EXPECT_EQ(intent.data, "package:org.orolume.app");
  EXPECT_EQ(intent.categories, std::vector<std::string>{"android.intent.category.DEFAULT"});
  EXPECT_EQ(intent.flags, 268435456);
  EXPECT_FALSE(device.app.hasFocus) << "the page covers the app";
  EXPECT_EQ(device.android.liveReferences, 0);
}

TEST(AppDetailsTest, AFailureAnywhereIsReportedAndReleasesWhatWasTaken) {
  for (const char* failing :
       {"currentActivity", "getPackageName", "fromParts", "<init>", "addCategory", "setFlags", "startActivity"}) {
    // A new device each round, so that references, activities and log lines from one failure
    // cannot count towards the next.
    Device device;
    platform::Engine engine(device);
    device.failingBridgeMethods = {failing};
    EXPECT_FALSE(OpenAppDetails()) << failing;
    EXPECT_TRUE(device.android.startedActivities.empty()) << failing;
    EXPECT_TRUE(device.app.hasFocus) << failing;
    EXPECT_EQ(device.android.liveReferences, 0) << failing;
    const auto errors = device.Lines(platform::LogLevel::Error);
    // Must hold before back() is called, which is undefined on an empty list.
    ASSERT_FALSE(errors.empty()) << failing;
    EXPECT_NE(errors.back().find("app-details page"), std::string::npos) << errors.back();
  }
}

}  // namespace
}  // namespace orolume
