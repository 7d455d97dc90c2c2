#pragma once
#include <cstddef>
#include <ostream>

#include "app/observers/Observer.h"

namespace orolume::app {

// The errors the app logs, on the timeline as they happen; those of the
// boot, before the first frame, too.
class LogObserver : public Observer {
 public:
  void Check(AppView& app) override;

 private:
  std::size_t seen_ = 0;
};

}  // namespace orolume::app
