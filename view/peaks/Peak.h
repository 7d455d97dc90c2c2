#pragma once
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace orolume {

// The peak catalogue and the visibility search. For now it holds the
// catalogue; the search arrives with its own change.
class Peak : public platform::Component {
 public:
  // One catalogue entry; its index is the peak's id everywhere.
  struct PeakData {
    std::string name;
    double lat = 0;
    double lon = 0;
    float ele = 0;
    int hundred = 0;
    int smallHundred = 0;
    int group = 0;
    platform::Vector3 location;  // the summit in scene coordinates
  };

  std::vector<PeakData> data;

  // Activates the entries of one loaded tile (13 for a placeholder).
  void SetPeakRange(int group) { (void)group; }
};

}  // namespace orolume
