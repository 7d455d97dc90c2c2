/*
 * Reads and writes the clipboard text kept on the current engine's device; without an engine,
 * reads give empty text and writes are dropped.
 */
#include "platform/services/clipboard.h"

#include "platform/core/engine.h"
#include "platform/device/Device.h"

namespace orolume::platform {

std::string Clipboard::GetText() {
  Engine* engine = Engine::Current();
  if (!engine || engine->device().clipboard.unreadable) return {};
  return engine->device().clipboard.text;
}

void Clipboard::SetText(const std::string& text) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  engine->device().clipboard.text = text;
  // Appended even when the text repeats.
  engine->device().clipboard.writes.push_back(text);
}

}  // namespace orolume::platform
