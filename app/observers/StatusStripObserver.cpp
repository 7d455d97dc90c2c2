#include "app/observers/StatusStripObserver.h"

#include "app/Terminal.h"
#include "platform/ui/ui_text.h"
#include "app/Timeline.h"
#include "view/control/InfoPanel.h"

namespace orolume::app {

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
  if (shown(strip->warningIcon) && strip->rate < 0.5f) line += ", GPS warning";
  if (shown(strip->siteIcon) && strip->rate >= 0.5f) line += ", moving";
  if (line != shown_) {
    shown_ = line;
    app.timeline.Line() << "status strip " << line << "\n";
  }
}

}  // namespace orolume::app
