#pragma once
#include "app/observers/Observer.h"

namespace orolume::app {

// The developer overlay: available once its folder is seen, and each time
// it shows or hides.
class OverlayObserver : public Observer {
 public:
  void Check(AppView& app) override;

 private:
  bool available_ = false;
  bool shown_ = false;
};

}  // namespace orolume::app
