#pragma once
#include "frame/ConfirmButton.h"

namespace orolume {

class Setting;

// The dim mask behind the settings panel: a tap on it, confirmed and not a
// drag, closes the panel, and so does the back key in its turn.
class SettingMask : public ConfirmButton {
 public:
  platform::Ref<Setting> setting;

  void Start() override;
  void Update() override;

  void OnClick() override;
};

}  // namespace orolume
