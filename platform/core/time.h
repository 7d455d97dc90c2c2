#pragma once
// Game time, frame delta, fixed-step time and the local wall clock, all read
// from the engine's one clock so that tests can step time exactly.
#include <cstdint>

namespace orolume::platform {

class Time {
 public:
  static constexpr double kFixedDeltaTime = 0.02;  // seconds per fixed step

  // Seconds of game time at the start of this frame.
  static float time();
  static double timeAsDouble();
  // Seconds since the previous frame; never 0.
  static float deltaTime();
  // Game time of the latest fixed step: whole multiples of kFixedDeltaTime.
  static float fixedTime();
  static float fixedDeltaTime() { return static_cast<float>(kFixedDeltaTime); }
  static std::int64_t frameCount();
  static std::int64_t nanos();
};

// The local date and time, as the phone's wall clock shows it.
struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
  // Breaks down milliseconds since 1970-01-01 00:00 of local time.
  static LocalDateTime FromMillis(double millis);
  // Milliseconds since 1970-01-01 00:00 for this local date and time.
  double ToMillis() const;
};

class WallClock {
 public:
  // Local wall-clock time in milliseconds since 1970-01-01 00:00, with no
  // time-zone conversion: the local date and time read as if it were UTC.
  static double LocalMillis();
  static LocalDateTime Now() { return LocalDateTime::FromMillis(LocalMillis()); }
};

}  // namespace orolume::platform
