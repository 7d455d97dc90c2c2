/*
 * Composes the status strip's texts and icons into one line and reports it once it has stayed the
 * same for the settling time, which keeps passing states off the timeline.
 */
#include "app/observers/StatusStripObserver.h"

#include "app/Terminal.h"
#include "app/Timeline.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"
#include "view/control/InfoPanel.h"

namespace orolume::app {
namespace {

constexpr double kSettleSeconds = 0.2;

}  // namespace

void StatusStripObserver::Check(AppView& app) {
  const InfoPanel* strip = platform::FindObjectOfType<InfoPanel>();
  if (!strip || !strip->info || strip->info->text.empty()) return;
  const auto shown = [](const platform::Ref<platform::Graphic>& icon) {
    return icon && icon->gameObject()->activeSelf();
  };
  // The moving mark counts once it has faded more than half in.
  std::string line = "\"" + Printable(strip->info->text) + "\", \"" +
                     Printable(strip->altitudeInfo ? strip->altitudeInfo->text : "") + "\"";
  if (shown(strip->lockIcon)) line += ", custom position";
  // The rate decides between the two marks, so they do not appear together; exactly 0.5 counts as
  // moving.
  if (shown(strip->warningIcon) && strip->rate < 0.5f) line += ", GPS warning";
  if (shown(strip->siteIcon) && strip->rate >= 0.5f) line += ", moving";
  const double now = platform::Time::timeAsDouble();
  if (line != pending_) {
    pending_ = line;
    pendingSince_ = now;
  }
  // A line that changes at 10.0 s and again at 10.1 s is due from 10.3 s on.
  if (pending_ != shown_ && now - pendingSince_ >= kSettleSeconds) {
    shown_ = pending_;
    app.timeline.Line() << "status strip " << shown_ << "\n";
  }
}

}  // namespace orolume::app
