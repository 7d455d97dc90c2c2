#pragma once
#include "platform/object.h"

namespace orolume {

// The start-up screen. Until it is part of the scene it is not showing, so
// the quit rule takes its ordinary course.
class Loading : public platform::Component {
 public:
  static bool open;
  static bool supported;  // an install of the AR service was requested
};

inline bool Loading::open = false;
inline bool Loading::supported = false;

}  // namespace orolume
