#pragma once
#include "app/observers/Observer.h"

namespace orolume::app {

// What the status bar and the view's touch feedback show as they change:
// the theming once it is done, the drag hint showing and going, the
// precision-mode indicator, the tap ripple.
class FeedbackObserver : public Observer {
 public:
  void Check(AppView& app) override;

 private:
  bool themed_ = false;
  int hintStep_ = 0;
  bool hintShown_ = false;  // a hint may go without ever showing
  bool slow_ = false;
  bool rippling_ = false;
  float rippleRate_ = 0;
};

}  // namespace orolume::app
