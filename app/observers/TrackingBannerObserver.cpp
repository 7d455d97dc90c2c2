/*
 * Logs the banner's text when it differs from the last check's while open, and logs the closing
 * once.
 */
#include "app/observers/TrackingBannerObserver.h"

#include "app/Terminal.h"
#include "app/Timeline.h"
#include "platform/ui/text.h"
#include "startup/Tracking.h"

namespace orolume::app {

void TrackingBannerObserver::Check(AppView& app) {
  const Tracking* banner = platform::FindObjectOfType<Tracking>();
  // A closed banner counts as empty text, so reopening with the same words is logged again.
  const std::string warning = Tracking::open && banner && banner->text ? banner->text->text : "";
  if (Tracking::open && warning != warning_) {
    app.timeline.Line() << "tracking banner \"" << Printable(PlainText(warning)) << "\"\n";
  } else if (!Tracking::open && open_) {
    app.timeline.Line() << "tracking banner closes\n";
  }
  open_ = Tracking::open;
  warning_ = warning;
}

}  // namespace orolume::app
