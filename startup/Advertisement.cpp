/*
 * Runs the bottom banner from the consent question to the visible advert. Open starts a chain of
 * callbacks that leads through the consent update, the SDK's start and RequestBanner to LoadAd;
 * the load handlers then set the height and run the spinner. Update polls what changes elsewhere:
 * other windows, the density scale and consent. It all meets in UpdateDisplay, which shows or
 * hides the banner and animates the reserved area, so a change to height, show or waittingFinish
 * has to be followed by a call to it.
 */
#include "startup/Advertisement.h"

#include <algorithm>
#include <cmath>

#include "frame/StaticCoroutine.h"
#include "frame/Timeout.h"
#include "frame/UI.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "startup/About.h"
#include "view/geo/LoadingTerrain.h"
#include "view/geo/OutOfRange.h"

namespace orolume {

using platform::Ease;
using platform::Ref;
using platform::Tween;

std::string Advertisement::adUnitId = "orolume-map-bottom-banner";

namespace {
constexpr float kReadySeconds = 0.5f;
constexpr float kTweenSeconds = 0.3f;
constexpr float kHoldMinSeconds = 1.5f;
constexpr float kHoldMaxSeconds = 2.0f;
constexpr float kShowAfterFadeSeconds = 0.22f;
constexpr float kRetrySeconds = 60;
constexpr int kRetriedCode = 0;
constexpr float kSpinnerShare = 0.7f;  // of the banner's height
constexpr float kSpinnerSteps = 14;    // one turn a second, in this many steps

// The terrain spinner, in the view layer below, opens the advert when it
// first closes.
[[maybe_unused]] const bool kSpinnerOpensTheAdvert =
    (LoadingTerrain::openAdvertisement = [](const Ref<Advertisement>& advertisement) {
       if (advertisement) advertisement->Open();
     },
     true);

// Takes the handle by reference and clears it, so a second call does nothing.
void StopTimeout(platform::Coroutine& handle) {
  if (handle) StaticCoroutine::Stop(handle);
  handle = {};
}
}  // namespace

void Advertisement::Awake() {
  platform::MobileAds::SetRaiseAdEventsOnMainThread(true);
  // animHeight is still 0 here, so the area starts with no size.
  UpdateTween();
}

void Advertisement::Update() {
  const bool shown = !About::open && !OutOfRange::open;
  if (shown != show) {
    show = shown;
    UpdateDisplay();
  }
  if (UI::dpiScale != dpiScale) {
    dpiScale = UI::dpiScale;
    // LoadAd has its own guards, so this call does nothing before the flow has made a view. Later
    // a new scale replaces the banner.
    LoadAd();
  }
  FollowConsent();
  // At alpha 0 the spinner can't be seen, and its rotation rests.
  if (waitting && waitting->color.a > 0) {
    rotation = std::fmod(rotation + 360 * platform::Time::deltaTime(), 360.0f);
    const float stepDegrees = 360 / kSpinnerSteps;
    if (platform::RectTransform* rt = waitting->rectTransform()) {
      // The angle moves in jumps of 360 / 14, about 25.7 degrees: a rotation of 60 gives
      // floor(2.33) = 2 steps, so -51.4 degrees.
      rt->SetLocalRotation(platform::Quaternion::Euler(0, 0, -stepDegrees * std::floor(rotation / stepDegrees)));
    }
  }
}

void Advertisement::OnDestroy() {
  // The view goes with the scene, not after it. The delayed actions hold weak
  // handles and do nothing once it is gone.
  bannerView.reset();
}

void Advertisement::Open() {
  if (step != 0 || !LoadingTerrain::finish) return;
  // Set before the asynchronous calls, so a second Open while they run returns at once.
  step = 1;
  platform::MobileAds::SetRaiseAdEventsOnMainThread(true);
  platform::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  const Ref<Advertisement> self(this);
  // The error isn't looked at; CanRequestAds decides in OnConsentInfoUpdated how to go on.
  platform::ConsentInformation::Update(parameters, [self](const std::optional<platform::AdError>&) {
    if (self) self->OnConsentInfoUpdated();
  });
}

void Advertisement::OnReady() {
  const Ref<Advertisement> self(this);
  Timeout::Set(
      [self] {
        if (!self) return;
        // UpdateDisplay returns early until this is set, so a banner loaded before then first
        // appears, and its area first grows, through the call below.
        self->onReady = true;
        self->UpdateDisplay();
      },
      kReadySeconds);
}

void Advertisement::OnConsentInfoUpdated() {
  if (platform::ConsentInformation::CanRequestAds()) {
    InitializeSdk();
    return;
  }
  const Ref<Advertisement> self(this);
  platform::ConsentForm::LoadAndShowConsentFormIfRequired([self](const std::optional<platform::AdError>&) {
    // The SDK starts whatever the form's outcome, because LoadAd asks for consent itself before a
    // request.
    if (self) self->InitializeSdk();
  });
}

void Advertisement::InitializeSdk() {
  const Ref<Advertisement> self(this);
  platform::MobileAds::Initialize([self] {
    platform::MobileAds::ExecuteInUpdate([self] {
      if (!self) return;
      // Set together with the first request: from here on FollowConsent may load banners on its
      // own.
      self->sdkReady_ = true;
      self->RequestBanner();
    });
  });
}

void Advertisement::FollowConsent() {
  const bool allowed = step == 1 && platform::ConsentInformation::CanRequestAds();
  // Acts only when the answer changes, though it's asked each frame. Before Open `allowed` is
  // false, like the initial value.
  if (allowed == adsAllowed_) return;
  adsAllowed_ = allowed;
  if (!sdkReady_) return;  // the flow's own request follows the SDK's start
  if (allowed) {
    // A view exists here if the SDK started without consent: RequestBanner made it, but LoadAd
    // sent nothing. After a withdrawal the view is gone and must be made anew.
    if (bannerView) {
      LoadAd();
    } else {
      RequestBanner();
    }
    return;
  }
  // Without consent no banner may show, and the SDK's own refresh would
  // fill one again: the view goes.
  height = 0;
  loading = false;
  StopTimeout(errorTimeout);
  // Runs UpdateDisplay while the view still exists, which, once onReady is set, hides the banner
  // and lets the area shrink to the height of 0. Without a view UpdateDisplay returns at once, so
  // the height has to be cleared before this call and the view dropped after it.
  ResetWaitting();
  if (bannerView) bannerView->Hide();
  bannerView.reset();
  UpdateDisplay();
}

void Advertisement::RequestBanner() {
  if (adUnitId.empty()) return;
  bannerView = std::make_unique<platform::BannerView>(adUnitId, platform::AdSize::SmartBanner,
                                                      platform::AdPosition::Bottom);
  const Ref<Advertisement> self(this);
  bannerView->OnBannerAdLoaded = [self] {
    // The handler is passed on through ExecuteInUpdate, and the handle is tested only when it
    // runs, since the component may be gone by then.
    platform::MobileAds::ExecuteInUpdate([self] {
      if (self) self->HandleOnAdLoaded();
    });
  };
  bannerView->OnBannerAdLoadFailed = [self](const platform::AdError& error) {
    platform::MobileAds::ExecuteInUpdate([self, error] {
      if (self) self->HandleOnAdFailedToLoad(error);
    });
  };
  // Hidden from the start; only UpdateDisplay shows it, after the spinner.
  bannerView->Hide();
  request = platform::AdRequest{};
  LoadAd();
}

void Advertisement::LoadAd() {
  if (!bannerView || step != 1 || loading) return;
  // Consent can be withdrawn after the flow began: asked again before every request, not once.
  if (!platform::ConsentInformation::CanRequestAds()) return;
  // Closes the area during the request and makes HandleOnAdLoaded treat the result as a new
  // banner, with the spinner. A refresh by the SDK doesn't pass here, so the height stays above 0.
  height = 0;
  loading = true;
  ResetWaitting();
  bannerView->LoadAd(request);
}

// Stops the spinner's timers and tween together with a pending retry, so no step of an earlier
// load can show the banner during the next one.
void Advertisement::ResetWaitting() {
  StopTimeout(waitingTimeout1);
  StopTimeout(waitingTimeout2);
  StopTimeout(errorTimeout);
  waittingFinish = false;
  if (waitting) {
    if (platform::RectTransform* rt = waitting->rectTransform()) rt->SetLocalScale(platform::Vector3::one());
    waitting->color = platform::Color(1, 1, 1, 0);
  }
  waitingTween.Kill();
  UpdateDisplay();
}

void Advertisement::HandleOnAdLoaded() {
  if (step != 1) return;
  loading = false;
  SetInfo("Ad Loaded");
  // Read before the new height replaces it, as it tells a refresh from a first load.
  const float previous = height;
  // A banner of 150 pixels over an inset of 60 gives an area of 210.
  height = (bannerView ? bannerView->GetHeightInPixels() : 0) + UI::realPaddingBottom;
  // Clears waittingFinish, so the refresh branch must set it again afterwards. Its UpdateDisplay
  // also starts the area growing while the banner is still hidden.
  ResetWaitting();
  if (previous > 0) {
    // The SDK refreshed a banner that was up: it shows again at once.
    waittingFinish = true;
    UpdateDisplay();
    return;
  }
  waitingTween = Tween::To(
                     this, [this] { return waitingRate; },
                     [this](float value) { waitingRate = value; }, 1, kTweenSeconds)
                     .SetEase(Ease::OutQuart)
                     .OnUpdate([this] { SetWaittingAlpha(waitingRate); });
  // The hold counts from the load and includes the fade-in. With the 0.22 s after it, the banner
  // shows 1.72 to 2.22 s after loading.
  std::uniform_real_distribution<float> hold(kHoldMinSeconds, kHoldMaxSeconds);
  const Ref<Advertisement> self(this);
  waitingTimeout1 = Timeout::Set(
      [self] {
        if (!self) return;
        Advertisement* a = self.get();
        // Both tweens write waitingRate, so the first must end before the second starts.
        a->waitingTween.Kill();
        a->waitingTween = Tween::To(
                              a, [a] { return a->waitingRate; }, [a](float value) { a->waitingRate = value; }, 0,
                              kTweenSeconds)
                              .SetEase(Ease::OutQuart)
                              .OnUpdate([a] {
                                a->SetWaittingAlpha(a->waitingRate);
                                if (a->waitting) {
                                  if (platform::RectTransform* rt = a->waitting->rectTransform()) {
                                    // On the way out the spinner shrinks with its alpha;
                                    // ResetWaitting restores the full scale for the next load.
                                    rt->SetLocalScale({a->waitingRate, a->waitingRate, a->waitingRate});
                                  }
                                }
                              });
        // Shorter than the 0.3 s fade, so the banner appears over the last of the spinner.
        a->waitingTimeout2 = Timeout::Set(
            [self] {
              if (!self) return;
              self->waittingFinish = true;
              self->UpdateDisplay();
            },
            kShowAfterFadeSeconds);
      },
      hold(random_));
}

void Advertisement::HandleOnAdFailedToLoad(const platform::AdError& error) {
  if (step != 1) return;
  loading = false;
  SetInfo(std::to_string(error.code) + ": message: " + error.message);
  // Other codes get no timed retry; a later change of the density scale or of consent can still
  // lead to a new request.
  if (error.code != kRetriedCode) return;
  // Keeps at most one retry pending.
  StopTimeout(errorTimeout);
  const Ref<Advertisement> self(this);
  errorTimeout = Timeout::Set(
      [self] {
        if (self) self->LoadAd();
      },
      kRetrySeconds);
}

void Advertisement::UpdateDisplay() {
  if (!onReady || !bannerView) return;
  if (step == 1 && height > 0 && show && waittingFinish) {
    bannerView->Show();
  } else {
    bannerView->Hide();
  }
  // lastHeight is the tween's target, not the height reached, so repeated calls with the same
  // height don't restart the tween. A new target starts from the current animHeight, without a
  // jump.
  if (height != lastHeight) {
    tween.Kill();
    lastHeight = height;
    tween = Tween::To(
                this, [this] { return animHeight; }, [this](float value) { animHeight = value; }, height,
                kTweenSeconds)
                .SetEase(Ease::OutQuart)
                .OnUpdate([this] { UpdateTween(); });
  }
}

void Advertisement::UpdateTween() {
  // With animHeight 210 and an inset of 60 this is 150 * 0.7 = 105. While the area is still lower
  // than the inset the difference is negative, and max keeps the size at 0.
  const float s = std::max(0.0f, (animHeight - UI::realPaddingBottom) * kSpinnerShare);
  if (platform::RectTransform* area = dynamic_cast<platform::RectTransform*>(transform())) {
    area->sizeDelta = {s, animHeight};
  }
  if (waitting) {
    if (platform::RectTransform* rt = waitting->rectTransform()) {
      rt->sizeDelta = {s, s};
      // Half the size downwards, -52.5 for a size of 105.
      rt->anchoredPosition = {0, -s / 2};
    }
  }
}

void Advertisement::SetInfo(const std::string& text) {
  if (info) info->text = text;
}

// Changes only the alpha and keeps the tint. A value above 0 also sets the rotation in Update
// going.
void Advertisement::SetWaittingAlpha(float alpha) {
  if (!waitting) return;
  platform::Color c = waitting->color;
  c.a = alpha;
  waitting->color = c;
}

}  // namespace orolume
