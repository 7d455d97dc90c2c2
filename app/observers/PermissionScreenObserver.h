#pragma once
#include <string>

#include "app/observers/Observer.h"
#include "platform/core/object.h"
#include "startup/CheckPermission.h"

namespace orolume::app {

// The permission screen of the first scene: when it shows, its message and
// its button's caption.
class PermissionScreenObserver : public Observer {
 public:
  PermissionScreenObserver();
  void Check(AppView& app) override;

 private:
  platform::Ref<CheckPermission> screen_;
  bool visible_ = false;
  std::string message_, caption_;
};

}  // namespace orolume::app
