#pragma once
#include "platform/object.h"

namespace orolume {

// Photo capture. For now only the flag that the labels read while a photo
// is being taken; the capture itself comes later.
class TakePicture : public platform::Component {
 public:
  static bool taking;
};

inline bool TakePicture::taking = false;

}  // namespace orolume
