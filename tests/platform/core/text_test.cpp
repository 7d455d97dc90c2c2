/*
 * Checks how numbers become text, with tables of values and the exact strings expected. FloatText
 * and DoubleText keep a number of significant digits and turn to scientific form by exponent,
 * while FixedText keeps a number of decimals at any size. In these three, exact ties go away from
 * zero, negative zero loses its sign, and NaN and infinities become words. IntText is checked at
 * zero, below zero and at the lowest value.
 */
#include "platform/core/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace orolume::platform {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Trailing zeros are dropped, so 100.0f gives "100". Rounding comes before the choice of form:
// 1e-5f lies just under 1E-05, yet at seven digits it rounds up to it and is written with exponent
// -5.
TEST(FloatText, SevenSignificantDigits) {
  struct Case {
    float v;
    std::string text;
  };
  const Case cases[] = {
      {120.95732f, "120.9573"},
      {23.47009f, "23.47009"},
      {100.0f, "100"},
      {0.5f, "0.5"},
      {-3.25f, "-3.25"},
      {1234567.0f, "1234567"},
      {0.0001f, "0.0001"},
      {0.1f, "0.1"},
      {0.00012345678f, "0.0001234568"},
      {9999999.0f, "9999999"},
      {0.0f, "0"},
      {-0.0f, "0"},
      // Exact ties at the seventh digit go away from zero.
      {1234567.5f, "1234568"},
      {1234568.5f, "1234569"},
      {-123456.25f, "-123456.3"},
      {12345665.0f, "1.234567E+07"},
      // Scientific from exponent 7 up and from -5 down, judged after rounding:
      // 1E-05f is 9.99999975E-06 in binary.
      {1e7f, "1E+07"},
      {1.5e7f, "1.5E+07"},
      {1e-4f, "0.0001"},
      {1e-5f, "1E-05"},
      {1.5e-5f, "1.5E-05"},
      {1e-6f, "1E-06"},
      {-1.5e-6f, "-1.5E-06"},
      {std::numeric_limits<float>::max(), "3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatText(c.v), c.text) << c.text;
}

// Scientific form starts at exponent 15 here, again after rounding: 999999999999999.5 becomes
// "1E+15". A float widened to double shows its binary error, so 23.47f gives "23.4699993133545",
// while 0.1 + 0.2 rounds back to "0.3".
TEST(DoubleText, FifteenSignificantDigits) {
  struct Case {
    double v;
    std::string text;
  };
  const Case cases[] = {
      {120.95732, "120.95732"},
      {0.1 + 0.2, "0.3"},
      {23.47009f, "23.4700908660889"},
      {23.47f, "23.4699993133545"},
      {2.0 / 3, "0.666666666666667"},
      {-1.5, "-1.5"},
      {999999999999999.0, "999999999999999"},
      {12345678901234.25, "12345678901234.3"},
      {999999999999999.5, "1E+15"},
      {1e15, "1E+15"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {0.000001, "1E-06"},
      {1e300, "1E+300"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {-0.0, "0"},
      {std::nan(""), "NaN"},
      {-kInf, "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(DoubleText(c.v), c.text) << c.text;
}

// A tie is judged on the binary value and not on the decimal literal. 0.0625 is exact, so three
// decimals give "0.063" where rounding half to even would give "0.062"; 1.0005 is stored slightly
// below its tie and gives "1.000".
TEST(FixedText, RoundsExactTiesAwayFromZero) {
  struct Case {
    int decimals;
    double v;
    std::string text;
  };
  const Case cases[] = {
      {1, 0.25, "0.3"},
      {1, -0.25, "-0.3"},
      // In binary 0.35 and 0.15 lie below the tie, 0.05 above it.
      {1, 0.35, "0.3"},
      {1, 0.15, "0.1"},
      {1, 0.05, "0.1"},
      {1, -0.04, "0.0"},
      {1, -0.0, "0.0"},
      {1, 1e20, "100000000000000000000.0"},
      {3, 0.5, "0.500"},
      {3, 12.3456, "12.346"},
      {3, 0.0625, "0.063"},
      {3, -0.0625, "-0.063"},
      {3, 1.0005, "1.000"},
      {3, 2.675, "2.675"},
      {3, -0.0004, "0.000"},
      {3, 1000000000.0625, "1000000000.063"},
      {0, 2.5, "3"},
      {0, 0.5, "1"},
      {0, -2.5, "-3"},
      {0, 99.6, "100"},
      {0, -0.4, "0"},
      // Half a unit is one binary step here.
      {0, 4503599627370494.5, "4503599627370495"},
      {2, 0.125, "0.13"},
      {1, std::nan(""), "NaN"},
      {3, kInf, "Infinity"},
      {0, -kInf, "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(FixedText(c.v, c.decimals), c.text) << c.text;

  // The short forms must agree with FixedText at 0, 1 and 3 decimals, and the first two values are
  // ties that would show a different rounding.
  EXPECT_EQ(TextF0(2.5), "3");
  EXPECT_EQ(TextF1(0.25), "0.3");
  EXPECT_EQ(TextF3(0.5), "0.500");
}

TEST(IntText, WholeRange) {
  EXPECT_EQ(IntText(0), "0");
  EXPECT_EQ(IntText(-42), "-42");
  // The magnitude of this value doesn't fit in a long long, so code that negates first and then
  // prints the digits would overflow here.
  EXPECT_EQ(IntText(LLONG_MIN), "-9223372036854775808");
}

}  // namespace
}  // namespace orolume::platform
