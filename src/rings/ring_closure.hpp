// The consequence of a ring the iteration did not close: its verdict (iterate_ring) says
// whether it closed; this only tells and counts.
#pragma once

#include "runtime/warning.hpp"
#include "state/run_state.hpp"

namespace korvane2 {

// A ring that did not close gets one warning (the iteration's
// step count, its last relative change, EPS and the closing point's distance from the
// x-z plane in units of Rper) and the ring counts in ringsNotClosed.
void check_ring_closure(runtime::Warnings& warnings, const Parameters& par, const Ring& ring, int Iring, RingLoop& loop);

}  // namespace korvane2
