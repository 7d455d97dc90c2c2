#include "app/observers/AdjusterObserver.h"

#include "app/Timeline.h"
#include "platform/ui/ui_text.h"
#include "platform/core/text.h"
#include "view/control/FOVSlider.h"
#include "view/control/HeightBar.h"
#include "view/control/HorizontalSlider.h"
#include "view/control/Locking.h"
#include "view/control/RollBar.h"
#include "view/control/VisibilitySlider.h"

namespace orolume::app {

AdjusterObserver::AdjusterObserver()
    : fov_{"field-of-view correction", "°", FOVSlider::value, FOVSlider::value},
      horizon_{"horizon correction", "°", HorizontalSlider::value, HorizontalSlider::value},
      height_{"height offset", " m", HeightBar::altitude, HeightBar::altitude},
      distance_{"viewing distance", " km", VisibilitySlider::value, VisibilitySlider::value},
      roll_{"roll bar", "", RollBar::siteRate, RollBar::siteRate} {}

void AdjusterObserver::Settled::Check(float now, Timeline& timeline) {
  if (now == last && now != shown) {
    shown = now;
    timeline.Line() << what << " " << platform::FloatText(now) << unit << "\n";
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
