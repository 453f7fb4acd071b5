// The refusal names the ring and why it cannot be built (one line for the diagnostics); the records of
// the rings before it stay in their files.
#include "rings/refusal.hpp"

#include "textio/run_termination.hpp"

namespace korvane2 {

void refuse_ring(int Iring, const std::string& why) {
  throw textio::RunTermination{textio::kExitUnusableInput, "korvane2: ring " + std::to_string(Iring) + ": " + why + "\n"};
}

}  // namespace korvane2
