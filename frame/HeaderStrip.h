#pragma once
#include "platform/core/object.h"

namespace orolume {

// A strip that hangs under the header's button row (the compass strip). The
// header lays it out after its own row and adds the height that it publishes,
// so the frame needs nothing of the view that draws the strip.
class HeaderStrip : public platform::Component {
 public:
  virtual void Resize() = 0;
  virtual float PublishedHeight() const = 0;
};

}  // namespace orolume
