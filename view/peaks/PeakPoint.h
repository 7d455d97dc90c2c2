#pragma once
#include "platform/object.h"
#include "view/peaks/Peak.h"

namespace orolume {

// The label of one visible peak. For now it only remembers its peak; its
// look, measuring and layout arrive with the label widget.
class PeakPoint : public platform::Component {
 public:
  int id = -1;
  bool selected = false;

  void SetInfo(int peakId, const Peak::PeakData& entry) {
    id = peakId;
    (void)entry;
  }
  void SelectLabel(bool select) { selected = select; }
  void SetAltitude() {}
  void SetInfoColor() {}
  void SetFontSize() {}
  void SetDisplayPeakPoint() {}
  void SetVisibleOnly() {}
};

}  // namespace orolume
