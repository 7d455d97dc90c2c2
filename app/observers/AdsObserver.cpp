/*
 * Follows the ads state of the device and reports what is new since the last check. A counter
 * marks how far the progress list has been printed, and two flags keep the banner's last state and
 * whether the missing advert has been explained.
 */
#include "app/observers/AdsObserver.h"

#include "app/Terminal.h"
#include "app/Timeline.h"
#include "platform/core/text.h"
#include "platform/ui/text.h"

namespace orolume::app {

void AdsObserver::Check(AppView& app) {
  const platform::device::AdsState& ads = app.device.ads;
  for (; progress_ < ads.progress.size(); ++progress_) {
    app.timeline.Line() << "ads: " << Printable(ads.progress[progress_]) << "\n";
  }
  const platform::device::AdsState::Banner& banner = ads.banner;
  // A banner counts as drawn only when it is both loaded and visible, so one that is made visible
  // before it loads gives no line yet.
  if (const bool drawn = banner.loaded && banner.visible; drawn != drawn_) {
    drawn_ = drawn;
    app.timeline.Line() << "banner advert "
                        << (drawn ? "shows, " + platform::FloatText(banner.heightPixels) + " px high"
                                  : std::string("hidden"))
                        << "\n";
  }
  if (!noAdvertSaid_ && ads.initialisations > 0 && banner.exists && ads.loadRequests == 0 && !ads.CanRequestAds()) {
    noAdvertSaid_ = true;
    using Consent = platform::device::AdsState::Consent;
    app.timeline.Line() << "no advert: "
                        << (ads.consent == Consent::Refused
                                ? "the user refused consent to ads, so none is requested"
                                : "the consent information could not be updated, so no ad may be requested")
                        << "\n";
  }
}

}  // namespace orolume::app
