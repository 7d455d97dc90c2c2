#pragma once
#include <string>
#include <utility>

#include "app/observers/Observer.h"

namespace orolume::app {

// The panels as they open and close, what the detail panel shows, and the
// custom position when it comes into force.
class PanelObserver : public Observer {
 public:
  void Check(AppView& app) override;

 private:
  bool detail_ = false, custom_ = false, notice_ = false, help_ = false, storage_ = false, settings_ = false,
       about_ = false;
  std::string detailTexts_;
  std::string customMessage_;
  bool customInForce_ = false;
  std::pair<double, double> customAt_;
};

}  // namespace orolume::app
