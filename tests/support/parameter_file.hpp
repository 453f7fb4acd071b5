// Builder of parameter files "Korvane2.dat" for tests: a label in columns 1-59 and the
// value text in its field, starting from a small valid structure. Lines are named by
// their parameter ("Itab"), as the table of parameter lines names them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace korvane2::testing {

class ParameterFile {
 public:
  // One ring of 12 bodies about a solar-mass star, Ecc 0.1, tolerance 1e-10.
  ParameterFile();

  // Sets the field text of the line of parameter `name`; numbers are right-aligned in
  // their field, the name of the initial-data file left-aligned.
  ParameterFile& set(std::string_view name, const std::string& text);
  // Replaces the whole line of parameter `name`, label and field, by `bytes` (without
  // its CR LF).
  ParameterFile& set_raw(std::string_view name, const std::string& bytes);
  // The whole file, lines ended by CR LF; `lines` cuts it after that many lines.
  std::string text(int lines = 18) const;

 private:
  std::array<std::string, 18> values_;
  std::array<std::optional<std::string>, 18> raw_;
};

// The line (1..18) of the parameter `name`; an unknown name throws
// std::invalid_argument naming it.
int parameter_line_number(std::string_view name);

// A line of a parameter file: `label`, blanks up to column `column` - 1, then `text`.
std::string raw_line(const std::string& label, int column, const std::string& text);

}  // namespace korvane2::testing
