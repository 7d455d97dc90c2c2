/*
 * Reads the log on from where the last check stopped and prints its errors; entries of other
 * levels are skipped but counted as seen.
 */
#include "app/observers/LogObserver.h"

#include "app/Terminal.h"
#include "app/Timeline.h"

namespace orolume::app {

void LogObserver::Check(AppView& app) {
  const std::vector<platform::device::LogEntry>& log = app.device.log;
  for (; seen_ < log.size(); ++seen_) {
    if (log[seen_].level != platform::LogLevel::Error) continue;
    app.timeline.Line() << "error: " << Printable(log[seen_].text) << "\n";
  }
}

}  // namespace orolume::app
