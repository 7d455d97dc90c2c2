#pragma once
#include "platform/core/object.h"

namespace orolume {

// The display settings as the labels, the bars and newly loaded tiles read
// them. Loading and storing them arrives with the settings panel; until then
// they hold their initial values.
class Setting : public platform::Component {
 public:
  static int fontSize;     // label font size: 12 × font step + 36
  static int quality;      // terrain pixel error: quality step × 3 + 2
  static int setting3;     // label name mode 1 to 3; 0 counts as 1
  static bool holdDisplay;
  static bool displayPeak;
  static bool altitude;
  static bool hundred;
  static bool displayCompass;
  static bool displayGrid;
  static bool showLine;
  static float lineRate;
  static bool open;

  // Asks for the terrain outlines while the user touches the view; the fade
  // arrives with the settings store.
  static void ShowLine(bool show) { (void)show; }
};

}  // namespace orolume
