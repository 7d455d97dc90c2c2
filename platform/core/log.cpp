/*
 * Passes each message with its level to the one sink installed for the process, or writes it to
 * standard error under a level tag.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace orolume::platform {
namespace {

// A function-local static, so logging already works during static initialisation elsewhere.
Debug::Sink& CurrentSink() {
  static Debug::Sink sink;
  return sink;
}

void Emit(LogLevel level, std::string_view message) {
  const std::string text(message);
  if (CurrentSink()) {
    CurrentSink()(level, text);
    return;
  }
  const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
  std::fprintf(stderr, "[%s] %s\n", tag, text.c_str());
}

}  // namespace

void Debug::Log(std::string_view message) { Emit(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Emit(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Emit(LogLevel::Error, message); }
void Debug::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

}  // namespace orolume::platform
