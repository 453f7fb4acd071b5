// Placement of a ring's bodies into the structure arrays (ring 1 also stores the central
// body), turned about the x axis by the ring angle when Irot is set, and its outline
// (bodies, Ctilt, okf, semi-major axis) added to the structure's rings.
#pragma once

#include "state/run_state.hpp"

namespace korvane2 {

void place_ring(const Parameters& par, const RingLoop& loop, const Ring& ring, int Iring, Structure& str);

}  // namespace korvane2
