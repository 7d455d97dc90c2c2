/*
 * Turns the status bar's theming and the view's touch feedback into timeline lines. The theming is
 * read from the device and reported once; the rest comes from the Controller, whose state is
 * copied at the end of each step so that the next check sees only changes.
 */
#include "app/observers/FeedbackObserver.h"

#include <cstdio>

#include "app/Terminal.h"
#include "app/Timeline.h"
#include "platform/core/text.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "view/control/Controller.h"

namespace orolume::app {

void FeedbackObserver::Check(AppView& app) {
  const platform::device::Device& device = app.device;
  if (!themed_ && device.android.statusBarColor) {
    themed_ = true;
    char colour[16];
    std::snprintf(colour, sizeof colour, "%08X", static_cast<unsigned>(*device.android.statusBarColor));
    app.timeline.Line() << "status bar shown over the app, colour 0x" << colour;
    if (device.android.taskDescription) {
      // Continues the line begun above, so it takes the plain stream, without a second stamp.
      app.timeline.out() << "; recent-tasks entry \"" << Printable(device.android.taskDescription->label)
                         << "\" with the app's icon";
    }
    app.timeline.out() << "\n";
  }
  const Controller* controller = platform::FindObjectOfType<Controller>();
  if (!controller) return;
  if (controller->dragHintStep != hintStep_) {
    hintStep_ = controller->dragHintStep;
    if (hintStep_ == 1) {
      hintShown_ = true;
      app.timeline.Line() << "drag hint shows\n";
    }
    // Step 3 counts as the hint going only if step 1 was seen before it.
    if (hintStep_ == 3 && hintShown_) app.timeline.Line() << "drag hint gone\n";
  }
  if (controller->slow && !slow_ && controller->slowMove) {
    const platform::Vector2 at = controller->slowMove->anchoredPosition;
    app.timeline.Line() << "precision mode, indicator at (" << platform::TextF0(at.x) << ", "
        << platform::TextF0(at.y) << ")\n";
  }
  slow_ = controller->slow;
  // The ripple restarts from nothing at every tap that reaches the labels.
  if (controller->selectHintRate < rippleRate_ || (controller->selectHintTween.IsActive() && !rippling_)) {
    // Reached when the rate has fallen, say from 0.8 to 0.1, which catches a new tap while the
    // last ripple still runs, or when the tween has just become active.
    if (controller->selectHint) {
      const platform::Vector2 at =
          static_cast<const platform::RectTransform*>(controller->selectHint->transform())->anchoredPosition;
      app.timeline.Line() << "tap ripple at (" << platform::TextF0(at.x) << ", "
          << platform::TextF0(at.y) << ")\n";
    }
  }
  rippling_ = controller->selectHintTween.IsActive();
  rippleRate_ = controller->selectHintRate;
}

}  // namespace orolume::app
