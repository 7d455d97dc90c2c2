#pragma once
// The runner's output: one line for each thing the app did, stamped with
// the time it happened, in seconds as a scenario gives its inputs.
#include <ostream>

namespace orolume::app {

class Timeline {
 public:
  // A verbose timeline adds each line's frame number to its time.
  Timeline(std::ostream& out, bool verbose) : out_(out), verbose_(verbose) {}
  // Starts a line stamped now, or at `seconds` of game time in frame
  // `frame`; the caller ends it with "\n".
  std::ostream& Line();
  std::ostream& LineAt(double seconds, long long frame);
  // Output without a stamp: headings and the report.
  std::ostream& out() { return out_; }
  bool verbose() const { return verbose_; }

 private:
  std::ostream& out_;
  bool verbose_;
};

}  // namespace orolume::app
