#pragma once
#include <memory>
#include <random>
#include <string>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/tween.h"
#include "platform/services/ads.h"

namespace orolume::platform {
class Image;
class RectTransform;
class Text;
}  // namespace orolume::platform

namespace orolume {

// The banner advert at the bottom of the screen. It asks for the user's
// consent and starts the ads SDK once, makes one bottom banner and keeps a
// reserved area (its own rectangle) as high as the loaded banner plus the
// bottom inset, which raises the interface above it. A small spinner turns
// in the area for a moment before the banner shows; the banner hides while
// the about panel or the out-of-range notice is open.
class Advertisement : public platform::Component {
 public:
  // The banner's ad unit; a setting, empty for no banner at all.
  static std::string adUnitId;

  std::unique_ptr<platform::BannerView> bannerView;
  platform::AdRequest request;

  // Scene references.
  platform::Ref<platform::Text> info;      // the advert status of the developer overlay
  platform::Ref<platform::Image> waitting;  // the waiting spinner in the area

  int step = 0;  // 0 not started, 1 running
  bool onReady = false;
  bool show = true;
  bool loading = false;
  float height = 0;  // pixels the area should have
  float lastHeight = 0;
  float animHeight = 0;
  platform::Tween tween;
  bool waittingFinish = false;
  float waitingRate = 0;
  platform::Tween waitingTween;
  float rotation = 0;
  platform::Coroutine waitingTimeout1;
  platform::Coroutine waitingTimeout2;
  platform::Coroutine errorTimeout;
  float dpiScale = 0;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Starts the flow once, after the first terrain neighbourhood has loaded.
  virtual void Open();
  // The banner may show from 0.5 s after this.
  virtual void OnReady();

  void LoadAd();
  void ResetWaitting();
  void UpdateDisplay();
  void UpdateTween();
  void RequestBanner();
  void OnConsentInfoUpdated();
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const platform::AdError& error);

 private:
  void InitializeSdk();
  // Consent given or withdrawn after the flow began, as from the privacy
  // options: a withdrawal takes the banner away, a later consent loads one.
  void FollowConsent();
  void SetInfo(const std::string& text);
  void SetWaittingAlpha(float alpha);

  // The spinner's hold; seeded, so that runs repeat.
  std::minstd_rand random_{20240601};
  bool sdkReady_ = false;
  bool adsAllowed_ = false;  // as consent stood at the last frame
};

}  // namespace orolume
