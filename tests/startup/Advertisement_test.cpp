/*
 * Runs the banner area against a scripted phone and checks what it requests, shows and reserves
 * over simulated time. The Phone fixture owns the device and the engine, builds the advertisement
 * tree on a canvas and runs one frame. A test then scripts the ads state, calls Open and OnReady
 * from inside frames, advances the clock and reads back request counts, banner state and area
 * height. The fixture's constructor resets the static flags of the terrain and the two panels,
 * because they outlive a test; a test that needs another value sets it after building its Phone.
 */
#include "startup/Advertisement.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/UI.h"
#include "platform/core/engine.h"
#include "platform/device/Device.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/AdvertisementTree.h"
#include "startup/About.h"
#include "view/geo/LoadingTerrain.h"
#include "view/geo/OutOfRange.h"

namespace orolume {
namespace {

using namespace platform;
using Consent = device::AdsState::Consent;

// A phone of density scale 3, so that a 50-unit banner is 150 px high.
constexpr float kDpi = 288;
constexpr float kBannerPixels = 150;
// From the load to the banner showing: the spinner's hold of at most 2 s,
// its 0.22 s before the fade ends, and the steps before the load.
constexpr double kSettleSeconds = 4;
constexpr double kRetrySeconds = 60;

// The reserved area on a canvas, with the terrain already loaded and the
// start-up screen gone, on a phone whose consent and fill a test scripts.
class Phone {
 public:
  explicit Phone(float bottomInset = 0) {
    LoadingTerrain::finish = true;
    About::open = false;
    OutOfRange::open = false;
    // The safe area starts above the inset and loses its height: an inset of 40 gives y 40 and
    // height 2300. The density has to be in place before CalculatScale runs.
    device.screen = {1080, 2340, kDpi, Rect{0, bottomInset, 1080, 2340 - bottomInset}};
    UI::CalculatScale();
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    advert = scenes::BuildAdvertisementTree(canvas);
    engine.Frame();
  }

  double Now() const { return static_cast<double>(engine.nanos()) / 1e9; }
  // A call made from inside a frame, as the app's own callers make it.
  void During(std::function<void()> call) {
    // Queued for the current time, so the frame run right below makes the call, and a test can
    // check its effect as soon as During returns.
    device.At(Now(), [call](device::Device&) { call(); });
    engine.Frame();
  }
  void Start() {
    During([this] { advert->OnReady(); });
    During([this] { advert->Open(); });
  }
  void Run(double seconds) { engine.Advance(seconds); }

  float AreaHeight() const { return static_cast<const RectTransform*>(advert->transform())->sizeDelta.y; }
  Vector2 SpinnerSize() const { return advert->waitting->rectTransform()->sizeDelta; }
  bool BannerShown() const { return device.ads.banner.loaded && device.ads.banner.visible; }

  // Declared before the engine, which is constructed on it and has to be destroyed first.
  device::Device device;
  Engine engine{device};
  Advertisement* advert = nullptr;
};

TEST(Advertisement, TheFlowFollowsTheConsentAnswersAndOnlyCode0IsRetried) {
  struct Case {
    const char* name;
    std::function<void(device::AdsState&)> script;
    int forms;
    int loadsFirst;  // requests once the flow has settled
    bool shownFirst;
    int loadsLater;  // and after a minute more
    bool shownLater;
  };
  // One entry in failures fails one load. With code 0 the first request fails and a second one,
  // made within the following minute, brings the banner; with code 3 the count stays at 1 and the
  // area stays at height 0.
  const Case cases[] = {
      {"allowed", [](device::AdsState&) {}, 1, 1, true, 1, true},
      {"no form needed", [](device::AdsState& a) { a.formRequired = false; }, 0, 1, true, 1, true},
      {"refused", [](device::AdsState& a) { a.userConsents = false; }, 1, 0, false, 0, false},
      {"update error", [](device::AdsState& a) { a.updateFails = true; }, 0, 0, false, 0, false},
      {"failed load, code 0", [](device::AdsState& a) { a.failures = {{0, "Internal error"}}; }, 1, 1, false, 2, true},
      {"failed load, code 3", [](device::AdsState& a) { a.failures = {{3, "No fill"}}; }, 1, 1, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Phone phone;
    c.script(phone.device.ads);
    phone.Start();
    phone.Run(kSettleSeconds);
    // A reference, so the expectations after the second Run read the new counts.
    const device::AdsState& ads = phone.device.ads;
    EXPECT_EQ(ads.consentUpdates, 1);
    EXPECT_EQ(ads.formsShown, c.forms);
    EXPECT_EQ(ads.initialisations, 1) << "the SDK starts whatever the consent";
    EXPECT_TRUE(ads.eventsOnMainThread);
    EXPECT_EQ(ads.loadRequests, c.loadsFirst);
    EXPECT_EQ(phone.BannerShown(), c.shownFirst);
    EXPECT_EQ(phone.AreaHeight(), c.shownFirst ? kBannerPixels : 0);
    // Ends about 65 s after the start: a retry due 60 s after a failure in the first 4 s comes at
    // 64 s at the latest.
    phone.Run(kRetrySeconds + 1);
    EXPECT_EQ(ads.loadRequests, c.loadsLater);
    EXPECT_EQ(phone.BannerShown(), c.shownLater);
    EXPECT_EQ(phone.AreaHeight(), c.shownLater ? kBannerPixels : 0);
    EXPECT_EQ(ads.requestsWithoutConsent, 0) << "no ad is asked for without consent";
  }
}

TEST(Advertisement, AFailedLoadShowsItsCodeAndMessage) {
  Phone phone;
  // The text is attached before Start, so that the first failure already has a place to be written
  // to.
  GameObject* overlay = GameObject::CreateUI("Ads", phone.advert->gameObject());
  phone.advert->info = overlay->AddComponent<Text>();
  phone.device.ads.failures = {{3, "No fill"}};
  phone.Start();
  phone.Run(kSettleSeconds);
  EXPECT_EQ(phone.advert->info->text, "3: message: No fill");
  phone.device.ads.refresh();
  phone.Run(kSettleSeconds);
  EXPECT_EQ(phone.advert->info->text, "Ad Loaded") << "a load that the SDK made by itself";
  EXPECT_TRUE(phone.BannerShown());
}

TEST(Advertisement, TheAreaHoldsTheBannerAndTheBottomInset) {
  struct Case {
    float inset;
    float area;
  };
  // The area is the banner plus the inset: 150 + 0 = 150 and 150 + 40 = 190.
  for (const Case c : {Case{0, 150}, Case{40, 190}}) {
    SCOPED_TRACE(c.inset);
    Phone phone(c.inset);
    phone.Start();
    // Loaded, the area grows while the spinner turns in it.
    while (phone.device.ads.banner.heightPixels == 0 && phone.Now() < kSettleSeconds) phone.engine.Frame();
    phone.Run(0.5);
    EXPECT_FALSE(phone.BannerShown()) << "the spinner turns first";
    EXPECT_EQ(phone.AreaHeight(), c.area);
    // The same 105 px in both cases: the inset makes the area taller but not the spinner.
    EXPECT_EQ(phone.SpinnerSize(), (Vector2{105, 105}));
    EXPECT_GT(phone.advert->waitting->color.a, 0);
    phone.Run(kSettleSeconds);
    EXPECT_TRUE(phone.BannerShown());
    EXPECT_EQ(phone.advert->waitting->color.a, 0);
    EXPECT_EQ(phone.AreaHeight(), c.area);
  }
}

TEST(Advertisement, TheFlowStartsOnceAndOnlyAfterTheTerrainLoaded) {
  Phone phone;
  // Set after the constructor, which marks the terrain as loaded.
  LoadingTerrain::finish = false;
  phone.During([&] { phone.advert->Open(); });
  phone.Run(kSettleSeconds);
  EXPECT_EQ(phone.device.ads.consentUpdates, 0);
  LoadingTerrain::finish = true;
  phone.During([&] { phone.advert->Open(); });
  phone.During([&] { phone.advert->Open(); });
  phone.Run(kSettleSeconds);
  EXPECT_EQ(phone.device.ads.consentUpdates, 1);
  EXPECT_EQ(phone.device.ads.loadRequests, 1);
}

TEST(Advertisement, ALoadedBannerWaitsForTheStartUpScreen) {
  Phone phone;
  phone.During([&] { phone.advert->Open(); });
  phone.Run(kSettleSeconds);
  EXPECT_TRUE(phone.device.ads.banner.loaded);
  EXPECT_FALSE(phone.BannerShown());
  EXPECT_EQ(phone.AreaHeight(), 0);
  phone.During([&] { phone.advert->OnReady(); });
  // Together the two runs bracket the half second after OnReady: nothing at 0.4 s, the banner by
  // 0.9 s.
  phone.Run(0.4);
  EXPECT_FALSE(phone.BannerShown()) << "not before half a second";
  EXPECT_EQ(phone.AreaHeight(), 0);
  phone.Run(0.5);
  EXPECT_TRUE(phone.BannerShown());
  EXPECT_EQ(phone.AreaHeight(), kBannerPixels);
}

TEST(Advertisement, ThePanelsOverTheViewHideTheBannerButKeepTheArea) {
  // Pointers to the static flags let one body check both panels; each round's new Phone starts
  // with both closed.
  for (bool* flag : {&About::open, &OutOfRange::open}) {
    Phone phone;
    phone.Start();
    phone.Run(kSettleSeconds);
    ASSERT_TRUE(phone.BannerShown());
    *flag = true;
    phone.engine.Frame();
    EXPECT_FALSE(phone.BannerShown()) << "at once";
    phone.Run(1);
    EXPECT_EQ(phone.AreaHeight(), kBannerPixels);
    *flag = false;
    phone.engine.Frame();
    EXPECT_TRUE(phone.BannerShown());
  }
}

TEST(Advertisement, ADensityChangeReloadsOnlyWhileConsentStands) {
  struct Case {
    bool withdrawn;
    int loads;
  };
  for (const Case c : {Case{false, 2}, Case{true, 1}}) {
    SCOPED_TRACE(c.withdrawn);
    Phone phone;
    phone.Start();
    phone.Run(kSettleSeconds);
    ASSERT_TRUE(phone.BannerShown());
    if (c.withdrawn) phone.device.ads.consent = Consent::Refused;
    // Twice the density makes the 50-unit banner 300 px high, hence the doubled height at the end.
    // The scale is recalculated by hand before the frame that has to notice the change.
    phone.device.screen.dpi = 2 * kDpi;
    UI::CalculatScale();
    phone.engine.Frame();
    EXPECT_EQ(phone.device.ads.loadRequests, c.loads);
    EXPECT_EQ(phone.device.ads.requestsWithoutConsent, 0);
    if (c.withdrawn) continue;
    EXPECT_FALSE(phone.BannerShown()) << "hidden while it reloads";
    phone.Run(0.4);
    EXPECT_EQ(phone.AreaHeight(), 0) << "the area collapses";
    phone.Run(kSettleSeconds);
    EXPECT_TRUE(phone.BannerShown());
    EXPECT_EQ(phone.AreaHeight(), 2 * kBannerPixels);
  }
}

TEST(Advertisement, AnEmptyAdUnitMakesNoBanner) {
  const std::string kept = Advertisement::adUnitId;
  Advertisement::adUnitId.clear();
  Phone phone;
  phone.Start();
  phone.Run(kSettleSeconds);
  // Restored before the expectations, and no ASSERT stands between the clearing and this line: an
  // early return would leave the static ID empty for the tests that follow.
  Advertisement::adUnitId = kept;
  EXPECT_FALSE(phone.device.ads.banner.exists);
  EXPECT_EQ(phone.device.ads.loadRequests, 0);
  EXPECT_EQ(phone.AreaHeight(), 0);
}

}  // namespace
}  // namespace orolume
