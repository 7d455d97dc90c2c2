#pragma once
#include <cstddef>
#include <string_view>

namespace orolume::platform {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// One code point from UTF-8 at `i`, which moves past it. A malformed
// sequence reads as one replacement character per bad byte.
char32_t NextCodepoint(std::string_view s, std::size_t& i);

}  // namespace orolume::platform
