#pragma once
#include <cstddef>

#include "app/observers/Observer.h"

namespace orolume::app {

// What the app asked of the phone, from the phone's own record: photos and
// screenshots saved, the move to the background, toasts, permission
// dialogs, system pages, addresses, AR session resets and clipboard writes;
// and the app coming to the front again.
class PhoneRecordObserver : public Observer {
 public:
  explicit PhoneRecordObserver(const platform::device::Device& device) : inFront_(device.app.hasFocus) {}
  void Check(AppView& app) override;

 private:
  std::size_t photos_ = 0, bridgeCalls_ = 0, toasts_ = 0, dialogs_ = 0, pages_ = 0, urls_ = 0, refused_ = 0,
              screenshots_ = 0, clipboard_ = 0;
  int resets_ = 0;
  bool inFront_;
};

}  // namespace orolume::app
