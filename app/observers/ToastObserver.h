#pragma once
#include "app/observers/Observer.h"
#include "platform/core/routine.h"

namespace orolume::app {

// The app's own toasts, at the bottom and in the centre (the leave prompt):
// each one as it is shown, also again while the one before still fades.
class ToastObserver : public Observer {
 public:
  void Check(AppView& app) override;

 private:
  // Each showing starts the toast's timeout afresh.
  platform::Coroutine bottomShown_, centreShown_;
};

}  // namespace orolume::app
