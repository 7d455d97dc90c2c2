#pragma once
#include <vector>

#include "app/observers/Observer.h"

namespace orolume::app {

// The peak the user selected, and the members of a tap cluster.
class SelectionObserver : public Observer {
 public:
  void Check(AppView& app) override;

 private:
  int selected_ = -1;
  std::vector<int> cluster_;
};

}  // namespace orolume::app
