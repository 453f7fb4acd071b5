// The gate between a run's units and the thread that acts on SIGINT and SIGTERM: every
// change of the unit table or of a unit holds it, and an interrupt is acted on only by a
// thread that has taken it, so that no file is left half changed. Each unit table has
// its gate; holds of the same thread nest.
#pragma once

#include <mutex>

namespace korvane2::runtime {

using UnitGate = std::recursive_timed_mutex;

// Held while the unit table or a unit changes: an interrupt is acted on only once no
// hold is left.
class InterruptHold {
 public:
  explicit InterruptHold(UnitGate& gate) : gate_(gate) { gate_.lock(); }
  ~InterruptHold() { gate_.unlock(); }
  InterruptHold(const InterruptHold&) = delete;
  InterruptHold& operator=(const InterruptHold&) = delete;

 private:
  UnitGate& gate_;
};

}  // namespace korvane2::runtime
