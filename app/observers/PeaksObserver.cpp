/*
 * Prints the set of visible peaks whenever a finished search gives one that differs from the last
 * printed, either whole or as gains and losses. The set printed last is kept for that comparison,
 * along with the peak the user stood on. Apart from this, it prints the labels once just before
 * the scenario's drag, if there is one.
 */
#include "app/observers/PeaksObserver.h"

#include <cmath>
#include <set>
#include <string>

#include "app/Options.h"
#include "app/Report.h"
#include "app/Terminal.h"
#include "app/Timeline.h"
#include "platform/core/text.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"
#include "view/geo/LoadingTerrain.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PresentPeak.h"

namespace orolume::app {
namespace {

constexpr std::size_t kPeaksPerLine = 4;

// The distance is horizontal, from x and z alone: differences of 3000 and 4000 give 5.0 km. The id
// must be a valid index into the peak data.
std::string PeakLine(const Peak& peak, int id) {
  const platform::Vector3 eye = peak.lastViewCameraPosition;
  const Peak::PeakData& p = peak.data[static_cast<std::size_t>(id)];
  const float dx = p.location.x - eye.x;
  const float dz = p.location.z - eye.z;
  return std::to_string(id) + " " + Printable(p.name) + ", " + platform::TextF0(platform::Mathf::RoundToEven(p.ele)) +
         " m, " + platform::TextF1(std::sqrt(dx * dx + dz * dz) / 1000) + " km";
}

// Four peaks to a line: id, name, altitude and distance each.
void PrintRows(const Peak& peak, const std::vector<int>& ids, const char* mark, std::ostream& out) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Every fourth entry starts a row with the mark, so six ids make a row of four and a row of
    // two.
    if (i % kPeaksPerLine == 0) out << (i ? "\n" : "") << "           " << mark;
    out << (i % kPeaksPerLine ? ";  " : "") << PeakLine(peak, ids[i]);
  }
  if (!ids.empty()) out << "\n";
}

void PrintStanding(const Peak& peak, std::ostream& out) {
  if (PresentPeak::id >= 0) {
    const Peak::PeakData& p = peak.data[static_cast<std::size_t>(PresentPeak::id)];
    out << "           standing on " << PresentPeak::id << " " << Printable(p.name) << ", "
        << platform::TextF0(platform::Mathf::RoundToEven(p.ele)) << " m\n";
  } else {
    out << "           standing on no catalogued peak\n";
  }
}

}  // namespace

void PeaksObserver::Check(AppView& app) {
  const Peak* peak = app.peak;
  if (app.placed && LoadingTerrain::finish && !LoadingTerrain::open && peak && listed_ != peak->visiblePeak &&
      peak->searchIndex == 0 && peak->lastLoadPeakIndex == peak->loadPeakIndex) {
    // An empty listed_ differs from any vector, so the first finished pass is reported even if it
    // finds no peak.
    const std::vector<int>& now = peak->visiblePeak;
    std::vector<int> gained, lost;
    if (listed_) {
      const std::set<int> before(listed_->begin(), listed_->end()), after(now.begin(), now.end());
      for (int id : now) {
        if (!before.count(id)) gained.push_back(id);
      }
      for (int id : *listed_) {
        if (!after.count(id)) lost.push_back(id);
      }
    }
    // In full the first time, and when most of the set changed (a new place);
    // otherwise only what changed.
    std::ostream& out = app.timeline.Line() << now.size() << " peaks in sight";
    // With 10 peaks now in sight, 3 gained and 4 lost print as changes, as 7 is not above 10; 6
    // gained and 5 lost print the full list.
    if (!listed_ || gained.size() + lost.size() > now.size()) {
      out << "\n";
      PrintRows(*peak, now, "  ", out);
    } else {
      out << ": " << gained.size() << " more, " << lost.size() << " fewer\n";
      PrintRows(*peak, gained, "+ ", out);
      PrintRows(*peak, lost, "- ", out);
    }
    const int standing = PresentPeak::id;
    if (!listed_ || standing != standing_) PrintStanding(*peak, out);
    standing_ = standing;
    listed_ = now;
  }
  const std::optional<Drag>& drag = app.options.drag;
  // Looks one frame ahead, to print before the drag starts: with frames of 0.25 s and a drag at 5
  // s, this holds from 4.75 s on.
  if (drag && !listedBeforeDrag_ && platform::Time::timeAsDouble() + app.device.frameSeconds >= drag->atSeconds) {
    listedBeforeDrag_ = true;
    app.timeline.Line() << "before the drag:\n";
    if (peak) PrintLabels(*peak, app.timeline.out());
  }
}

}  // namespace orolume::app
