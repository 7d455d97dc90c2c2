/*
 * Compares the conversion from longitude and latitude to TWD97 / TM2 zone 121 with the PROJ
 * library over a grid, then checks single points that need no reference: the central meridian,
 * wrapped longitudes and places far away. Project gives doubles and Cal_lonlat_To_twd97 gives
 * floats, so the two are held to different tolerances. No state is shared between the tests.
 */
#include "view/geo/CoordinateTransform.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>

namespace orolume {
namespace {

// The float spacing at a value: half of it is the most that rounding moves it.
double HalfSpacing(double v) {
  // Near 2.65e6 floats lie 0.25 apart, so this returns 0.125; near 250000 they lie 1/64 apart and
  // it returns about 0.0078.
  const float f = static_cast<float>(v);
  return (std::nextafter(f, INFINITY) - f) * 0.5;
}

TEST(CoordinateTransform, AgreesWithProjOverTheCoveredRegion) {
  PJ_CONTEXT* context = proj_context_create();
  // TWD97 geographic to TWD97 / TM2 zone 121, longitude first.
  PJ* raw = proj_create_crs_to_crs(context, "EPSG:3824", "EPSG:3826", nullptr);
  // Fatal, because the calls below need a valid transformation.
  ASSERT_NE(raw, nullptr) << "PROJ has no EPSG:3824 to EPSG:3826";
  // Returns a new object, so the raw one is released separately and only the normalised one is
  // used from here on.
  PJ* projection = proj_normalize_for_visualization(context, raw);
  proj_destroy(raw);

  const CoordinateTransform transform;
  double worstRaw = 0;
  // The small surplus in both limits keeps the last row and column in spite of the rounding that
  // repeated addition gathers: 25 latitudes by 30 longitudes.
  for (double lat = 21.2; lat <= 26.0001; lat += 0.2) {
    for (double lon = 119.6; lon <= 122.5001; lon += 0.1) {
      const PJ_COORD expected = proj_trans(projection, PJ_FWD, proj_coord(lon, lat, 0, 0));
      double x = 0, y = 0;
      transform.Project(lon, lat, x, y);
      worstRaw = std::max({worstRaw, std::abs(x - expected.xy.x), std::abs(y - expected.xy.y)});
      EXPECT_NEAR(x, expected.xy.x, 1e-4) << lon << ", " << lat;
      EXPECT_NEAR(y, expected.xy.y, 1e-4) << lon << ", " << lat;
      const auto rounded = transform.Cal_lonlat_To_twd97(lon, lat);
      // The float result may be off by its own rounding plus the 0.1 mm already granted to the
      // double result.
      EXPECT_LE(std::abs(rounded.x - expected.xy.x), HalfSpacing(expected.xy.x) + 1e-4) << lon << ", " << lat;
      EXPECT_LE(std::abs(rounded.y - expected.xy.y), HalfSpacing(expected.xy.y) + 1e-4) << lon << ", " << lat;
    }
  }
  // Goes into the test report only; the checks above decide the outcome.
  RecordProperty("worst_difference_m", std::to_string(worstRaw));
  // The projection belongs to the context, so it is released first.
  proj_destroy(projection);
  proj_context_destroy(context);
}

TEST(CoordinateTransform, CentralMeridianAndEquator) {
  const CoordinateTransform t;
  const auto origin = t.Cal_lonlat_To_twd97(121, 0);
  EXPECT_EQ(origin.x, 250000.0f);
  EXPECT_EQ(origin.y, 0.0f);

  const auto onMeridian = t.Cal_lonlat_To_twd97(121, 24);
  EXPECT_EQ(onMeridian.x, 250000.0f);
  double x = 0, y = 0;
  t.Project(121, 24, x, y);
  // The float version has to be the double result rounded once, with no other difference.
  EXPECT_EQ(onMeridian.y, static_cast<float>(y));
  EXPECT_EQ(std::fmod(onMeridian.y, 0.25f), 0.0f) << "floats near 2.65e6 are 0.25 m apart";
}

TEST(CoordinateTransform, EastingGrowsEastOfTheMeridian) {
  const CoordinateTransform t;
  for (double lat : {21.5, 23.5, 25.5}) {
    // A thousandth of a degree is about 100 m here, far more than the float spacing, so the
    // comparison cannot be lost to rounding.
    EXPECT_GT(t.Cal_lonlat_To_twd97(121.001, lat).x, 250000.0f);
    EXPECT_LT(t.Cal_lonlat_To_twd97(120.999, lat).x, 250000.0f);
  }
}

TEST(CoordinateTransform, LongitudesWrap) {
  const CoordinateTransform t;
  const auto base = t.Cal_lonlat_To_twd97(121, 23.5);
  // 121 + 360 and 121 - 360, which must match the base point exactly and not just closely.
  for (double lon : {481.0, -239.0}) {
    const auto wrapped = t.Cal_lonlat_To_twd97(lon, 23.5);
    EXPECT_EQ(wrapped.x, base.x) << lon;
    EXPECT_EQ(wrapped.y, base.y) << lon;
  }
  // Both name the same meridian, 59 degrees east of 121, and have to land on the same side.
  const auto at180 = t.Cal_lonlat_To_twd97(180, 10);
  const auto atMinus180 = t.Cal_lonlat_To_twd97(-180, 10);
  EXPECT_EQ(at180.x, atMinus180.x);
  EXPECT_EQ(at180.y, atMinus180.y);
}

TEST(CoordinateTransform, FarPointsStillGiveFiniteResults) {
  const CoordinateTransform t;
  // Far outside the zone the coordinates carry no useful accuracy, so the check asks only that no
  // infinity or NaN comes out.
  for (auto [lon, lat] : {std::pair{-70.0, -33.0}, std::pair{121.0, -45.0}, std::pair{10.0, 60.0}}) {
    const auto p = t.Cal_lonlat_To_twd97(lon, lat);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << lon << ", " << lat;
  }
}

}  // namespace
}  // namespace orolume
