// Warnings about the structure in its final frame: bodies of positive mass at the same
// place, and bodies that overlap. Massless tracers exert no force and are left out.
#pragma once

#include <string>

#include "runtime/warning.hpp"
#include "state/run_state.hpp"

namespace korvane2 {

// Why bodies i and j of the structure lie at the same place, from the rings as placed:
// a ring of Ctilt 0 that winds over its own places, a ring that repeats another, rings
// of one semi-major axis sharing their first body; with what to change.
std::string same_place_cause(const Parameters& par, const Structure& str, int i, int j);

// One warning for bodies at the same place (their count goes to samePlacePairs), naming
// the cause of the pair it shows, and one for overlapping bodies, whose advice leaves out
// the density when the pairs at the same place are all there is; no file is changed.
void warn_about_structure(runtime::Warnings& warnings, const Parameters& par, const RingLoop& loop, Structure& str);

}  // namespace korvane2
