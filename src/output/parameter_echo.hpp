// The parameter values as the report file echoes them: the eighteen values in file
// order as items of one free-format record (the input error echo leaves Itab out).
#pragma once

#include "state/run_state.hpp"
#include "textio/free_format_writer.hpp"

namespace korvane2 {

enum class ItabInEcho { kLeftOut, kIncluded };

// `Ctilt` is the tilt in force, which the ring table may have changed from the file's.
void put_parameter_values(textio::FreeFormatWriter& w, const Parameters& par, ItabInEcho itab, double Ctilt);

}  // namespace korvane2
