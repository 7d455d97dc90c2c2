/*
 * Watches the permission screen and reports its appearance, caption and message as they change.
 */
#include "app/observers/PermissionScreenObserver.h"

#include "app/Terminal.h"
#include "app/Timeline.h"
#include "platform/ui/text.h"

namespace orolume::app {

// The screen is looked up only here, so it must exist by now; without it, checks do nothing.
PermissionScreenObserver::PermissionScreenObserver()
    : screen_(platform::FindObjectOfType<CheckPermission>()) {}

void PermissionScreenObserver::Check(AppView& app) {
  if (!screen_) return;
  const bool visible = screen_->group && screen_->group->alpha > 0;
  const std::string text = screen_->message ? screen_->message->text : "";
  const std::string caption = screen_->buttonText ? screen_->buttonText->text : "";
  // The line for showing already carries the caption, so a changed caption gets its own line only
  // while the screen stays visible.
  if (visible && !visible_) {
    app.timeline.Line() << "permission screen shows, button \"" << Printable(caption) << "\"\n";
  } else if (visible && caption != caption_) {
    app.timeline.Line() << "permission screen button \"" << Printable(caption) << "\"\n";
  }
  if (text != message_ && !text.empty()) {
    app.timeline.Line() << "permission screen \"" << Printable(text) << "\"\n";
  }
  visible_ = visible;
  message_ = text;
  caption_ = caption;
}

}  // namespace orolume::app
