#pragma once
#include "app/observers/Observer.h"

namespace orolume::app {

// The centre toast, such as the leave prompt, as it shows.
class PromptObserver : public Observer {
 public:
  void Check(AppView& app) override;

 private:
  bool shown_ = false;
};

}  // namespace orolume::app
