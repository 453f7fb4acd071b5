// How a run ends: its exit statuses, and the exception that carries one out of the
// phases with the run-time failure report or the refusal.
#pragma once

#include <string>

namespace korvane2::runtime {

// Exit statuses of a run.
enum ExitStatus : int {
  kExitComplete = 0,
  kExitRunTimeFailure = 1,
  kExitUnusableInput = 2,
  kExitIterationStop = 3,
  // Every file written, but a ring did not close to EPS or bodies are at the same place.
  kExitFlawedStructure = 4,
};

// Thrown at a run-time failure or a refusal: the run writes `message` (the report or
// the refusal, if not written already) on its diagnostics and ends with `status` once the
// end-of-run processing has closed the units.
struct RunTermination {
  int status;
  std::string message;
};

}  // namespace korvane2::runtime
