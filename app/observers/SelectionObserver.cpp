/*
 * Reports changes of the selected peak and of the tap cluster, naming peaks from the catalogue.
 */
#include "app/observers/SelectionObserver.h"

#include "app/Terminal.h"
#include "app/Timeline.h"
#include "view/peaks/Peak.h"

namespace orolume::app {
namespace {

std::string Named(const Peak& peak, int id) {
  // The sign is tested before the cast, which would turn a negative id into a huge index. An id
  // outside the data prints as "?".
  const bool known = id >= 0 && static_cast<std::size_t>(id) < peak.data.size();
  return std::to_string(id) + " " + (known ? Printable(peak.data[static_cast<std::size_t>(id)].name) : "?");
}

}  // namespace

void SelectionObserver::Check(AppView& app) {
  const Peak* peak = app.peak;
  // Nothing is recorded before the peaks exist, so a selection made earlier is still reported
  // afterwards.
  if (!peak) return;
  if (Peak::selectId != selected_) {
    selected_ = Peak::selectId;
    if (selected_ >= 0) {
      app.timeline.Line() << "peak selected: " << Named(*peak, selected_) << "\n";
    } else {
      app.timeline.Line() << "no peak selected\n";
    }
  }
  if (peak->selectPeak != cluster_) {
    cluster_ = peak->selectPeak;
    std::ostream& line = app.timeline.Line();
    if (cluster_.empty()) {
      line << "tap cluster gone\n";
    } else {
      line << "tap cluster of " << cluster_.size() << ":";
      for (std::size_t i = 0; i < cluster_.size(); ++i) line << (i ? ", " : " ") << Named(*peak, cluster_[i]);
      line << "\n";
    }
  }
}

}  // namespace orolume::app
