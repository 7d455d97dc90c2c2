#include "platform/device/Device.h"

#include <algorithm>

#include "platform/time.h"

namespace orolume::platform::device {

Device::Device() {
  // A fixed morning, so that runs and tests see the same clock.
  wallClockStartMillis = LocalDateTime{2026, 6, 1, 9, 0, 0, 0}.ToMillis();
}

void Device::At(double seconds, std::function<void(Device&)> event) {
  timeline_.push_back({seconds, nextOrder_++, std::move(event)});
  std::stable_sort(timeline_.begin(), timeline_.end(), [](const Timed& a, const Timed& b) {
    return a.seconds < b.seconds;
  });
}

void Device::RunDueEvents(double seconds) {
  // An event may schedule more; those due now run in this frame too.
  while (!timeline_.empty() && timeline_.front().seconds <= seconds + 1e-9) {
    Timed next = std::move(timeline_.front());
    timeline_.erase(timeline_.begin());
    next.event(*this);
  }
}

bool Device::TakeBackPress() {
  const bool pressed = backPending_;
  backPending_ = false;
  return pressed;
}

std::vector<TouchEvent> Device::TakeTouchEvents() {
  std::vector<TouchEvent> events;
  events.swap(touchEvents_);
  return events;
}

std::vector<std::string> Device::Lines(LogLevel level) const {
  std::vector<std::string> lines;
  for (const LogEntry& e : log) {
    if (e.level == level) lines.push_back(e.text);
  }
  return lines;
}

}  // namespace orolume::platform::device
