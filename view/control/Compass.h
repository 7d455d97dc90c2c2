#pragma once
#include "platform/core/object.h"

namespace orolume {

// The compass button of the header, which aligns the view with north. Until
// it lands the north offset is 0 and switching its lock does nothing.
class Compass : public platform::Component {
 public:
  float rotationOffset = 0;
  platform::Ref<platform::Transform> pointer;  // the needle

  void SetActive(bool active) { (void)active; }
  void UpdateNorth(bool force, bool fast) {
    (void)force;
    (void)fast;
  }
};

}  // namespace orolume
