/*
 * Evaluates the projection in double precision and narrows only at the very end: the constructor
 * derives both eccentricities from the two axes, Project runs the series on them, and
 * Cal_lonlat_To_twd97 rounds its result to float.
 */
#include "view/geo/CoordinateTransform.h"

#include <cmath>

namespace orolume {

const double CoordinateTransform::a = 6378137.0;
const double CoordinateTransform::b = 6356752.3142451;

namespace {
constexpr double kPi = 3.141592653589793;
}

CoordinateTransform::CoordinateTransform()
    : lon0(2.111848394913139),
      k0(0.9999),
      dx(250000),
      dy(0),
      e(1 - std::pow(b, 2) / std::pow(a, 2)),
      e2((1 - std::pow(b, 2) / std::pow(a, 2)) / (std::pow(b, 2) / std::pow(a, 2))) {}

platform::Vector2 CoordinateTransform::Cal_lonlat_To_twd97(double lon, double lat) const {
  double x = 0;
  double y = 0;
  Project(lon, lat, x, y);
  // Near a northing of 2,700,000 neighbouring floats lie 0.25 m apart, near an easting of 250,000
  // about 0.016 m.
  return {static_cast<float>(x), static_cast<float>(y)};
}

void CoordinateTransform::Project(double lon, double lat, double& x, double& y) const {
  const double phi = lat * kPi / 180;
  // Brings the longitude into [-180, 180), so whole turns do not change the result: 481 gives
  // floor(661 / 360) = 1 and becomes 121.
  const double wrapped = lon - std::floor((lon + 180) / 360) * 360;
  const double dl = wrapped * kPi / 180 - lon0;

  const double sinPhi = std::sin(phi);
  const double cosPhi = std::cos(phi);
  const double tanPhi = std::tan(phi);

  const double n = a / std::sqrt(1 - e * std::pow(sinPhi, 2));
  const double t = std::pow(tanPhi, 2);
  const double c = e2 * std::pow(cosPhi, 2);
  const double aa = dl * cosPhi;

  const double m =
      a * ((1 - e / 4 - 3 * std::pow(e, 2) / 64 - 5 * std::pow(e, 3) / 256) * phi -
           (3 * e / 8 + 3 * std::pow(e, 2) / 32 + 45 * std::pow(e, 3) / 1024) * std::sin(2 * phi) +
           (15 * std::pow(e, 2) / 256 + 45 * std::pow(e, 3) / 1024) * std::sin(4 * phi) -
           (35 * std::pow(e, 3) / 3072) * std::sin(6 * phi));

  // On the central meridian aa is 0, which leaves x = dx and y = dy + k0 * m. Odd powers of aa
  // make the easting offset change sign across it.
  x = dx + k0 * n *
               (aa + (1 - t + c) * std::pow(aa, 3) / 6 +
                (5 - 18 * t + std::pow(t, 2) + 72 * c - 58 * e2) * std::pow(aa, 5) / 120);
  y = dy + k0 * (m + n * tanPhi *
                         (std::pow(aa, 2) / 2 + (5 - t + 9 * c + 4 * std::pow(c, 2)) * std::pow(aa, 4) / 24 +
                          (61 - 58 * t + std::pow(t, 2) + 600 * c - 330 * e2) * std::pow(aa, 6) / 720));
}

}  // namespace orolume
