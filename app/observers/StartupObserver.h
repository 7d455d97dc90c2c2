#pragma once
#include <string>

#include "app/observers/Observer.h"

namespace orolume::app {

// The main scene as it loads, with its catalogue, and the start-up screen:
// its messages, the first map load's steps and its closing.
class StartupObserver : public Observer {
 public:
  void Check(AppView& app) override;

 private:
  void FindMap(AppView& app);
  std::string message_;
  int mapStep_ = 0;
  bool screenOpen_ = true;
};

}  // namespace orolume::app
