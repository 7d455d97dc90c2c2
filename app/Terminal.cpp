/*
 * Turns text into plain forms for display, dropping control characters, cutting long quotes by
 * code point rather than byte, and stripping size tags; the tag stripping stands apart and leaves
 * control characters in.
 */
#include "app/Terminal.h"

#include "platform/core/utf8.h"

namespace orolume::app {
namespace {

constexpr std::size_t kQuotedCharacters = 40;

}  // namespace

std::string Printable(std::string_view text) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t c = platform::NextCodepoint(text, i);
    // Tabs and line ends count as control characters too, so a two-line text comes out joined on
    // one line.
    const bool control = c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
    if (c == platform::kReplacementCharacter) {
      shown += kReplacement;
    } else if (!control) {
      shown.append(text.substr(start, i - start));
    }
  }
  return shown;
}

std::string Quoted(std::string_view text) {
  const std::string shown = Printable(text);
  // Counting runs over the cleaned text, so dropped characters use up no room: 40 code points show
  // whole, 41 show 40 and an ellipsis.
  std::size_t end = 0;
  for (std::size_t characters = 0; end < shown.size() && characters < kQuotedCharacters; ++characters) {
    platform::NextCodepoint(shown, end);
  }
  return "'" + shown.substr(0, end) + (end < shown.size() ? "…'" : "'");
}

std::string PlainText(const std::string& rich) {
  std::string plain;
  for (std::size_t i = 0; i < rich.size();) {
    // Must come before the general size test, which would match as well and keep the enclosed
    // text: "a<size=1>b</size>c" gives "ac", but with size=20 "abc".
    if (rich.compare(i, 8, "<size=1>") == 0) {
      const std::size_t end = rich.find("</size>", i);
      // An unclosed tag drops the rest of the text.
      if (end == std::string::npos) break;
      i = end + 7;
    } else if (rich.compare(i, 6, "<size=") == 0) {
      const std::size_t end = rich.find('>', i);
      if (end == std::string::npos) break;
      i = end + 1;
    } else if (rich.compare(i, 7, "</size>") == 0) {
      i += 7;
    } else {
      plain += rich[i++];
    }
  }
  return plain;
}

}  // namespace orolume::app
