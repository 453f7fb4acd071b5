// The parameter phase: built-in file names, the eighteen lines of the parameter file,
// the constants and the global derived quantities.
#pragma once

#include <string>
#include <vector>

#include "state/run_state.hpp"
#include "textio/char_source.hpp"
#include "textio/run_context.hpp"

namespace korvane2 {

// What the read statement of one parameter line did: its read status (0 when the line
// was read), the field's columns and characters as they stood in the line, and what
// stood after its last column (from the first character other than a blank or a tab,
// shortened, `pastFieldCut` when more followed).
struct ParameterLineReading {
  int status = 0;
  int firstColumn = 0;
  int lastColumn = 0;
  std::string fieldText;
  std::string pastField;
  bool pastFieldCut = false;
};

// Where reading the parameter file stopped, for the diagnostic line on standard error.
struct ParameterReadFailure : ParameterLineReading {
  int line = 0;  // parameter line 1..18
};

// Assigns the four built-in file names.
void assign_file_names(FileNames& names);

// Runs the read statement of parameter line `line` (1..18) on `source` into its member
// of `par`, which keeps its value when the field cannot be read.
ParameterLineReading read_parameter_line(textio::CharSource& source, int line, Parameters& par);

// Opens unit 1, reads the eighteen lines and closes unit 1. Returns false at the first
// failed step of any line (unit 1 then stays open), with `failure` describing it; the
// lines before it have set their parameters. `lines`, if given, receives the reading of
// every line read, in line order.
bool read_parameters(textio::RunContext& ctx, const FileNames& names, Parameters& par, ParameterReadFailure& failure,
                     std::vector<ParameterLineReading>* lines = nullptr);

// Sets the constants.
void set_constants(Constants& con);

// The global derived quantities, in their order.
void derive_global_quantities(const Parameters& par, const Constants& con, GlobalQuantities& glob);

}  // namespace korvane2
