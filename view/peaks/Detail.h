#pragma once
#include "platform/object.h"
#include "view/peaks/Peak.h"

namespace orolume {

// The detail panel of the selected peak; it arrives with its own change.
class Detail : public platform::Component {
 public:
  void Open() {}
  void Set(const Peak::PeakData& entry) { (void)entry; }
  void Close() {}
};

}  // namespace orolume
