/*
 * Drives the ad and consent services against a simulated device, whose ads state supplies the
 * scripted answers and failures and records the forms shown and the banner's state. Requests are
 * asynchronous: a test makes the call, checks that nothing has happened yet, then moves the engine
 * on so that the callbacks run. Expectations are read both from the service calls and from the
 * device.
 */
#include "platform/services/ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/device/Device.h"

namespace orolume::platform {
namespace {

using Consent = device::AdsState::Consent;

class AdsTest : public ::testing::Test {
 protected:
  void Run(double seconds) { engine.Advance(seconds); }

  // Declared before the engine, which is built on it: members are constructed in this order and
  // destroyed in reverse.
  device::Device device;
  Engine engine{device};
};

TEST_F(AdsTest, TheConsentAnswersDecideWhetherAdsMayBeRequested) {
  struct Case {
    bool updateFails, formRequired, userConsents;
    bool formShown;
    bool canRequest;
  };
  for (const Case c : {Case{false, true, true, true, true}, Case{false, true, false, true, false},
                       Case{false, false, false, false, true}, Case{true, true, true, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.updateFails << c.formRequired << c.userConsents);
    // Each case has its own device, so the count of forms shown starts afresh and can be compared
    // with 1 or 0.
    device::Device d;
    d.ads.updateFails = c.updateFails;
    d.ads.formRequired = c.formRequired;
    d.ads.userConsents = c.userConsents;
    Engine e{d};
    std::optional<AdError> updateError;
    bool updated = false, formDone = false;
    ConsentInformation::Update({}, [&](const std::optional<AdError>& error) {
      updated = true;
      updateError = error;
      // Asked for even when the update failed; the form callback must still run then, though no
      // form is shown.
      ConsentForm::LoadAndShowConsentFormIfRequired([&](const std::optional<AdError>&) { formDone = true; });
    });
    EXPECT_FALSE(updated) << "never inside the call";
    EXPECT_FALSE(ConsentInformation::CanRequestAds()) << "nothing is known before the update";
    e.Advance(2);
    EXPECT_TRUE(updated && formDone);
    EXPECT_EQ(updateError.has_value(), c.updateFails);
    EXPECT_EQ(d.ads.formsShown, c.formShown ? 1 : 0);
    EXPECT_EQ(ConsentInformation::CanRequestAds(), c.canRequest);
  }
}

TEST_F(AdsTest, ABannerIsFiftyUnitsHighAndDrawnOnlyOnceLoadedAndShown) {
  struct Case {
    float dpi;
    float pixels;
  };
  // The height scales with the dpi: 288 / 96 = 3, and 3 * 50 = 150. A dpi of 0 leaves the 50 units
  // unscaled.
  for (const Case c : {Case{288, 150}, Case{0, 50}}) {
    device.screen.dpi = c.dpi;
    auto banner = std::make_unique<BannerView>("unit", AdSize::SmartBanner, AdPosition::Bottom);
    int loads = 0;
    banner->OnBannerAdLoaded = [&] { ++loads; };
    // Hidden before loading, so that a finished load alone must not make it visible.
    banner->Hide();
    banner->LoadAd({});
    EXPECT_EQ(banner->GetHeightInPixels(), 0);
    Run(1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(banner->GetHeightInPixels(), c.pixels);
    EXPECT_FALSE(device.ads.banner.visible);
    banner->Show();
    EXPECT_TRUE(device.ads.banner.visible);
    banner.reset();
    EXPECT_FALSE(device.ads.banner.exists);
  }
}

TEST_F(AdsTest, FailuresComeInOrderAndADestroyedViewHearsNothing) {
  // Each load uses up one failure in turn; the third finds none left and succeeds.
  device.ads.failures = {{0, "Internal error"}, {3, "No fill"}};
  auto banner = std::make_unique<BannerView>("unit", AdSize::SmartBanner, AdPosition::Bottom);
  std::string heard;
  banner->OnBannerAdLoaded = [&] { heard += "loaded;"; };
  banner->OnBannerAdLoadFailed = [&](const AdError& e) { heard += std::to_string(e.code) + " " + e.message + ";"; };
  for (int i = 0; i < 3; ++i) {
    banner->LoadAd({});
    Run(1);
  }
  EXPECT_EQ(heard, "0 Internal error;3 No fill;loaded;");
  banner->LoadAd({});
  // Destroyed while its load is still pending, so the text must stay unchanged after the next
  // second.
  banner.reset();
  Run(1);
  EXPECT_EQ(heard, "0 Internal error;3 No fill;loaded;");
}

TEST_F(AdsTest, TheExecutorRunsOnTheNextFrame) {
  bool ran = false;
  MobileAds::ExecuteInUpdate([&] { ran = true; });
  EXPECT_FALSE(ran);
  engine.Frame();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace orolume::platform
