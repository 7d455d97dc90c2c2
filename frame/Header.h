#pragma once
#include "platform/object.h"

namespace orolume {

// The header bar; until it lays itself out its published heights are 0.
class Header : public platform::Component {
 public:
  static float navHeight;
  static float height;  // navHeight + the compass strip's height
  static float gap;
  static float sidePadding;
};

inline float Header::navHeight = 0;
inline float Header::height = 0;
inline float Header::gap = 0;
inline float Header::sidePadding = 0;

}  // namespace orolume
