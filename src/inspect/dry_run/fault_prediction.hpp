// Foretelling the arithmetic fault of a run: a computation of the run carried out with
// the run's own fault checks (the floating-point flags tested after every stage), so that
// the first stage that would stop the run stops the computation the same way, with the
// same report. It runs in the calling thread, its floating-point environment put back
// afterwards.
#pragma once

#include <functional>
#include <string>

namespace korvane2::inspect {

struct FaultPrediction {
  bool faulted = false;  // the computation met an arithmetic fault
  int stage = 0;         // the stage the computation had reached when it stopped
  std::string report;    // the run-time failure report, its lines ended with LF
};

// Runs `compute`, which advances `stage` as it goes and tests the fault flags after each
// stage (runtime::check_arithmetic). However else the computation ends is not part of the
// prediction.
FaultPrediction predict_arithmetic_fault(const std::function<void(int& stage)>& compute);

}  // namespace korvane2::inspect
