#pragma once
#include <string>

namespace orolume::platform {

// The system clipboard, as text.
class Clipboard {
 public:
  // The clipboard's text; empty when it holds none or cannot be read.
  static std::string GetText();
  static void SetText(const std::string& text);
};

}  // namespace orolume::platform
