#pragma once
#include "platform/core/object.h"

namespace orolume {

// The banner advert; until it lands, being told it may show does nothing.
class Advertisement : public platform::Component {
 public:
  virtual void OnReady() {}
  virtual void Open() {}
};

}  // namespace orolume
