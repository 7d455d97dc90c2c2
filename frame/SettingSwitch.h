#pragma once
#include "platform/core/object.h"

namespace orolume {

// An on/off switch of the settings; for now it only holds its state, which
// starts on.
class SettingSwitch : public platform::Component {
 public:
  bool on = true;

  // Sets the state without animation and without telling anyone.
  void SetOn(bool on) { this->on = on; }
};

}  // namespace orolume
