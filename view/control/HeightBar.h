#pragma once
#include "platform/core/object.h"

namespace orolume {

// The bar that raises or lowers the viewpoint. The terrain side keeps its
// lowering bound in step while it moves the rig; the bar itself comes later.
class HeightBar : public platform::Component {
 public:
  static float altitude;
  static void ClampAltitude() {}
};

inline float HeightBar::altitude = 0;

}  // namespace orolume
