#pragma once
// The mobile ads service with its user-consent module: the consent
// information and form, the SDK's start, and banner views.
//
// Every callback runs on the main thread at the start of a frame, never
// inside the call that asked for it. Callbacks may outlive whoever asked, so
// they must hold weak handles to what they touch. Outside a run nothing is
// ever called back.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/object.h"

namespace orolume::platform {

// What went wrong in a consent step or an ad load.
struct AdError {
  int code = 0;
  std::string message;
};

class MobileAds {
 public:
  // Whether the SDK raises its events on the main thread; the app asks for it.
  static void SetRaiseAdEventsOnMainThread(bool raise);
  // Starts the SDK; `completed` runs once when it is ready.
  static void Initialize(std::function<void()> completed);
  // Runs `action` on the main thread in the SDK's next update: at the start
  // of the next frame, or later in this frame's start when asked from there.
  static void ExecuteInUpdate(std::function<void()> action);
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

class ConsentInformation {
 public:
  // Fetches whether the user's consent is needed; `done` runs once, with the
  // error when the update failed.
  static void Update(const ConsentRequestParameters& parameters,
                     std::function<void(const std::optional<AdError>& error)> done);
  // Whether ads may be requested now, by what the user answered so far. It
  // can change at any time (the user withdraws consent in the privacy
  // options), so ask it before every request.
  static bool CanRequestAds();
};

class ConsentForm {
 public:
  // Shows the consent form when the last update found it required; `done`
  // runs once when the user dismissed it or at once when it was not needed,
  // with the error when it could not be shown.
  static void LoadAndShowConsentFormIfRequired(std::function<void(const std::optional<AdError>& error)> done);
};

struct AdSize {
  // A full-width banner whose height the SDK picks for the screen.
  static const AdSize SmartBanner;
  bool smart = false;
  int width = 0;   // density units, for a fixed size
  int height = 0;
};

enum class AdPosition { Top, Bottom };

// An ad request: empty, as the app asks for no targeting.
struct AdRequest {};

// A banner view laid over the app at a fixed edge of the safe area. It is
// made hidden only once Hide is called; made, it shows as soon as loaded, as
// the SDK's views do. Destroying it removes it from the screen.
class BannerView {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  // Raised when an ad has loaded into the view, also when the SDK refreshes
  // it by itself, and when a load failed.
  std::function<void()> OnBannerAdLoaded;
  std::function<void(const AdError& error)> OnBannerAdLoadFailed;

  // Asks for an ad; one of the two events follows.
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  // The loaded ad's height in screen pixels; 0 before the first load.
  float GetHeightInPixels() const;

  const std::string& adUnitId() const { return adUnitId_; }

 private:
  struct Channel;
  // An ad arrives, or the load fails, as the network answers.
  void Fill();
  void Place();

  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  std::shared_ptr<Channel> channel_;  // what the SDK's events reach while the view lives
  Ref<GameObject> overlay_;           // the view drawn over the app
};

}  // namespace orolume::platform
