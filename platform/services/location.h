#pragma once
// The phone's location service, as the engine offers it to the app.

namespace orolume::platform {

enum class LocationServiceStatus { Stopped, Initializing, Running, Failed };

struct LocationInfo {
  float latitude = 0;            // degrees
  float longitude = 0;           // degrees
  float altitude = 0;            // metres
  float horizontalAccuracy = 0;  // metres
  float verticalAccuracy = 0;    // metres
  double timestamp = 0;          // local wall-clock seconds since 1970 when the fix was taken
};

class LocationService {
 public:
  static bool isEnabledByUser();
  // Starting a service that is starting or running changes nothing; after a
  // failure or a Stop it starts over.
  static void Start(float desiredAccuracyInMeters, float updateDistanceInMeters);
  static void Stop();
  static LocationServiceStatus status();
  // The latest fix while running; all zeros before there is one.
  static LocationInfo lastData();
};

}  // namespace orolume::platform
