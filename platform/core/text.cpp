#include "platform/core/text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace orolume::platform {
namespace {

constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;
// The lowest decimal exponent still written in fixed point.
constexpr int kLowestFixedExponent = -4;
constexpr int kMantissaBits = 53;

// glibc rounds correctly under the default rounding mode, ties to even.
std::string Print(const char* format, int precision, double v) {
  const int length = std::snprintf(nullptr, 0, format, precision, v);
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, format, precision, v);
  return text;
}

// Whether v lies exactly halfway between two neighbours kept with `decimals`
// places (a negative count keeps tens, hundreds, ...): that is when v * 2 *
// 10^decimals is an odd integer, which the binary form of v tells exactly.
bool IsExactTie(double v, int decimals) {
  if (v == 0) return false;
  int binaryExponent;
  const double fraction = std::frexp(std::fabs(v), &binaryExponent);
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, kMantissaBits));
  const int zeros = std::countr_zero(mantissa);
  mantissa >>= zeros;
  // Now |v| = mantissa * 2^exponent with an odd mantissa.
  const int exponent = binaryExponent - kMantissaBits + zeros;
  if (decimals >= 0) return exponent == -(decimals + 1);
  const int tens = -decimals;
  if (exponent != tens - 1) return false;
  std::uint64_t power = 1;
  for (int i = 0; i < tens; ++i) {
    if (power > mantissa / 5) return false;
    power *= 5;
  }
  return mantissa % power == 0;
}

// Ties go away from zero: one step outwards puts v just past the tie, and no
// nearer than that to the next rounding boundary.
double AwayFromTie(double v, int decimals) {
  if (!IsExactTie(v, decimals)) return v;
  return std::nextafter(v, v > 0 ? HUGE_VAL : -HUGE_VAL);
}

const char* SpecialText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return nullptr;
}

int ExponentOf(const std::string& scientific) {
  return std::atoi(scientific.c_str() + scientific.find('e') + 1);
}

std::string GeneralText(double v, int digits) {
  if (const char* special = SpecialText(v)) return special;
  if (v == 0) return "0";
  std::string printed = Print("%.*e", digits - 1, v);
  const double rounded = AwayFromTie(v, digits - 1 - ExponentOf(printed));
  if (rounded != v) printed = Print("%.*e", digits - 1, rounded);

  const std::size_t e = printed.find('e');
  const int exponent = ExponentOf(printed);
  std::string significand;
  for (std::size_t i = 0; i < e; ++i) {
    if (printed[i] >= '0' && printed[i] <= '9') significand += printed[i];
  }
  significand.erase(significand.find_last_not_of('0') + 1);

  std::string text = v < 0 ? "-" : "";
  if (exponent >= digits || exponent < kLowestFixedExponent) {
    text += significand[0];
    if (significand.size() > 1) text += "." + significand.substr(1);
    return text + "E" + printed.substr(e + 1);
  }
  if (exponent < 0) return text + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + significand;
  const auto integerDigits = static_cast<std::size_t>(exponent + 1);
  if (significand.size() <= integerDigits) return text + significand + std::string(integerDigits - significand.size(), '0');
  return text + significand.substr(0, integerDigits) + "." + significand.substr(integerDigits);
}

}  // namespace

std::string FloatText(float v) { return GeneralText(v, kFloatDigits); }

std::string DoubleText(double v) { return GeneralText(v, kDoubleDigits); }

std::string FixedText(double v, int decimals) {
  if (const char* special = SpecialText(v)) return special;
  decimals = std::max(decimals, 0);
  std::string text = Print("%.*f", decimals, AwayFromTie(v, decimals));
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

}  // namespace orolume::platform
