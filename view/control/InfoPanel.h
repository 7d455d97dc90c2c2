#pragma once
#include <string>

#include "platform/core/object.h"

namespace orolume {

// The status strip; for now it keeps the texts it is given.
class InfoPanel : public platform::Component {
 public:
  static bool gpsWarning;
  static bool outOfAccuracy;

  std::string position;
  bool locked = false;
  std::string altitude;
  bool moving = false;

  void Set(const std::string& text, bool isLock) {
    position = text;
    locked = isLock;
  }
  void SetAltitude(const std::string& text) { altitude = text; }
  void Moving(bool isMoving) { moving = isMoving; }
};

inline bool InfoPanel::gpsWarning = false;
inline bool InfoPanel::outOfAccuracy = false;

}  // namespace orolume
