// Warnings of a run: one line on standard error, "korvane2: warning: " and the text. A
// warning changes no file.
#pragma once

#include <string>
#include <vector>

namespace korvane2::textio {

void warn(const std::string& text);

// While one lives, warn() hands the texts of the warnings (without "korvane2: warning: ")
// to it instead of writing them: korvane2-inspect lists a run's warnings under its own
// name. One at a time, on the thread that warns.
class WarningCollector {
 public:
  WarningCollector();
  ~WarningCollector();
  WarningCollector(const WarningCollector&) = delete;
  WarningCollector& operator=(const WarningCollector&) = delete;
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  friend void warn(const std::string& text);
  WarningCollector* outer_;
  std::vector<std::string> texts_;
};

// A double in a warning: `digits` significant digits, shortest form ("%.*g").
std::string warning_number(double value, int digits = 3);

}  // namespace korvane2::textio
