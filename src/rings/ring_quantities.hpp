// Ring quantities: the ring loop's values before ring 1, the ring's start before the
// ring table (angle, semi-major axis, formula body count) and, after it, the body
// counters, inner mass, force sum and the conic's pericentre distance, speed and period.
#pragma once

#include "state/run_state.hpp"

namespace korvane2 {

// The body count and mass of ring 1 (N30 and an equal share of the ring mass), the
// central body as the first body, and the run's smallest distance not yet found.
void start_ring_loop(const Parameters& par, const GlobalQuantities& glob, RingLoop& loop);

// Steps before the ring table. A formula body count whose real value does not fit a
// 32-bit integer is refused (standard error, run ends with status 2).
void start_ring(const Parameters& par, const Constants& con, const GlobalQuantities& glob, int Iring, RingLoop& loop,
                Ring& ring);

// Steps after the ring table. A body count below 1 is refused, as is a structure whose
// body total would not fit a 32-bit integer.
void compute_ring_quantities(const Constants& con, const GlobalQuantities& glob, int Iring, RingLoop& loop, Ring& ring);

}  // namespace korvane2
