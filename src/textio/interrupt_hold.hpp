// The gate between the units and the thread that acts on SIGINT and SIGTERM: every change
// of the unit table or of a unit holds it, and an interrupt is acted on only by a thread
// that has taken it, so that no file is left half changed.
#pragma once

#include <mutex>

namespace korvane2::textio {

// The gate itself, for the waiting thread; holds of the same thread nest.
std::recursive_timed_mutex& unit_gate();

// Held while the unit table or a unit changes: an interrupt is acted on only once no
// hold is left.
class InterruptHold {
 public:
  InterruptHold() { unit_gate().lock(); }
  ~InterruptHold() { unit_gate().unlock(); }
  InterruptHold(const InterruptHold&) = delete;
  InterruptHold& operator=(const InterruptHold&) = delete;
};

}  // namespace korvane2::textio
