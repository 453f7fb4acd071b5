// How a run ends: its exit statuses, and the exception that carries one out of the
// phases once the run-time failure report or a refusal has been written.
#pragma once

namespace korvane2::textio {

// Exit statuses of a run.
enum ExitStatus : int {
  kExitComplete = 0,
  kExitRunTimeFailure = 1,
  kExitUnusableInput = 2,
  kExitIterationStop = 3,
  // Every file written, but a ring did not close to EPS or bodies are at the same place.
  kExitFlawedStructure = 4,
};

// Thrown after a run-time failure report or a refusal has been written: the run ends
// with `status` once the end-of-run processing has closed the units.
struct RunTermination {
  int status;
};

}  // namespace korvane2::textio
