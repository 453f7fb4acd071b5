// The phases of one run in their fixed order, on a run context and a run-state record:
// what korvane2 and the library entry both run.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "output/initial_data_file.hpp"
#include "state/run_state.hpp"
#include "textio/run_context.hpp"

namespace korvane2 {

// What the construction of one ring gave (SI).
struct RingOutcome {
  int ring = 0;
  std::int32_t N3 = 0;
  std::int32_t firstBody = 0;  // its bodies are firstBody .. firstBody + N3 - 1 of the initial-data file
  double okfStart = 0.0;       // the iteration's starting coefficient (the file's okf0 or the table's)
  double okf = 0.0, okf1 = 0.0;  // its result and the coefficient before, as the report gives them
  std::int32_t steps = 0;        // I1m
  IterationVerdict verdict;      // closed or not, the relative change, the seam
  double Rmin = 0.0;             // the smallest distance within the ring, m
  std::int32_t imin = 0, jmin = 0;  // its pair, as ring columns
  double Ctilt = 0.0, Rring = 0.0, Mbr = 0.0, Tyear = 0.0;  // the tilt, semi-major axis, body mass and period
};

struct PhaseOptions {
  // Parameters given as values: the parameter file is not read, the checks still apply.
  const Parameters* parameters = nullptr;
  // The caller's request to stop, polled per ring and while a ring's states are built.
  const std::atomic<bool>* cancel = nullptr;
  // A progress line on a terminal while a long ring is built.
  bool showProgress = false;
  // If given, receives one entry per ring built.
  std::vector<RingOutcome>* rings = nullptr;
  // If given, receives the bodies' values as the initial-data file gives them back.
  WrittenBodies* writtenBodies = nullptr;
};

// Thrown when the caller's request to stop is seen.
struct RunCancelled {
  int ring;  // the ring being built then, 0 outside the ring loop
};

// Runs the phases; returns the exit status of a run that ended by itself (0, 2 for the
// input error report or a refusal, 3 for the iteration stop, 4 for a flawed structure).
// Throws runtime::RunTermination (a run-time failure or a refusal), runtime::ArithmeticFault
// (a floating-point flag found at a checkpoint), std::bad_alloc and RunCancelled; the
// caller ends the run (the units) either way.
int run_phases(textio::RunContext& ctx, RunState& s, const PhaseOptions& options);

}  // namespace korvane2
