#pragma once
#include "platform/core/object.h"
#include "view/peaks/Peak.h"

namespace orolume {

// The detail panel of the selected peak; it arrives with its own change.
class Detail : public platform::Component {
 public:
  static bool open;

  void Open() {}
  void Press() {}
  void PressGps() {}
  void Release() {}
  void ReleaseGps() {}
  void Copy() {}
  void CopyGps() {}
  void Set(const Peak::PeakData& entry) { (void)entry; }
  void Close() {}
};

inline bool Detail::open = false;

}  // namespace orolume
