// Warnings of a run: kept as texts, and each written as one line on the run's diagnostics,
// "korvane2: warning: " and the text. A warning changes no file.
#pragma once

#include <string>
#include <vector>

#include "runtime/output_channel.hpp"

namespace korvane2::runtime {

class Warnings {
 public:
  explicit Warnings(OutputChannel& diagnostics) : diagnostics_(diagnostics) {}

  void warn(const std::string& text);
  // Every warning of the run so far, in order.
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  OutputChannel& diagnostics_;
  std::vector<std::string> texts_;
};

// A double in a warning: `digits` significant digits, shortest form ("%.*g").
std::string warning_number(double value, int digits = 3);

}  // namespace korvane2::runtime
