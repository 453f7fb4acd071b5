// The ring iteration itrrtn: the secant iteration on the ring coefficient okf, at most
// 20 steps, until the construction carried one body past the last closes on the x-z
// plane to the relative tolerance EPS; then the ring states built with the final okf2.
#pragma once

#include "state/run_state.hpp"
#include "rings/rotation_chains.hpp"
#include "rings/step_rotation.hpp"

namespace korvane2 {

// The step rotation of coefficient okf: the tilt Delta*Ctilt about x, then the turn
// okf*Delta about z.
StepRotation step_rotation(double okf, double Delta, double Ctilt);

// The relative change of a step, divided by okf2 with its sign.
double relative_change(double okf2, double okf1);

// The secant rule on the closing residual: the coefficient the next step evaluates.
double secant_coefficient(double okf2, double okf1, double res2, double res1);

// Returns false after writing "Error okf2 = " on the console when a step's coefficient
// is zero; the run then stops. The final build of the ring states counts its turns on
// `progress`, if given.
bool iterate_ring(const Parameters& par, const GlobalQuantities& glob, const RingLoop& loop, Ring& ring,
                  KernelPath path = KernelPath::kAuto, textio::ProgressLine* progress = nullptr);

}  // namespace korvane2
