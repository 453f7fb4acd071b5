// Warnings go out in one write, so that lines of a run never interleave, or to the
// collector in force.
#include "textio/warning.hpp"

#include <unistd.h>

#include <cstdio>

#include "textio/progress_line.hpp"
#include "textio/units.hpp"

namespace korvane2::textio {

namespace {

WarningCollector* collector = nullptr;

}  // namespace

WarningCollector::WarningCollector() : outer_(collector) { collector = this; }

WarningCollector::~WarningCollector() { collector = outer_; }

void warn(const std::string& text) {
  if (collector != nullptr) {
    collector->texts_.push_back(text);
    return;
  }
  const std::string line = "korvane2: warning: " + text + "\n";
  erase_progress_line();
  write_all(STDERR_FILENO, line.data(), line.size());
}

std::string warning_number(double value, int digits) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*g", digits, value);
  return buf;
}

}  // namespace korvane2::textio
