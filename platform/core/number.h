#pragma once
// The one reader of numbers typed or pasted by the user. Strict and
// locale-free, so that a text reads the same on every phone.
#include <optional>
#include <string_view>

namespace orolume::platform {

// The value of a decimal number written as: an optional "+" or "-", digits
// with an optional "." and fraction (at least one digit in all), then an
// optional exponent ("e" or "E", an optional sign, digits). Nothing else is
// taken: no white space, no group or decimal comma, no hex, no "nan" or
// "inf", and no text whose value a double cannot hold: too large, or not 0
// yet too small to be told from it.
std::optional<double> ParseNumber(std::string_view text);

}  // namespace orolume::platform
