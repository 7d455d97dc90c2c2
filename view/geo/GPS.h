#pragma once
#include <functional>
#include <string>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace orolume::platform {
class Text;
}

namespace orolume {

class InfoPanel;
class Map;
class OutOfRange;

// The location service for the whole app: the position interface that every
// other part reads, and the scene's one instance that starts the service,
// polls it once a second and moves the terrain world to each new position.
class GPS : public platform::Component {
 public:
  static bool alreadySuccess;
  static float errorLatitude;
  static float errorLongitude;
  static float lastLong;
  static float lastLat;
  static float lastAlt;
  static bool custom;
  static bool canCheckAccuracy;
  static float accuracy;
  static float minLatitude;
  static float maxLatitude;
  static float minLongitude;
  static float maxLongitude;
  static float clipLat;
  static float clipLon;
  static float slope;
  static bool isEnabledByUser;
  static float staticLatitude;
  static float staticLongitude;

  // Scene references.
  platform::Ref<Map> map;
  platform::Ref<OutOfRange> outOfRange;
  platform::Ref<InfoPanel> infoPanel;
  platform::Ref<platform::Text> text;
  platform::Ref<platform::Text> fps;
  platform::Ref<platform::Component> arSession;
  double latitude = 25.00227;
  double longitude = 121.45759;

  float terrainAltitude = 0;
  platform::Coroutine updateLocationTimeout;
  platform::Coroutine checkAccuracyTimeout;

  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;

  // The position interface.
  static float Latitude();
  static float Longitude();
  static float Altitude();
  static float GetLatitude();
  static float GetLongitude();
  static float Accuracy();
  static bool IsEnabledByUser(bool ignoreCustom);
  static bool IsOutOfRange(double lat, double lon);
  static std::string GetFileName();
  static std::string AddUnit(float value, bool isLat);

  // Starts the location service; the callback gets (successful, message)
  // exactly once; "disabled" means location is switched off.
  void StartGPS(std::function<void(bool, std::string)> callback);
  // One poll now, then one every second.
  void UpdateLocation();
  void SetCustomLocation();
  int UpdateAltitude();
  void UpdateInfo(bool isMoving);
  void ResetCheckAccuracy();
  void StopUpdateLocationTimeout();

 private:
  platform::Routine StartRoutine(std::function<void(bool, std::string)> callback);
};

}  // namespace orolume
