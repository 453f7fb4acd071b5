// The closing section of the report file: smallest distance, barycentre, the first ring
// body before the move to the barycentre and the echo of every parameter.
#pragma once

#include "state/run_state.hpp"
#include "textio/run_context.hpp"

namespace korvane2 {

void write_structure_report(textio::RunContext& ctx, const FileNames& names, const Parameters& par,
                            const RingLoop& loop, const Structure& str);

}  // namespace korvane2
