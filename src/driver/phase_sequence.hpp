// The phases of one run in their fixed order, on a run context and a run-state record:
// what korvane2 and the library entry both run.
#pragma once

#include <atomic>

#include "state/run_state.hpp"
#include "textio/run_context.hpp"

namespace korvane2 {

struct PhaseOptions {
  // Parameters given as values: the parameter file is not read, the checks still apply.
  const Parameters* parameters = nullptr;
  // The caller's request to stop, polled per ring and while a ring's states are built.
  const std::atomic<bool>* cancel = nullptr;
  // A progress line on a terminal while a long ring is built.
  bool showProgress = false;
};

// Thrown when the caller's request to stop is seen.
struct RunCancelled {
  int ring;  // the ring being built then, 0 outside the ring loop
};

// Runs the phases; returns the exit status of a run that ended by itself (0, 2 for the
// input error report or a refusal, 3 for the iteration stop, 4 for a flawed structure).
// Throws textio::RunTermination (a run-time failure or a refusal), textio::ArithmeticFault
// (a floating-point flag found at a checkpoint), std::bad_alloc and RunCancelled; the
// caller ends the run (the units) either way.
int run_phases(textio::RunContext& ctx, RunState& s, const PhaseOptions& options);

}  // namespace korvane2
