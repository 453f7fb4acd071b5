// Parameter file builder for the end-to-end tests.
#include "support/parameter_file.hpp"

#include <stdexcept>

#include "state/parameter_lines.hpp"

namespace korvane2::testing {

namespace {

// The labels are in line order and are indexed by line - 1. text() pads or cuts each one to 59
// columns.
const char* const kLabels[18] = {
    "Number of rings NRing",      "Base number of bodies N30", "Mass Mstr, kg",
    "Central fraction Fcen",      "Semi-major axis R1au, AU",  "Eccentricity Ecc",
    "Semi-major axis step dRr",   "Body-count factor FN3",     "Starting coefficient okf0",
    "Tilt coefficient Ctilt",     "Tolerance EPS",             "Ring turn switch Irot",
    "Ring table switch Itab",     "Inclination Incl, rad",     "Density Rho, kg/m3",
    "Header value Phead",         "Initial-data file fnIni",   "Trailer value Ntail"};

// An unknown name throws from parameter_line_number before any array is touched.
std::size_t index_of(std::string_view name) { return static_cast<std::size_t>(parameter_line_number(name) - 1); }

}  // namespace

// This is a linear search of the parameter-line table by name, so the first matching line wins.
int parameter_line_number(std::string_view name) {
  for (int line = 1; line <= kParameterLineCount; ++line)
    if (name == parameter_line(line).name) return line;
  throw std::invalid_argument("ParameterFile: no parameter line is named \"" + std::string(name) + "\"");
}

// The default field texts are in line order, with reals written using a D exponent as they would
// appear in the file.
ParameterFile::ParameterFile()
    : values_{"1", "12", "2.0D30", "0.999", "1.0", "0.1", "0.5", "1.0", "0.95", "0.3", "1.0D-10",
              "0", "0", "0.0", "2000.0", "0.0", "ring.ini", "0"} {}

ParameterFile& ParameterFile::set(std::string_view name, const std::string& text) {
  values_[index_of(name)] = text;
  return *this;
}

ParameterFile& ParameterFile::set_raw(std::string_view name, const std::string& bytes) {
  raw_[index_of(name)] = bytes;
  return *this;
}

// The label is padded with blanks or cut to column - 1 characters. For example, label "Itab" with
// column 60 gives "Itab", then 55 blanks, then the text.
std::string raw_line(const std::string& label, int column, const std::string& text) {
  std::string line = label;
  line.resize(static_cast<std::size_t>(column - 1), ' ');
  return line + text;
}

// Lines past 18 are never produced. A raw line replaces label and field together and gets only the
// CR LF added.
std::string ParameterFile::text(int lines) const {
  std::string out;
  for (int line = 1; line <= lines && line <= 18; ++line) {
    if (const auto& raw = raw_[static_cast<std::size_t>(line - 1)]) {
      out += *raw + "\r\n";
      continue;
    }
    std::string label = kLabels[line - 1];
    // With the label at 59 columns, every field starts at column 60.
    label.resize(59, ' ');
    const std::string& v = values_[static_cast<std::size_t>(line - 1)];
    // Reals fill 11 columns, integers and the name 12; the name stands at the left.
    const textio::FixedLayout layout = parameter_line(line).layout;
    const std::size_t width = layout == textio::FixedLayout::kDouble11_5 ? 11 : 12;
    std::string field = v;
    // Numbers are right-aligned: "12" in a 12-column integer field becomes 10 blanks and then
    // "12". A value at or over the width is kept whole, and the text field gets no padding at all.
    if (layout != textio::FixedLayout::kText12 && field.size() < width)
      field = std::string(width - field.size(), ' ') + field;
    out += label + field + "\r\n";
  }
  return out;
}

}  // namespace korvane2::testing
