#include "app/Timeline.h"

#include "platform/core/time.h"

namespace orolume::app {

std::ostream& Timeline::Line() { return out_ << "  frame " << platform::Time::frameCount() << ": "; }

}  // namespace orolume::app
