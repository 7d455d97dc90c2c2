#pragma once
#include "platform/core/math.h"

namespace orolume {

// TWD97 transverse Mercator: longitude and latitude in degrees to easting and
// northing in metres, by the forward series with the meridian-distance
// series, latitude of origin 0.
class CoordinateTransform {
 public:
  static const double a;  // semi-major axis, metres
  static const double b;  // semi-minor axis, metres

  double lon0;  // central meridian, radians (121° E)
  double k0;    // scale on the central meridian
  int dx;       // false easting, metres
  int dy;       // false northing, metres
  double e;     // first eccentricity, squared
  double e2;    // second eccentricity, squared

  CoordinateTransform();

  // (easting, northing), each rounded to the nearest single-precision value.
  platform::Vector2 Cal_lonlat_To_twd97(double lon, double lat) const;
  // The same before the rounding.
  void Project(double lon, double lat, double& x, double& y) const;
};

}  // namespace orolume
