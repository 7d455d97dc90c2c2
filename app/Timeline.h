#pragma once
// The runner's output: one line for each thing the app did, stamped with
// the time it happened.
#include <ostream>

namespace orolume::app {

class Timeline {
 public:
  explicit Timeline(std::ostream& out) : out_(out) {}
  // Starts a stamped line; the caller ends it with "\n".
  std::ostream& Line();
  // Output without a stamp: headings and the report.
  std::ostream& out() { return out_; }

 private:
  std::ostream& out_;
};

}  // namespace orolume::app
