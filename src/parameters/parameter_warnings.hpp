// What a run says about a parameter file it has read completely, before it checks the
// values: a real written without a decimal point, characters after a field's last
// column, and command-line arguments that name no file. korvane2 writes them as warnings,
// korvane2-inspect --params lists them: both take them from here.
#pragma once

#include <string>
#include <vector>

#include "parameters/parameters.hpp"
#include "runtime/warning.hpp"
#include "state/run_state.hpp"

namespace korvane2 {

// "Korvane2.dat line 16 (Phead)": where a warning about a line points.
std::string parameter_place(int line);

// The value of line `line` (1..18) as the parameters hold it: an integer, a real in the
// shortest form that reads back as itself, a name in quotes.
std::string value_read(const Parameters& par, int line);

// The warnings about line `line` (1..18) as its read statement left it in `reading`, with
// `par` holding the value read: a real whose field, up to a comma, holds a digit but no
// decimal point; then characters other than blanks and tabs after the field's last
// column. Each text without its place.
std::vector<std::string> parameter_line_warnings(int line, const ParameterLineReading& reading, const Parameters& par);

// The warning about command-line arguments that name no file: any argument while line 17
// names the initial-data file, the second and later ones while it is blank. Empty when
// every argument is used.
std::vector<std::string> argument_warnings(const Text12& fnIni, const std::vector<std::string>& arguments);

// The run's warnings about the parameter file, in line order, those about the arguments
// with line 17.
void warn_about_parameter_file(runtime::Warnings& warnings, const std::vector<ParameterLineReading>& lines,
                               const Parameters& par, const std::vector<std::string>& arguments);

}  // namespace korvane2
