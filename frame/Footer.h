#pragma once
#include "platform/object.h"

namespace orolume {

// The footer bar; until it lays itself out its published height is 0.
class Footer : public platform::Component {
 public:
  static float height;
};

inline float Footer::height = 0;

}  // namespace orolume
