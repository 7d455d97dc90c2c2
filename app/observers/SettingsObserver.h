#pragma once
#include <string>
#include <utility>
#include <vector>

#include "app/observers/Observer.h"

namespace orolume::app {

// The display settings as the app holds them, with the quality step in
// force: listed when the main view loads, then each one as it changes.
class SettingsObserver : public Observer {
 public:
  void Check(AppView& app) override;

 private:
  std::vector<std::pair<const char*, std::string>> last_;
};

}  // namespace orolume::app
