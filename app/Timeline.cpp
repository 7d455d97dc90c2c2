/*
 * Stamps the start of a timeline line and hands back the stream, so that the caller can complete
 * the text.
 */
#include "app/Timeline.h"

#include <iomanip>

#include "platform/core/text.h"
#include "platform/core/time.h"

namespace orolume::app {
namespace {

constexpr int kTimeWidth = 7;  // up to "86400.00" lines up with shorter times

}  // namespace

std::ostream& Timeline::Line() { return LineAt(platform::Time::timeAsDouble(), platform::Time::frameCount()); }

std::ostream& Timeline::LineAt(double seconds, long long frame) {
  // setw holds for the next item only, here the seconds.
  out_ << std::setw(kTimeWidth) << platform::FixedText(seconds, 2) << " s  ";
  if (verbose_) out_ << "frame " << frame << ": ";
  return out_;
}

}  // namespace orolume::app
