/*
 * Turns the command line into options and hands them to the runner; bad options exit with 2, a
 * help request with 0.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/Runner.h"

int main(int argc, char** argv) {
  using namespace orolume::app;
  Options options;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (auto error = ParseOptions(args, options)) {
    std::cerr << "orolume: " << *error << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << Usage();
    return 0;
  }
  return Run(options, std::cout, std::cerr);
}
