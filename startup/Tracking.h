#pragma once

namespace orolume {

// The tracking banner's flags; the banner itself arrives later.
class Tracking {
 public:
  static bool onReady;  // the start-up screen has gone; start watching
  static bool open;     // the banner shows; the compass strip hides meanwhile
  static bool canCheckTracking;
  static bool canCheckGPS;
  static bool canCheckGPSEnabled;
};

inline bool Tracking::onReady = false;
inline bool Tracking::open = false;
inline bool Tracking::canCheckTracking = true;
inline bool Tracking::canCheckGPS = true;
inline bool Tracking::canCheckGPSEnabled = true;

}  // namespace orolume
