#pragma once
#include "app/observers/Observer.h"

namespace orolume::app {

// The view's adjusters: each ruler's correction, the viewing distance, the
// height offset and the roll bar once their value settles (changed since it
// was last reported, and unchanged since the frame before); and the view
// freezing and going live again.
class AdjusterObserver : public Observer {
 public:
  AdjusterObserver();
  void Check(AppView& app) override;

 private:
  struct Settled {
    const char* what;
    const char* unit;
    int decimals;
    float shown;
    float last;
    void Check(float now, Timeline& timeline);
  };
  Settled fov_, horizon_, height_, distance_, roll_;
  bool frozen_ = false;
};

}  // namespace orolume::app
