#pragma once
#include "platform/object.h"

namespace orolume {

// The location service wrapper. The terrain side calls it to refresh the
// altitude text; the service itself arrives with the location Part.
class GPS : public platform::Component {
 public:
  // Writes the altitude text and returns the height-bar offset in whole metres.
  int UpdateAltitude() { return 0; }
};

}  // namespace orolume
