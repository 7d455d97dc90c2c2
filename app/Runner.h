#pragma once
// The desktop runner: boots the app on the simulated phone as the options
// describe, runs frames, and prints what the app did.
#include <iosfwd>

#include "app/Options.h"
#include "app/Scenario.h"
#include "app/Terminal.h"

namespace orolume::app {

// Runs the app as the options describe; returns the exit code.
int Run(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace orolume::app
