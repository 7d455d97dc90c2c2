// Filled in by the runner.
