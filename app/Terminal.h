#pragma once
// Text as the runner shows it on a terminal.
#include <string>
#include <string_view>

namespace orolume::app {

// Text from files and the app made safe for a terminal: control characters
// (C0, DEL, C1) dropped, bytes that are not UTF-8 shown as U+FFFD.
std::string Printable(std::string_view text);
// Text quoted in a message: printable, and cut to its first 40 characters.
std::string Quoted(std::string_view text);
// A message as a reader sees it: without its size tags, and without the
// one-pixel spaces that they set between the characters.
std::string PlainText(const std::string& rich);

}  // namespace orolume::app
