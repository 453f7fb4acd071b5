// The PATH lookup of the shell, as the tests then start the program.
#include "support/needed_program.hpp"

#include <cstdlib>

namespace korvane2::testing {

std::string missing_program(const std::string& command, const std::string& package) {
  const std::string lookup = "command -v '" + command + "' >/dev/null 2>&1";
  if (std::system(lookup.c_str()) == 0) return {};
  return "needs " + command + " (apt-get install " + package + ")";
}

}  // namespace korvane2::testing
