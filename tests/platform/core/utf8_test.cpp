#include "platform/core/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orolume::platform {
namespace {

// Each text cut into the characters that CharacterLength finds; CharacterCount
// must agree, and the pieces must join to the text again.
TEST(Utf8, CharactersKeepTheirBytesAndBadBytesStandAlone) {
  struct Case {
    std::string text;
    std::vector<std::string> characters;
  };
  const Case cases[] = {
      {"", {}},
      {"ab", {"a", "b"}},
      {"北大武", {"北", "大", "武"}},
      {"😀x", {"😀", "x"}},
      {"\x80" "a", {"\x80", "a"}},              // a stray continuation byte
      {"\xe6\x9c" "a", {"\xe6", "\x9c", "a"}},  // cut short before another character
      {"a\xf0", {"a", "\xf0"}},                 // cut short at the end
      {"\xc0\xaf", {"\xc0", "\xaf"}},           // overlong
      {"\xff" "b", {"\xff", "b"}},
      {"\xef\xbf\xbd", {"\xef\xbf\xbd"}},       // a replacement character that was written
  };
  for (const Case& c : cases) {
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < c.text.size();) {
      const std::size_t length = CharacterLength(c.text, i);
      ASSERT_GT(length, 0u) << c.text;
      pieces.push_back(c.text.substr(i, length));
      i += length;
    }
    EXPECT_EQ(pieces, c.characters) << c.text;
    EXPECT_EQ(CharacterCount(c.text), c.characters.size()) << c.text;
  }
}

}  // namespace
}  // namespace orolume::platform
