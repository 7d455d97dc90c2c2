#pragma once
#include <cstddef>
#include <string_view>

namespace orolume::platform {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// One code point from UTF-8 at `i`, which moves past it. A malformed
// sequence reads as one replacement character per bad byte.
char32_t NextCodepoint(std::string_view s, std::size_t& i);

// The bytes of the character at `i`, by the same walk: a malformed byte is a
// character of its own, so a cut or a count never splits a good character
// and never runs past the end.
std::size_t CharacterLength(std::string_view s, std::size_t i);

// The characters of `s`, by the same walk.
std::size_t CharacterCount(std::string_view s);

}  // namespace orolume::platform
