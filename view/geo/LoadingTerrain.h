#pragma once
#include "platform/object.h"

namespace orolume {

// The spinner over the view while terrain tiles load. For now it keeps only
// its two flags; its look and fades arrive with the start-up screen.
class LoadingTerrain : public platform::Component {
 public:
  static bool open;    // showing or fading in
  static bool finish;  // set by the first close, never cleared

  void Open();
  void Close();
};

}  // namespace orolume
