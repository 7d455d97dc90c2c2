#pragma once
// The texts of numbers, one function per format, so that every screen writes a
// number the same way the phone does.
#include <string>

namespace orolume::platform {

// At most 7 significant digits, without trailing zeros; scientific ("1E+07",
// "1.5E-06") when the decimal exponent is 7 or more, or -5 or less.
std::string FloatText(float v);
// The same with at most 15 significant digits (scientific from 1E+15).
std::string DoubleText(double v);

// Fixed point with `decimals` places, rounded half away from zero on the exact
// binary value. A result that rounds to zero has no minus sign.
std::string FixedText(double v, int decimals);
inline std::string TextF0(double v) { return FixedText(v, 0); }
inline std::string TextF1(double v) { return FixedText(v, 1); }
inline std::string TextF3(double v) { return FixedText(v, 3); }

inline std::string IntText(long long v) { return std::to_string(v); }

}  // namespace orolume::platform
