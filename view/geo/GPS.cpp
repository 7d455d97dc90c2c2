/*
 * Supplies the position to the rest of the program, either the device's fix or one the user chose,
 * and keeps the map and the position texts in step with it. StartGPS brings the location service
 * up and reports through its callback; after a success, UpdateLocation polls by scheduling itself
 * again each second. SetCustomLocation halts that poll, and the next call to UpdateLocation
 * returns to the device's fix. The static flags alreadySuccess and custom decide which source the
 * getters read.
 */
#include "view/geo/GPS.h"

#include <cmath>

#include "frame/StaticCoroutine.h"
#include "frame/Timeout.h"
#include "platform/core/math.h"
#include "platform/core/text.h"
#include "platform/core/time.h"
#include "platform/services/ar.h"
#include "platform/services/location.h"
#include "platform/services/sensors.h"
#include "platform/ui/text.h"
#include "view/control/HeightBar.h"
#include "view/control/InfoPanel.h"
#include "view/control/Locking.h"
#include "view/geo/GPSInfo.h"
#include "view/geo/Map.h"
#include "view/geo/OutOfRange.h"

namespace orolume {

using namespace platform;

bool GPS::alreadySuccess = false;
float GPS::errorLatitude = 24.5f;
// Lies east of maxLongitude, so the position given before a successful start counts as out of
// range.
float GPS::errorLongitude = 123.3f;
float GPS::lastLong = 0;
float GPS::lastLat = 0;
// An altitude no real fix has, so the first poll sees a change and updates the map.
float GPS::lastAlt = -999999;
bool GPS::custom = false;
bool GPS::canCheckAccuracy = false;
float GPS::accuracy = 0;
float GPS::minLatitude = 21.2f;
float GPS::maxLatitude = 26;
float GPS::minLongitude = 119.6f;
float GPS::maxLongitude = 122.5f;
float GPS::clipLat = 24.6f;
float GPS::clipLon = 120.7f;
float GPS::slope = 1.2727287f;
bool GPS::isEnabledByUser = true;
float GPS::staticLatitude = 0;
float GPS::staticLongitude = 0;

namespace {

constexpr float kDesiredAccuracyMetres = 1;
constexpr float kUpdateDistanceMetres = 1;
constexpr int kStartWaits = 20;  // one-second waits while the service initialises
constexpr float kPollSeconds = 1;
constexpr float kAccuracyArmSeconds = 7;
const char* const kDisabled = "disabled";
const char* const kTimedOut = "作業逾時，無法取得 GPS 座標";
const char* const kFailed = "無法取得 GPS 座標";
const char* const kUnknownPosition = "未知的座標";

// A state outside the table reads as "None" instead of indexing past its end.
const char* StateName(int state) {
  static const char* const kNames[] = {"None",  "Unsupported",         "CheckingAvailability", "NeedsInstall",
                                       "Installing", "Ready", "SessionInitializing", "SessionTracking"};
  return state >= 0 && state < 8 ? kNames[state] : "None";
}

const char* ReasonName(int reason) {
  static const char* const kNames[kArReasonCount] = {"None",           "Initializing",         "Relocalizing",
                                                     "InsufficientLight", "InsufficientFeatures", "ExcessiveMotion",
                                                     "Unsupported",    "CameraUnavailable"};
  return reason >= 0 && reason < kArReasonCount ? kNames[reason] : "None";
}

}  // namespace

void GPS::Start() {
  staticLatitude = static_cast<float>(latitude);
  staticLongitude = static_cast<float>(longitude);
}

void GPS::Update() {
  const float delta = Time::deltaTime();
  // A frame of no length has no rate; the last figure stays.
  if (fps && delta > 0) {
    fps->text = "FPS: " + std::to_string(Mathf::RoundToInt(1.0f / delta));
  }
}

void GPS::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) ResetCheckAccuracy();
}

// ---- the position interface ------------------------------------------------

float GPS::Latitude() {
  if (!alreadySuccess) return errorLatitude;
  if (Locking::paused) return lastLat;
  return LocationService::lastData().latitude;
}

float GPS::Longitude() {
  if (!alreadySuccess) return errorLongitude;
  if (Locking::paused) return lastLong;
  return LocationService::lastData().longitude;
}

float GPS::Altitude() {
  if (!alreadySuccess) return 0;
  if (Locking::paused) return lastAlt;
  return LocationService::lastData().altitude;
}

float GPS::GetLatitude() { return custom ? static_cast<float>(GPSInfo::latitude) : Latitude(); }
float GPS::GetLongitude() { return custom ? static_cast<float>(GPSInfo::longitude) : Longitude(); }

// Zero means that no figure is available: no successful start yet, the settling time still
// running, or location switched off.
float GPS::Accuracy() {
  if (!alreadySuccess || !canCheckAccuracy || !IsEnabledByUser(false)) return 0;
  accuracy = LocationService::lastData().horizontalAccuracy;
  return accuracy;
}

// A custom position needs no location service, so it counts as enabled unless the caller asks for
// the service's real state with ignoreCustom.
bool GPS::IsEnabledByUser(bool ignoreCustom) {
  if (custom && !ignoreCustom) return true;
  return LocationService::isEnabledByUser();
}

bool GPS::IsOutOfRange(double lat, double lon) {
  // Compared in double with the single-precision bounds widened as they are.
  const double minLat = minLatitude, maxLat = maxLatitude, minLon = minLongitude, maxLon = maxLongitude;
  // Written as a negated "inside" test so that a NaN coordinate also counts as out of range.
  if (!(minLat < lat && lat < maxLat && minLon < lon && lon < maxLon)) return true;
  const double cutLat = clipLat, cutLon = clipLon, cutSlope = slope;
  // Cuts off the north-west corner above a line rising from (minLongitude, clipLat). At longitude
  // 120.1, latitude 25.5 gives 0.9 / 0.5 = 1.8, above the slope of about 1.27 and so outside;
  // latitude 25.1 gives 1 and is inside. The test above ensures lon > minLon, so the divisor is
  // positive.
  return lat > cutLat && lon < cutLon && (lat - cutLat) / (lon - minLon) > cutSlope;
}

std::string GPS::GetFileName() {
  // Before a successful start there is no suffix, even if a custom position is set.
  if (!alreadySuccess) return "";
  return "_" + FloatText(GetLatitude()) + "_" + FloatText(GetLongitude());
}

std::string GPS::AddUnit(float value, bool isLat) {
  // The letter carries the sign and the number is written without it: -24.5 as a latitude becomes
  // 24.5°S. Zero counts as north or east.
  const char* unit = value >= 0 ? (isLat ? "N" : "E") : (isLat ? "S" : "W");
  return FloatText(std::abs(value)) + "°" + unit;
}

// ---- start ---------------------------------------------------------------------

void GPS::StartGPS(std::function<void(bool, std::string)> callback) { StartCoroutine(StartRoutine(std::move(callback))); }

Routine GPS::StartRoutine(std::function<void(bool, std::string)> callback) {
  // Asks for the service's real state, because a custom position would otherwise pass as enabled.
  if (!IsEnabledByUser(true)) {
    alreadySuccess = false;
    callback(false, kDisabled);
    co_return;
  }
  platform::Compass::SetEnabled(true);
  LocationService::Start(kDesiredAccuracyMetres, kUpdateDistanceMetres);
  int maxWait = kStartWaits;
  while (LocationService::status() == LocationServiceStatus::Initializing && maxWait > 0) {
    co_await WaitForSeconds(1);
    --maxWait;
  }
  bool success = false;
  std::string message;
  if (maxWait == 0) {
    message = kTimedOut;
  } else if (LocationService::status() != LocationServiceStatus::Running) {
    // A service that stopped gives no fixes, so it is not a successful start.
    message = kFailed;
  } else {
    success = true;
  }
  // Set before the callback runs, so that the callback can already call UpdateLocation, which
  // returns at once while this is false.
  alreadySuccess = success;
  if (success) ResetCheckAccuracy();
  callback(success, message);
}

void GPS::ResetCheckAccuracy() {
  canCheckAccuracy = false;
  // Stops the earlier timer, which would otherwise switch the check on before the full 7 seconds
  // since this reset had passed.
  StaticCoroutine::Stop(checkAccuracyTimeout);
  checkAccuracyTimeout = Timeout::Set([] { canCheckAccuracy = true; }, kAccuracyArmSeconds);
}

// ---- poll and custom position ------------------------------------------------

void GPS::UpdateLocation() {
  // Returns without scheduling another poll, so polling begins only with a call made after a
  // successful start.
  if (!alreadySuccess) return;
  // While paused, the getters return these same last values, so nothing counts as moved and the
  // map stays put unless a custom position is being left.
  const bool moving = lastLong != Longitude() || lastLat != Latitude();
  if (custom || moving || lastAlt != Altitude()) {
    lastLong = Longitude();
    lastLat = Latitude();
    lastAlt = Altitude();
    if (IsOutOfRange(lastLat, lastLong)) {
      if (outOfRange) outOfRange->Open(false);
    } else {
      if (outOfRange) outOfRange->Close();
      if (map) terrainAltitude = map->UpdateLocation(lastLong, lastLat, lastAlt);
    }
  }
  // Cleared after the test above, which uses it to force the map back to the fix, and before
  // UpdateInfo, which then shows the fix.
  custom = false;
  UpdateInfo(moving);
  // A direct call may come while a poll is pending; without this, two chains of polls would run
  // side by side.
  StopUpdateLocationTimeout();
  Ref<GPS> self(this);
  updateLocationTimeout = Timeout::Set(
      [self] {
        if (self) self->UpdateLocation();
      },
      kPollSeconds);
}

void GPS::StopUpdateLocationTimeout() { StaticCoroutine::Stop(updateLocationTimeout); }

void GPS::SetCustomLocation() {
  custom = true;
  // A pending poll would clear custom and move the map back to the device's fix.
  StopUpdateLocationTimeout();
  if (map) terrainAltitude = map->UpdateLocation(GPSInfo::longitude, GPSInfo::latitude, 0);
  UpdateInfo(false);
  if (outOfRange) outOfRange->Close();
}

// ---- texts -----------------------------------------------------------------------

void GPS::UpdateInfo(bool isMoving) {
  if (alreadySuccess && text) {
    const LocationInfo fix = LocationService::lastData();
    const float view = map ? map->location.y : 0;
    const bool sessionOn = arSession && arSession->enabled();
    text->text = "N: " + FloatText(fix.latitude) + " E: " + FloatText(fix.longitude) + " (" +
                 FloatText(fix.horizontalAccuracy) + ")\nGPS: " + FloatText(fix.altitude) + " (" +
                 FloatText(fix.verticalAccuracy) + ")\nTerrain: " + FloatText(terrainAltitude) +
                 "\nView: " + FloatText(view) + "\nAR Session: " + StateName(ARSession::state()) + " " +
                 (sessionOn ? "True" : "False") + "\nNot Tracking Reason: " + ReasonName(ARSession::notTrackingReason());
  }
  UpdateAltitude();
  const std::string position = alreadySuccess || custom
                                   ? AddUnit(GetLatitude(), true) + "  " + AddUnit(GetLongitude(), false)
                                   : std::string(kUnknownPosition);
  if (infoPanel) {
    infoPanel->Set(position, custom);
    infoPanel->Moving(isMoving);
  }
  if (outOfRange) {
    // Shows the device's position even when a custom one is in use, unlike the info panel above.
    outOfRange->Set(alreadySuccess ? AddUnit(Latitude(), true) + "\n" + AddUnit(Longitude(), false) : "\n");
  }
}

int GPS::UpdateAltitude() {
  const float view = map ? map->location.y : 0;
  // Saturating conversions: the view height follows the fix's altitude, which may be any float.
  const int ground = std::max(0, Mathf::FloorToInt(view));
  const float h = HeightBar::altitude;
  int d = 0;
  if (h > 0) {
    d = Mathf::CeilToInt(h);
  } else if (h < 0) {
    // Whole metres are rounded away from zero, and a descent stops at height 0. With ground 812,
    // an h of 3.2 gives "812+4m" and -3.2 gives "812-4m"; with ground 2, -3.2 is held at -2.
    d = std::max(Mathf::FloorToInt(h), -ground);
  }
  std::string altitude = "  " + std::to_string(ground);
  // std::to_string writes the minus itself, so only the plus has to be added.
  if (d != 0) altitude += (d > 0 ? "+" : "") + std::to_string(d);
  altitude += "m";
  if (infoPanel) infoPanel->SetAltitude(altitude);
  return d;
}

}  // namespace orolume
