/*
 * Reads whole strings as numbers, independent of the locale, and words the screen's limits for
 * messages.
 */
#include "app/InputBounds.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace orolume::app {

bool ParseInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool ParseDouble(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars also reads "inf" and "nan", hence the finiteness test; "12px" stops short of the
  // end and fails.
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

std::string ScreenBounds(int width, int height) {
  return "X from 0 to " + std::to_string(width) + " and Y from 0 to " + std::to_string(height);
}

}  // namespace orolume::app
