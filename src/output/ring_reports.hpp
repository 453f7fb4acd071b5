// The ring's section of the report file (unit 3) and its record in the ring summary
// file (unit 6).
#pragma once

#include "state/run_state.hpp"
#include "textio/run_context.hpp"

namespace korvane2 {

void write_ring_reports(textio::RunContext& ctx, const Parameters& par, const RingLoop& loop, const Ring& ring,
                        int Iring);

}  // namespace korvane2
