// Signs that a hand edit of a parameter-file line has probably gone wrong, besides the
// warnings of a run (parameter_warnings): a character just before the field, a cutting
// comma, a number beside a blank field, tabs, a carriage return inside the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "textio/fixed_column_reader.hpp"

namespace korvane2::inspect {

struct HandEditWarning {
  int firstColumn = 0;  // columns of the line the warning is about
  int lastColumn = 0;
  std::string message;
};

// Warnings for one line (its bytes without the LF) read with `layout`.
std::vector<HandEditWarning> hand_edit_warnings(std::string_view line, textio::FixedLayout layout);

}  // namespace korvane2::inspect
