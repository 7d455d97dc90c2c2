/*
 * Reports each adjuster of the view once it comes to rest, and the view freezing or going live.
 * The adjusters keep their values in static members; every check passes these to one Settled
 * record each, which remembers the last value reported and the last one seen.
 */
#include "app/observers/AdjusterObserver.h"

#include "app/Timeline.h"
#include "platform/core/text.h"
#include "platform/ui/text.h"
#include "view/control/FOVSlider.h"
#include "view/control/HeightBar.h"
#include "view/control/HorizontalSlider.h"
#include "view/control/Locking.h"
#include "view/control/RollBar.h"
#include "view/control/VisibilitySlider.h"

namespace orolume::app {

// Both remembered values start at the current one, so the settings at construction are not
// reported as changes.
AdjusterObserver::AdjusterObserver()
    : fov_{"field-of-view correction", "°", 1, FOVSlider::value, FOVSlider::value},
      horizon_{"horizon correction", "°", 1, HorizontalSlider::value, HorizontalSlider::value},
      height_{"height offset", " m", 1, HeightBar::altitude, HeightBar::altitude},
      distance_{"viewing distance", " km", 1, VisibilitySlider::value, VisibilitySlider::value},
      roll_{"roll bar", "", 2, RollBar::siteRate, RollBar::siteRate} {}

void AdjusterObserver::Settled::Check(float now, Timeline& timeline) {
  // Values of 0, 3, 5, 5 in successive checks give one line, at the second 5. A value back at the
  // reported one gives none.
  if (now == last && now != shown) {
    shown = now;
    timeline.Line() << what << " " << platform::FixedText(now, decimals) << unit << "\n";
  }
  last = now;
}

void AdjusterObserver::Check(AppView& app) {
  fov_.Check(FOVSlider::value, app.timeline);
  horizon_.Check(HorizontalSlider::value, app.timeline);
  height_.Check(HeightBar::altitude, app.timeline);
  distance_.Check(VisibilitySlider::value, app.timeline);
  roll_.Check(RollBar::siteRate, app.timeline);
  if (Locking::IsPaused() != frozen_) {
    frozen_ = Locking::IsPaused();
    app.timeline.Line() << (frozen_ ? "view frozen" : "view live again") << "\n";
  }
}

}  // namespace orolume::app
