#pragma once
#include "platform/core/object.h"

namespace orolume {

// The custom-location panel; it arrives with its own change. Until then it is
// never open and the custom position holds its defaults.
class GPSInfo : public platform::Component {
 public:
  static bool open;
  static bool custom;
  // The single-precision defaults, widened.
  static double latitude;
  static double longitude;

  void Open(bool autoOn) { (void)autoOn; }
};

inline bool GPSInfo::open = false;
inline bool GPSInfo::custom = false;
inline double GPSInfo::latitude = static_cast<double>(23.47009f);
inline double GPSInfo::longitude = static_cast<double>(120.95732f);

}  // namespace orolume
