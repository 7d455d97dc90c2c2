#pragma once
// The engine's log. Messages go to the installed sink (the simulated device
// records them); with no sink installed they go to standard error.
#include <functional>
#include <string>
#include <string_view>

namespace orolume::platform {

enum class LogLevel { Info, Warning, Error };

struct Debug {
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);

  // Replaces the sink; an empty sink restores standard error.
  static void SetSink(Sink sink);
};

}  // namespace orolume::platform
