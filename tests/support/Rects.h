/*
 * Compares rectangles and points field by field with non-fatal checks, so one call can report
 * several wrong fields and the test still goes on.
 */
#pragma once
// Comparing UI rectangles and points to a thousandth of a pixel.
#include <gtest/gtest.h>

#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace orolume::testing {

constexpr float kRectTolerance = 1e-3f;

inline void ExpectRect(const platform::Rect& actual, const platform::Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, kRectTolerance);
  EXPECT_NEAR(actual.y, expected.y, kRectTolerance);
  EXPECT_NEAR(actual.width, expected.width, kRectTolerance);
  EXPECT_NEAR(actual.height, expected.height, kRectTolerance);
}

// The z of the actual point is left out of the comparison.
inline void ExpectPoint(platform::Vector3 actual, platform::Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, kRectTolerance);
  EXPECT_NEAR(actual.y, expected.y, kRectTolerance);
}

}  // namespace orolume::testing
