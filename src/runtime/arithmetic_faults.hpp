// Arithmetic faults without traps: a run clears the floating-point flags of division by
// zero, overflow and invalid operation, computes, and tests them at checkpoints before
// anything depending on the result is written. A raised flag ends the run with the "M"
// run-time failure report, naming the phase and ring the flag was found after. The flags
// are per thread: a parallel region gathers those its workers raised into the thread that
// started it.
#pragma once

#include <fenv.h>

#include <atomic>
#include <string>

namespace korvane2::runtime {

inline constexpr int kArithmeticFaults = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;

// Thrown at a checkpoint that finds a flag raised.
struct ArithmeticFault {
  int flag;           // the one flag reported: FE_DIVBYZERO, FE_OVERFLOW or FE_INVALID
  std::string phase;  // the phase after which it was found (empty: not known where thrown)
  int ring;           // the ring being built then, 0 outside the ring loop
};

// Of several raised flags, the one a trap would have stopped at first: division by zero
// and overflow make the infinities that later operations turn into invalid ones, so they
// come before invalid.
int first_arithmetic_fault(int flags);

// Throws ArithmeticFault when a fault flag of the calling thread is raised.
void check_arithmetic(const char* phase, int ring);

// The "M" run-time failure report of a fault flag, lines ended with CR LF.
std::string arithmetic_fault_report(int flag);

// The line after that report naming where the fault arose: "korvane2: the arithmetic
// fault arose in ring N, in PHASE" (without the ring outside the ring loop) and LF; empty
// when the phase is not known.
std::string arithmetic_fault_place(const std::string& phase, int ring);

// The flags of one parallel region: every thread of the team calls `enter` before its
// share of the work (a worker clears what an earlier region left it; the starting thread
// keeps its own) and `leave` after it; then the starting thread calls `raise_gathered`.
class WorkerFaults {
 public:
  void enter(int threadNumber) const {
    if (threadNumber != 0) feclearexcept(kArithmeticFaults);
  }
  void leave() { flags_.fetch_or(fetestexcept(kArithmeticFaults), std::memory_order_relaxed); }
  void raise_gathered() const {
    const int flags = flags_.load(std::memory_order_relaxed);
    if (flags != 0) feraiseexcept(flags);
  }

 private:
  std::atomic<int> flags_{0};
};

}  // namespace korvane2::runtime
