#pragma once
#include "platform/object.h"
#include "view/peaks/Peak.h"

namespace orolume {

// The bar that names the peak the viewer stands on. For now it only keeps
// the id it was given; the bar itself arrives with its own change.
class PresentPeak : public platform::Component {
 public:
  static int id;  // −2 until the first report, so that a first −1 counts
  static float landscapeHeight;  // pixels; 0 until the bar is laid out
  static float portraitHeight;

  void SetInfo(int peakId, const Peak::PeakData* entry) {
    (void)entry;
    if (peakId == id) return;
    id = peakId;
  }
  void CheckSelect(bool forceFalse) { (void)forceFalse; }
  void SetAltitude() {}
  void SetInfoColor() {}
  void SetFontSize() {}
};

inline int PresentPeak::id = -2;
inline float PresentPeak::landscapeHeight = 0;
inline float PresentPeak::portraitHeight = 0;

}  // namespace orolume
