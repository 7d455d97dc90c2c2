/*
 * Compares the overlay's two flags with those last reported and prints the changes. Nothing is
 * looked up until the map is known.
 */
#include "app/observers/OverlayObserver.h"

#include "app/Timeline.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"
#include "startup/DebugButton.h"

namespace orolume::app {

void OverlayObserver::Check(AppView& app) {
  const DebugButton* overlay = app.map ? platform::FindObjectOfType<DebugButton>() : nullptr;
  if (!overlay) return;
  // Availability is reported once and not withdrawn, while showing and hiding is followed both
  // ways.
  if (overlay->debugMode && !available_) {
    available_ = true;
    app.timeline.Line() << "developer overlay available\n";
  }
  if (overlay->debug != shown_) {
    shown_ = overlay->debug;
    app.timeline.Line() << "developer overlay " << (shown_ ? "shows" : "hides") << "\n";
  }
}

}  // namespace orolume::app
