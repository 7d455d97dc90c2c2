/*
 * Feeds texts to ParseNumber from one table that lists both what it reads and what it refuses. An
 * accepted text must give exactly the double beside it, and a refused one an empty optional, so a
 * zero can't pass for a failure.
 */
#include "platform/core/number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orolume::platform {
namespace {

struct Case {
  std::string text;
  std::optional<double> value;  // none: refused
};

// The rows mark both ends of the range: 5e-324 is read, but 1e-400 is refused rather than becoming
// 0, and 1e400 rather than becoming infinity. The last row gives its length because a plain
// literal would end at the NUL and turn into "1".
const Case kCases[] = {
    {"24.5", 24.5},
    {"-0.5", -0.5},
    {"+3", 3},
    {"0", 0},
    {"120.9573", 120.9573},
    {"1e1", 10},
    {"1E+2", 100},
    {"2.5e-3", 0.0025},
    {".5", 0.5},
    {"5.", 5},
    {"-90", -90},
    {"00012", 12},
    {"1.7976931348623157e308", 1.7976931348623157e308},
    {"5e-324", 5e-324},
    // Refused.
    {"", std::nullopt},
    {"24,5", std::nullopt},
    {"1,000", std::nullopt},
    {"24.5abc", std::nullopt},
    {" 24.5", std::nullopt},
    {"24.5 ", std::nullopt},
    {"\t1", std::nullopt},
    {"1\n", std::nullopt},
    {"nan", std::nullopt},
    {"NaN", std::nullopt},
    {"-nan", std::nullopt},
    {"inf", std::nullopt},
    {"-inf", std::nullopt},
    {"Infinity", std::nullopt},
    {"0x1A", std::nullopt},
    {"0x1p3", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {".", std::nullopt},
    {"-.", std::nullopt},
    {"e5", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"1e2.5", std::nullopt},
    {"--1", std::nullopt},
    {"+-1", std::nullopt},
    {"1.2.3", std::nullopt},
    {"1e400", std::nullopt},
    {"-1e400", std::nullopt},
    {"1e-400", std::nullopt},
    {"1_000", std::nullopt},
    {"\xef\xbc\x91\xef\xbc\x92", std::nullopt},  // full-width digits
    {std::string("1\0", 2), std::nullopt},
};

TEST(ParseNumber, AcceptsPlainDecimalsAndExponentsOnly) {
  for (const Case& c : kCases) {
    const std::optional<double> got = ParseNumber(c.text);
    // This ends the test on a mismatch, so the dereference below never meets an empty optional.
    ASSERT_EQ(got.has_value(), c.value.has_value()) << "'" << c.text << "'";
    if (c.value) {
      EXPECT_EQ(*got, *c.value) << "'" << c.text << "'";
    }
  }
}

}  // namespace
}  // namespace orolume::platform
