// The refusal names the ring and why it cannot be built (one line for the diagnostics); the records of
// the rings before it stay in their files.
#include "rings/refusal.hpp"

#include "runtime/arithmetic_faults.hpp"
#include "runtime/run_termination.hpp"

namespace korvane2 {

void refuse_ring(int Iring, const std::string& why) {
  // A body count that came out of an arithmetic fault (0 / 0 for R1 = 0) is that fault,
  // as a trap on the operation would have stopped the run before the refusal.
  runtime::check_arithmetic("the quantities (semi-major axis, masses, conic, period)", Iring);
  throw runtime::RunTermination{runtime::kExitUnusableInput, "korvane2: ring " + std::to_string(Iring) + ": " + why + "\n"};
}

}  // namespace korvane2
