// The consequences of a ring's closure: its verdict (iterate_ring) says whether it
// closed, which this only tells and counts; and a ring that closed should have its
// closing point within 1 % of the spacing of its bodies of the x-z plane.
#pragma once

#include "runtime/warning.hpp"
#include "state/run_state.hpp"

namespace korvane2 {

// The seam a ring that met EPS may leave: ((0.01*Pi2)*|Rper|)/N3, 1 % of the spacing
// 2*pi*|Rper|/N3 of its bodies, in metres.
double seam_bound(const Constants& con, double Rper, std::int32_t N3);

// The largest power of ten below the relative change of the step at which a ring met EPS
// that, taken as EPS, stops the iteration with the closing point within `bound`: the
// steps after that step continued as the iteration would continue them. `found` is false
// when no power of ten down to 1e-16 does so within the step limit (the steps run out, or
// a step's secant cannot be formed).
struct ClosingTolerance {
  bool found = false;
  double EPS = 0.0;
  std::int32_t step = 0;  // the step at which that EPS stops the iteration
};
ClosingTolerance find_closing_tolerance(const GlobalQuantities& glob, const RingLoop& loop, const Ring& ring,
                                        double bound);

// A ring that did not close gets one warning (the iteration's step count, its last
// relative change, EPS and the closing point's distance from the x-z plane in units of
// Rper) and the ring counts in ringsNotClosed. A ring that closed with a seam above
// seam_bound gets one warning (its seam against the spacing and Rper, and the EPS that
// closes it); its status is unchanged.
void check_ring_closure(runtime::Warnings& warnings, const Parameters& par, const Constants& con,
                        const GlobalQuantities& glob, const Ring& ring, int Iring, RingLoop& loop);

}  // namespace korvane2
