#pragma once
#include <cstddef>

#include "app/observers/Observer.h"

namespace orolume::app {

// The banner advert: each step of the ads service, the banner showing and
// hiding, and why no advert shows when consent does not allow one.
class AdsObserver : public Observer {
 public:
  void Check(AppView& app) override;

 private:
  std::size_t progress_ = 0;
  bool drawn_ = false;
  bool noAdvertSaid_ = false;
};

}  // namespace orolume::app
