/*
 * Prints what has been added to the phone's records since the last check. Each list has its own
 * counter of entries already handled, which relies on the lists only growing. Entries from one
 * frame come out grouped by kind, in the order of the loops, and not in the order they happened
 * across kinds.
 */
#include "app/observers/PhoneRecordObserver.h"

#include "app/Terminal.h"
#include "app/Timeline.h"
#include "platform/ui/text.h"

namespace orolume::app {

void PhoneRecordObserver::Check(AppView& app) {
  const platform::device::Device& d = app.device;
  Timeline& t = app.timeline;
  // The counters start at 0, so entries made before the first check are printed as well.
  for (; photos_ < d.gallery.saved.size(); ++photos_) {
    t.Line() << "photo saved: " << Printable(d.gallery.saved[photos_]) << "\n";
  }
  for (; bridgeCalls_ < d.bridgeCalls.size(); ++bridgeCalls_) {
    const std::string& call = d.bridgeCalls[bridgeCalls_];
    // Other bridge calls are passed over, but the counter still moves past them.
    if (call.find(".moveTaskToBack(") == std::string::npos) continue;
    t.Line() << Printable(call) << ": the app moves to the background\n";
  }
  for (; toasts_ < d.android.toasts.size(); ++toasts_) {
    t.Line() << "Android toast \"" << Printable(d.android.toasts[toasts_]) << "\"\n";
  }
  for (; dialogs_ < d.permissions.dialogs.size(); ++dialogs_) {
    t.Line() << "the phone asks for " << d.permissions.dialogs[dialogs_] << "\n";
  }
  for (; pages_ < d.android.startedActivities.size(); ++pages_) {
    t.Line() << "the app-details page opens for " << Printable(d.android.startedActivities[pages_].data)
             << "; the app is in the background\n";
  }
  for (; urls_ < d.app.openedURLs.size(); ++urls_) {
    t.Line() << "the phone opens \"" << Printable(d.app.openedURLs[urls_]) << "\"\n";
  }
  for (; refused_ < d.app.refusedURLs.size(); ++refused_) {
    t.Line() << "address refused, not opened: \"" << Printable(d.app.refusedURLs[refused_]) << "\"\n";
  }
  for (; screenshots_ < d.screenshots.saved.size(); ++screenshots_) {
    t.Line() << "screenshot saved: " << Printable(d.screenshots.saved[screenshots_]) << "\n";
  }
  for (; resets_ < d.ar.resets; ++resets_) t.Line() << "the AR session starts over\n";
  // Losing the focus is recorded without a line, so that the return can be told from having been
  // in front all along.
  if (d.app.hasFocus != inFront_) {
    inFront_ = d.app.hasFocus;
    if (inFront_) t.Line() << "the app is in front again\n";
  }
  for (; clipboard_ < d.clipboard.writes.size(); ++clipboard_) {
    t.Line() << "clipboard holds \"" << Printable(d.clipboard.writes[clipboard_]) << "\"\n";
  }
}

}  // namespace orolume::app
