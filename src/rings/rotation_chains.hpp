// The rotation chains of a ring: a conic point turned again and again by the step
// rotation. The closing residual needs one chain; the ring states need N3 chains, which
// run in parallel and vectorised across chains, bit-identical for any thread count and
// vector width.
#pragma once

#include <vector>

#include "rings/conic_points.hpp"
#include "rings/step_rotation.hpp"
#include "runtime/kernel_path.hpp"
#include "runtime/progress_line.hpp"

namespace korvane2 {

// y position of conic point N3+1 turned N3 times in succession: the closing residual.
double closing_residual(const ConicPoints& c, int N3, const StepRotation& R);

// Output columns of the ring states, each indexed by column 1..N3+2.
struct RingStateRows {
  double* x[2];  // rows 1 (position) and 2 (velocity) of Xr
  double* y[2];
  double* z[2];
};

// The turns of columns 3..N3+2 in all: N3 (N3 + 1) / 2.
std::int64_t ring_chain_turns(int N3);

// Columns 3..N3+2: conic point c-1 turned c-2 times in succession, both rows. Each turn
// counts one unit of `progress`, if given; once its caller asks to stop, the chains not
// yet built are skipped (the rows are then incomplete).
void build_ring_chains(const ConicPoints& c, int N3, const StepRotation& R, RingStateRows out,
                       KernelPath path = KernelPath::kAuto, runtime::ProgressLine* progress = nullptr);

}  // namespace korvane2
