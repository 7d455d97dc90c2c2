#pragma once
#include "platform/core/object.h"

namespace orolume {

class Setting;

// The frame-rate watch: over windows of 10 s of game time outside the
// terrain spinner it takes the mean of the per-frame rates, and when the app
// runs slowly it moves the render quality to a coarser step. The user's own
// choice of quality switches it off for good.
class Performance : public platform::Component {
 public:
  platform::Ref<Setting> setting;
  int count = 0;     // frames in the current window
  float fps = 0;     // sum of their rates, 1 / frame time
  float time = 0;    // seconds in the window
  bool disabled = false;  // switched off for good

  // The terrain spinner's open flag. The spinner lives in the view layer
  // above, which points this at its flag as the program starts; without it
  // no spinner shows.
  static const bool* spinnerOpen;

  void Start() override;
  void Update() override;

  // Switches the watch off; with `save` also for later runs.
  void Disabled(bool save);
};

}  // namespace orolume
