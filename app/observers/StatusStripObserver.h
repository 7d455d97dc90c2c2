#pragma once
#include <string>

#include "app/observers/Observer.h"

namespace orolume::app {

// The status strip: its texts and which of its marks show.
class StatusStripObserver : public Observer {
 public:
  void Check(AppView& app) override;

 private:
  std::string shown_;
};

}  // namespace orolume::app
