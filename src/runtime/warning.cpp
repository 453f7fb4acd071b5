// Warnings go out in one write, so that lines of a run never interleave.
#include "runtime/warning.hpp"

#include <cstdio>

namespace korvane2::runtime {

void Warnings::warn(const std::string& text) {
  texts_.push_back(text);
  diagnostics_.write("korvane2: warning: " + text + "\n");
}

std::string warning_number(double value, int digits) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*g", digits, value);
  return buf;
}

}  // namespace korvane2::runtime
