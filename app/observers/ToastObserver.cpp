/*
 * Logs a toast when its timeout coroutine is set and differs from the one remembered at an earlier
 * check.
 */
#include "app/observers/ToastObserver.h"

#include "app/Terminal.h"
#include "app/Timeline.h"
#include "frame/Toast.h"
#include "frame/UI.h"
#include "platform/ui/text.h"

namespace orolume::app {
namespace {

void Note(const Toast* toast, const char* what, platform::Coroutine& shown, Timeline& timeline) {
  // Comparing the timeout, not the text, logs the same message again when it is shown anew.
  if (!toast || !toast->timeout || toast->timeout == shown) return;
  shown = toast->timeout;
  timeline.Line() << what << " \"" << Printable(toast->text ? toast->text->text : "") << "\"\n";
}

}  // namespace

void ToastObserver::Check(AppView& app) {
  Note(UI::toast.get(), "toast", bottomShown_, app.timeline);
  Note(UI::centerToast.get(), "centre toast", centreShown_, app.timeline);
}

}  // namespace orolume::app
