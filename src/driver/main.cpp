// Entry point of korvane2: runs the phase sequence once and exits with its status.
// Before anything else, standard input, output and error are made sure to be open, and
// the ending signals are blocked (within the run one thread of the run takes them).
#include "driver/run.hpp"
#include "runtime/run_signals.hpp"
#include "runtime/run_termination.hpp"
#include "runtime/standard_streams.hpp"

int main(int argc, char** argv) {
  if (!korvane2::runtime::open_standard_streams()) return korvane2::runtime::kExitRunTimeFailure;
  korvane2::runtime::block_ending_signals();
  return korvane2::run(argc, argv);
}
