// The ring iteration itrrtn: the secant iteration on the ring coefficient okf, at most
// 20 steps, until the construction carried one body past the last closes on the x-z
// plane to the relative tolerance EPS; then the ring states built with the final okf2.
#pragma once

#include "state/run_state.hpp"
#include "rings/rotation_chains.hpp"
#include "rings/step_rotation.hpp"

namespace korvane2 {

// The most steps the iteration takes.
inline constexpr std::int32_t kMaxSteps = 20;

// The step rotation of coefficient okf: the tilt Delta*Ctilt about x, then the turn
// okf*Delta about z.
StepRotation step_rotation(double okf, double Delta, double Ctilt);

// The relative change of a step, divided by okf2 with its sign.
double relative_change(double okf2, double okf1);

// The secant rule on the closing residual: the coefficient the next step evaluates.
double secant_coefficient(double okf2, double okf1, double res2, double res1);

// Returns false when a step's coefficient okf2 is zero: the run then stops with
// "Error okf2 = " on the console. A step that raises an arithmetic fault flag ends the
// iteration at once (true, the ring states not built): the caller's checkpoint reports
// it. The final build of the ring states counts its turns on
// `progress`, if given.
bool iterate_ring(const Parameters& par, const GlobalQuantities& glob, const RingLoop& loop, Ring& ring,
                  KernelPath path = KernelPath::kAuto, runtime::ProgressLine* progress = nullptr);

}  // namespace korvane2
