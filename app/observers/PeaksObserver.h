#pragma once
#include <optional>
#include <vector>

#include "app/observers/Observer.h"

namespace orolume::app {

// The peaks in sight, once the neighbourhood is in and a whole pass has run
// over it, and again whenever a whole pass finds another set (a new
// position, new tiles); and the labels just before a drag.
class PeaksObserver : public Observer {
 public:
  void Check(AppView& app) override;

 private:
  std::optional<std::vector<int>> listed_;
  bool listedBeforeDrag_ = false;
  int standing_ = -1;
};

}  // namespace orolume::app
