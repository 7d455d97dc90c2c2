#pragma once
#include "platform/core/object.h"

namespace orolume {

// Its panel arrives with its own change; until then it is never open.
class CameraPermission : public platform::Component {
 public:
  static bool open;
};

inline bool CameraPermission::open = false;

}  // namespace orolume
