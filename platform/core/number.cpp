#include "platform/core/number.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace orolume::platform {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// How many digits start `text` at `at`.
std::size_t Digits(std::string_view text, std::size_t at) {
  std::size_t n = 0;
  while (at + n < text.size() && IsDigit(text[at + n])) ++n;
  return n;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
  // The grammar is checked by hand first: from_chars also takes "nan",
  // "inf" and hex-like forms that are not numbers to a user.
  std::size_t at = 0;
  bool plus = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    plus = text[at] == '+';
    ++at;
  }
  const std::size_t whole = Digits(text, at);
  at += whole;
  std::size_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    fraction = Digits(text, at);
    at += fraction;
  }
  if (whole + fraction == 0) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponent = Digits(text, at);
    if (exponent == 0) return std::nullopt;
    at += exponent;
  }
  if (at != text.size()) return std::nullopt;

  // from_chars takes no leading "+".
  const std::string_view number = plus ? text.substr(1) : text;
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // Out of range either way, past the largest double or below the smallest
  // subnormal, is no value a double can hold.
  if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace orolume::platform
