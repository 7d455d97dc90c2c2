#pragma once
#include <string>

#include "app/observers/Observer.h"

namespace orolume::app {

// The warning banner under the header: its text whenever it opens or
// changes, and its closing.
class TrackingBannerObserver : public Observer {
 public:
  void Check(AppView& app) override;

 private:
  bool open_ = false;
  std::string warning_;
};

}  // namespace orolume::app
