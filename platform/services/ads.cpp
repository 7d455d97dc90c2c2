/*
 * Simulates a mobile ads SDK on the engine's current device. Requests are counted and logged in
 * the device's ads state, and their answers are queued with After, so handlers run later and look
 * the device up again. Consent goes from Unknown to Required or NotRequired through an update, and
 * the form turns Required into Obtained or Refused. A banner's loaded, visible and height values
 * live in one record on the device, shared by whatever views exist, so a view should be destroyed
 * before the next is made. Place turns that record into UI objects.
 */
#include "platform/services/ads.h"

#include <cmath>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/device/Device.h"
#include "platform/services/screen.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace orolume::platform {
namespace {

using device::AdsState;

constexpr float kDensityUnitDpi = 96;
// The placeholder that the simulated network fills a banner with.
constexpr const char* kBannerText = "廣告 Advertisement";
constexpr float kBannerTextShare = 0.32f;  // of the banner's height
const Color kBannerColor(0.96f, 0.93f, 0.75f, 1);
const Color kBannerBorderColor(0.55f, 0.5f, 0.3f, 1);
const Color kBannerTextColor(0.3f, 0.27f, 0.15f, 1);
constexpr float kBorderPixels = 2;

// Null when no engine runs, so callers test it. Delayed callbacks ask again instead of keeping the
// pointer, since the engine may have gone while they waited.
device::Device* Dev() {
  Engine* e = Engine::Current();
  return e ? &e->device() : nullptr;
}

void After(device::Device& d, double seconds, std::function<void()> action) {
  d.At(Time::timeAsDouble() + seconds, [action = std::move(action)](device::Device&) { action(); });
}

// Pixels for one density unit: 240 dpi gives 240 / 96 = 2.5. A screen that reports no dpi counts
// as 96 and gives 1, which avoids a height of zero.
float PixelsPerUnit() {
  const float dpi = Screen::dpi();
  return (dpi > 0 ? dpi : kDensityUnitDpi) / kDensityUnitDpi;
}

}  // namespace

const AdSize AdSize::SmartBanner{true, 0, 0};

// ---- the SDK ------------------------------------------------------------

void MobileAds::SetRaiseAdEventsOnMainThread(bool raise) {
  if (device::Device* d = Dev()) d->ads.eventsOnMainThread = raise;
}

void MobileAds::Initialize(std::function<void()> completed) {
  device::Device* d = Dev();
  if (!d) return;
  ++d->ads.initialisations;
  // The count above rises at the request, the progress entry comes after the delay. An empty
  // callback is accepted and skipped.
  After(*d, d->ads.initSeconds, [completed = std::move(completed)] {
    if (device::Device* now = Dev()) now->ads.progress.push_back("ads SDK initialised");
    if (completed) completed();
  });
}

void MobileAds::ExecuteInUpdate(std::function<void()> action) {
  device::Device* d = Dev();
  // An empty action is dropped here, because calling an empty std::function later would throw.
  if (!d || !action) return;
  After(*d, 0, std::move(action));
}

// ---- consent ------------------------------------------------------------

void ConsentInformation::Update(const ConsentRequestParameters& parameters,
                                std::function<void(const std::optional<AdError>& error)> done) {
  device::Device* d = Dev();
  if (!d) return;
  ++d->ads.consentUpdates;
  // Copied out because the parameters are a reference that may be gone by the time the callback
  // runs.
  const bool underAge = parameters.tagForUnderAgeOfConsent;
  After(*d, d->ads.updateSeconds, [done = std::move(done), underAge] {
    device::Device* now = Dev();
    if (!now) return;
    AdsState& ads = now->ads;
    std::optional<AdError> error;
    // The outcome is read when the delay ends, so settings changed during the wait count. A
    // failure leaves the consent state as it was.
    if (ads.updateFails) {
      error = AdError{1, ads.updateError};
      ads.progress.push_back("consent information update failed: " + ads.updateError);
    } else {
      // An answer given earlier stands; otherwise the region decides.
      if (ads.consent != AdsState::Consent::Obtained && ads.consent != AdsState::Consent::Refused) {
        // Unknown, Required and NotRequired are decided anew at each update, so NotRequired can
        // turn into Required if formRequired has changed.
        ads.consent = ads.formRequired ? AdsState::Consent::Required : AdsState::Consent::NotRequired;
      }
      ads.progress.push_back(std::string("consent information updated: ") +
                             (ads.consent == AdsState::Consent::NotRequired ? "no consent needed"
                              : ads.consent == AdsState::Consent::Required  ? "consent needed"
                                                                             : "consent given earlier") +
                             (underAge ? " (under the age of consent)" : ""));
    }
    if (done) done(error);
  });
}

bool ConsentInformation::CanRequestAds() {
  device::Device* d = Dev();
  return d && d->ads.CanRequestAds();
}

void ConsentForm::LoadAndShowConsentFormIfRequired(std::function<void(const std::optional<AdError>& error)> done) {
  device::Device* d = Dev();
  if (!d) return;
  AdsState& ads = d->ads;
  // Without a successful update there is nothing to decide on, so the caller gets error code 2 and
  // no form is counted.
  if (ads.consent == AdsState::Consent::Unknown) {
    After(*d, 0, [done = std::move(done)] {
      if (device::Device* now = Dev()) now->ads.progress.push_back("consent form not shown: no consent information");
      if (done) done(AdError{2, "no consent information"});
    });
    return;
  }
  // NotRequired, Obtained and Refused need no form. The callback still goes through the queue, so
  // callers see the same order of events on each path.
  if (ads.consent != AdsState::Consent::Required) {
    After(*d, 0, [done = std::move(done)] {
      if (done) done(std::nullopt);
    });
    return;
  }
  ++ads.formsShown;
  ads.progress.push_back("consent form shows");
  After(*d, ads.formSeconds, [done = std::move(done)] {
    device::Device* now = Dev();
    if (!now) return;
    AdsState& state = now->ads;
    // The user's answer is read when the form closes, not when it opens. A refusal is no error:
    // the callback gets nullopt either way, and the caller learns the result from CanRequestAds.
    state.consent = state.userConsents ? AdsState::Consent::Obtained : AdsState::Consent::Refused;
    state.progress.push_back(state.userConsents ? "consent given" : "consent refused");
    if (done) done(std::nullopt);
  });
}

// ---- banner views -------------------------------------------------------

struct BannerView::Channel {
  BannerView* view = nullptr;  // lives as long as the channel
  // Copies of the view's handlers, taken when a load starts. They stay callable even if a handler
  // destroys the view that owns the originals.
  std::function<void()> loaded;
  std::function<void(const AdError&)> failed;
};

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position), channel_(std::make_shared<Channel>()) {
  channel_->view = this;
  device::Device* d = Dev();
  if (!d) return;
  d->ads.banner = {true, adUnitId_, false, true, 0};
  d->ads.progress.push_back("banner view made for ad unit " + adUnitId_);
  // A weak handle, so that the device's hook does not keep the channel alive. Once the view is
  // gone the lock fails and the refresh does nothing.
  const std::weak_ptr<Channel> weak = channel_;
  d->ads.refresh = [weak] {
    const std::shared_ptr<Channel> channel = weak.lock();
    device::Device* now = Dev();
    if (!channel || !now) return;
    now->ads.progress.push_back("the SDK reloads the banner by itself");
    // A refresh takes the handlers as they are now and fills at once, without counting a load
    // request.
    channel->loaded = channel->view->OnBannerAdLoaded;
    channel->failed = channel->view->OnBannerAdLoadFailed;
    channel->view->Fill();
  };
}

BannerView::~BannerView() {
  if (device::Device* d = Dev()) {
    d->ads.banner = {};
    d->ads.refresh = nullptr;
  }
  // Other code may have destroyed the overlay already, and without an engine there is nothing to
  // remove it from, so both are checked.
  if (overlay_ && Engine::Current()) Destroy(overlay_.get());
}

void BannerView::LoadAd(const AdRequest&) {
  device::Device* d = Dev();
  if (!d) return;
  AdsState& ads = d->ads;
  ++ads.loadRequests;
  // A request without consent is counted but still goes ahead; asking CanRequestAds first is the
  // caller's duty.
  if (!ads.CanRequestAds()) ++ads.requestsWithoutConsent;
  ads.progress.push_back("banner load requested");
  // Handlers must be set before this call: one assigned afterwards is not used for this load.
  channel_->loaded = OnBannerAdLoaded;
  channel_->failed = OnBannerAdLoadFailed;
  const std::weak_ptr<Channel> weak = channel_;
  After(*d, ads.loadSeconds, [weak] {
    const std::shared_ptr<Channel> channel = weak.lock();
    if (channel) channel->view->Fill();
  });
}

void BannerView::Fill() {
  device::Device* d = Dev();
  if (!d) return;
  AdsState& state = d->ads;
  // Held here: the event may destroy the view.
  const std::shared_ptr<Channel> channel = channel_;
  // Each load uses up one queued failure from the front: with two queued, the next two loads fail
  // and the third succeeds. A banner loaded earlier stays in place.
  if (!state.failures.empty()) {
    const AdsState::Failure failure = state.failures.front();
    state.failures.erase(state.failures.begin());
    state.progress.push_back("banner failed to load: " + std::to_string(failure.code) + " " + failure.message);
    if (channel->failed) channel->failed(AdError{failure.code, failure.message});
    return;
  }
  // A fixed height of 50 units at 240 dpi becomes 50 * 2.5 = 125 pixels.
  const float units = size_.smart ? state.bannerUnits : static_cast<float>(size_.height);
  state.banner.loaded = true;
  state.banner.heightPixels = std::round(units * PixelsPerUnit());
  state.progress.push_back("banner loaded, " + std::to_string(static_cast<int>(state.banner.heightPixels)) +
                           " px high");
  // Placed before the event, so that the handler sees the new height and overlay. The event comes
  // last because the view may no longer exist after it.
  Place();
  if (channel->loaded) channel->loaded();
}

void BannerView::Show() {
  device::Device* d = Dev();
  if (!d) return;
  // May be called before anything has loaded: the wish is stored and Place draws once an ad
  // arrives.
  d->ads.banner.visible = true;
  Place();
}

void BannerView::Hide() {
  device::Device* d = Dev();
  if (!d) return;
  // The ad and its height are kept, so Show brings the banner back without another load, and
  // GetHeightInPixels still reports the height while hidden.
  d->ads.banner.visible = false;
  Place();
}

float BannerView::GetHeightInPixels() const {
  device::Device* d = Dev();
  return d ? d->ads.banner.heightPixels : 0;
}

// The view lies over the app as a canvas of its own, made after the app's
// and so drawn on top of it and taking the taps that land on it.
void BannerView::Place() {
  device::Device* d = Dev();
  if (!d) return;
  const AdsState::Banner& banner = d->ads.banner;
  const bool drawn = banner.loaded && banner.visible && banner.heightPixels > 0;
  if (!overlay_) {
    // The overlay is built the first time there is something to draw, then reused and switched on
    // or off.
    if (!drawn) return;
    GameObject* root = GameObject::CreateUI("BannerView");
    root->AddComponent<Canvas>();
    root->AddComponent<SystemOverlay>();
    GameObject* box = GameObject::CreateUI("Banner", root);
    box->AddComponent<Image>()->color = kBannerBorderColor;
    GameObject* inner = GameObject::CreateUI("Fill", box);
    auto* innerRect = static_cast<RectTransform*>(inner->transform());
    innerRect->anchorMin = {0, 0};
    innerRect->anchorMax = {1, 1};
    // With anchors stretched over the box, a negative size delta shrinks the fill: 4 less in each
    // direction leaves room for the border.
    innerRect->sizeDelta = {-2 * kBorderPixels, -2 * kBorderPixels};
    inner->AddComponent<Image>()->color = kBannerColor;
    // Must stay the second child of the box, since the font size below is set through child index
    // 1.
    GameObject* label = GameObject::CreateUI("Text", box);
    auto* labelRect = static_cast<RectTransform*>(label->transform());
    labelRect->anchorMin = {0, 0};
    labelRect->anchorMax = {1, 1};
    labelRect->sizeDelta = {0, 0};
    auto* text = label->AddComponent<Text>();
    text->text = kBannerText;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = kBannerTextColor;
    text->raycastTarget = false;
    overlay_ = root;
  }
  GameObject* root = overlay_.get();
  root->SetActive(drawn);
  if (!drawn || root->children().empty()) return;
  GameObject* box = root->children()[0].get();
  auto* rect = static_cast<RectTransform*>(box->transform());
  const Rect safe = Screen::safeArea();
  const bool bottom = position_ == AdPosition::Bottom;
  // Anchor and pivot sit on the same edge, so the height grows inwards from it, while the
  // horizontal anchors 0 to 1 give the full width.
  rect->anchorMin = {0, bottom ? 0.0f : 1.0f};
  rect->anchorMax = {1, bottom ? 0.0f : 1.0f};
  rect->pivot = {0.5f, bottom ? 0.0f : 1.0f};
  // The safe area is measured from the bottom: with a height of 2400, y of 100 and safe height of
  // 2200, the top inset is 100 and the banner moves down by that.
  const float topInset = static_cast<float>(Screen::height()) - (safe.y + safe.height);
  rect->anchoredPosition = {0, bottom ? safe.y : -topInset};
  rect->sizeDelta = {0, banner.heightPixels};
  if (box->children().size() > 1) {
    if (auto* text = box->children()[1]->GetComponent<Text>()) {
      // Set at each placing, as a new load can change the height: 125 pixels give a font size of
      // 40.
      text->fontSize = static_cast<int>(std::lround(banner.heightPixels * kBannerTextShare));
    }
  }
}

}  // namespace orolume::platform
