/*
 * Derives all times from the current engine's nanosecond counter and converts local dates to and
 * from milliseconds by calendar arithmetic. Nothing is stored here: each query looks up the engine
 * again and falls back to a fixed value when there is none. The wall clock is game time added to a
 * start and an offset held by the device, so it advances only as the engine's counter does.
 */
#include "platform/core/time.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/device/Device.h"

namespace orolume::platform {
namespace {

constexpr std::int64_t kMillisPerDay = 86'400'000;
constexpr std::int64_t kFixedStepNanos = 20'000'000;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last, in eras of 400 years or 146097
  // days. 2000-03-01 is day 0 of era 5: 5 * 146097 - 719468 = 11017.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  // Day 0 becomes 719468: era 4, year 369, day 306 counted from March, so 1 January. January and
  // February belong to the next civil year, hence 1600 + 369 + 1 = 1970.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

}  // namespace

double Time::timeAsDouble() {
  const Engine* e = Engine::Current();
  return e ? static_cast<double>(e->nanos()) / 1e9 : 0.0;
}
float Time::time() { return static_cast<float>(timeAsDouble()); }

float Time::deltaTime() {
  const Engine* e = Engine::Current();
  if (!e || e->deltaNanos() <= 0) return static_cast<float>(1.0 / 60.0);
  return static_cast<float>(static_cast<double>(e->deltaNanos()) / 1e9);
}

float Time::fixedTime() {
  const Engine* e = Engine::Current();
  if (!e) return 0.0f;
  // Integer division drops the unfinished step: 50 ms is 2 steps, or 0.04 s.
  const std::int64_t steps = e->nanos() / kFixedStepNanos;
  return static_cast<float>(static_cast<double>(steps) * kFixedDeltaTime);
}

std::int64_t Time::frameCount() { return Engine::Current() ? Engine::Current()->frameCount() : 0; }
std::int64_t Time::nanos() { return Engine::Current() ? Engine::Current()->nanos() : 0; }

LocalDateTime LocalDateTime::FromMillis(double millis) {
  const auto total = static_cast<std::int64_t>(std::floor(millis));
  std::int64_t days = total / kMillisPerDay;
  std::int64_t rest = total % kMillisPerDay;
  // Division truncates towards zero, so times before 1970 borrow a day: -1 becomes day -1 with
  // 86399999 ms left, 1969-12-31 23:59:59.999.
  if (rest < 0) {
    rest += kMillisPerDay;
    --days;
  }
  LocalDateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3'600'000);
  t.minute = static_cast<int>(rest / 60'000 % 60);
  t.second = static_cast<int>(rest / 1000 % 60);
  t.millisecond = static_cast<int>(rest % 1000);
  return t;
}

double LocalDateTime::ToMillis() const {
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return static_cast<double>(days * kMillisPerDay + hour * 3'600'000LL + minute * 60'000LL + second * 1000LL +
                             millisecond);
}

double WallClock::LocalMillis() {
  Engine* e = Engine::Current();
  if (!e) return 0.0;
  const device::Device& d = e->device();
  return d.wallClockStartMillis + d.wallClockOffsetMillis + static_cast<double>(e->nanos()) / 1e6;
}

}  // namespace orolume::platform
