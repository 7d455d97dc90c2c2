#pragma once
#include <cstdint>
#include <string>

#include "app/observers/Observer.h"

namespace orolume::app {

// The status strip: its texts and which of its marks show, once they have
// held for a moment, so that a height that runs while the height bar is
// held shows where it settles rather than every metre on the way.
class StatusStripObserver : public Observer {
 public:
  void Check(AppView& app) override;

 private:
  std::string shown_;
  std::string pending_;
  double pendingSince_ = 0;
};

}  // namespace orolume::app
