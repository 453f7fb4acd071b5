// The inspector as a whole: reads, measures, checks and reports an initial-data file,
// writes the picture, the table and the page, or runs the dry run of a parameter file.
#pragma once

#include <ostream>

#include "inspect/command/options.hpp"

namespace korvane2::inspect {

enum InspectStatus : int { kAllChecksHold = 0, kCheckFailed = 1, kCannotRead = 2 };

int run_inspector(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace korvane2::inspect
