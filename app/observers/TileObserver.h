#pragma once
#include "app/observers/Observer.h"

namespace orolume::app {

// Each tile as it arrives: real tiles by their scenes, placeholders by their
// copies of the template.
class TileObserver : public Observer {
 public:
  void Check(AppView& app) override;

 private:
  int scenesSeen_ = 1;
  int placeholdersSeen_ = 0;
};

}  // namespace orolume::app
