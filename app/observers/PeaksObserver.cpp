#include "app/observers/PeaksObserver.h"

#include <cmath>

#include "app/Options.h"
#include "app/Report.h"
#include "app/Terminal.h"
#include "platform/ui/ui_text.h"
#include "app/Timeline.h"
#include "platform/core/text.h"
#include "platform/core/time.h"
#include "view/geo/LoadingTerrain.h"
#include "view/peaks/Peak.h"
#include "view/peaks/PresentPeak.h"

namespace orolume::app {
namespace {

void PrintVisiblePeaks(const Peak& peak, Timeline& timeline) {
  using platform::FloatText;
  const platform::Vector3 eye = peak.lastViewCameraPosition;
  std::ostream& out = timeline.Line() << peak.visiblePeak.size() << " peaks in sight\n";
  for (int id : peak.visiblePeak) {
    const Peak::PeakData& p = peak.data[static_cast<std::size_t>(id)];
    const float dx = p.location.x - eye.x;
    const float dz = p.location.z - eye.z;
    out << "    " << id << " " << Printable(p.name) << ", " << FloatText(platform::Mathf::RoundToEven(p.ele)) << " m, "
        << platform::TextF3(std::sqrt(dx * dx + dz * dz) / 1000) << " km\n";
  }
  if (PresentPeak::id >= 0) {
    const Peak::PeakData& p = peak.data[static_cast<std::size_t>(PresentPeak::id)];
    out << "  standing on " << PresentPeak::id << " " << Printable(p.name) << ", "
        << FloatText(platform::Mathf::RoundToEven(p.ele)) << " m\n";
  } else {
    out << "  standing on no catalogued peak\n";
  }
}

}  // namespace

void PeaksObserver::Check(AppView& app) {
  const Peak* peak = app.peak;
  if (app.placed && LoadingTerrain::finish && !LoadingTerrain::open && peak && listed_ != peak->visiblePeak &&
      peak->searchIndex == 0 && peak->lastLoadPeakIndex == peak->loadPeakIndex) {
    listed_ = peak->visiblePeak;
    PrintVisiblePeaks(*peak, app.timeline);
  }
  const std::optional<Drag>& drag = app.options.drag;
  if (drag && !listedBeforeDrag_ && platform::Time::timeAsDouble() + app.device.frameSeconds >= drag->atSeconds) {
    listedBeforeDrag_ = true;
    app.timeline.out() << "  frame " << platform::Time::frameCount() << ", before the drag:\n";
    if (peak) PrintLabels(*peak, app.timeline.out());
  }
}

}  // namespace orolume::app
