/*
 * Prints the centre toast when it appears. A text that changes while the toast stays up gives no
 * new line.
 */
#include "app/observers/PromptObserver.h"

#include "app/Terminal.h"
#include "app/Timeline.h"
#include "frame/UI.h"
#include "platform/ui/ui_text.h"

namespace orolume::app {

void PromptObserver::Check(AppView& app) {
  const bool prompt = UI::centerToast && UI::centerToast->gameObject()->activeSelf() && UI::centerToast->text;
  if (prompt && !shown_) app.timeline.Line() << "centre toast \"" << Printable(UI::centerToast->text->text) << "\"\n";
  shown_ = prompt;
}

}  // namespace orolume::app
