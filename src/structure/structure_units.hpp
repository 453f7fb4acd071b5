// Dimensionless units of the structure (mass: the total mass; time: 100 periods of
// ring 1; length: such that G = 1) and the conversion of the structure arrays.
#pragma once

#include "state/run_state.hpp"

namespace korvane2 {

void convert_to_structure_units(const Parameters& par, const Constants& con, const GlobalQuantities& glob,
                                const RingLoop& loop, Structure& str);

}  // namespace korvane2
