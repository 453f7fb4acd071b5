// Signals of korvane2's run. A hardware arithmetic trap (SIGFPE; floating-point faults do
// not trap, the run finds them from their flags) stops it with the "M" run-time failure
// report on the faulting thread. SIGINT and SIGTERM
// are blocked in every thread and taken by one waiting thread, which acts on them only
// while no unit is being opened, written, flushed or closed: it writes out every unit's
// buffer, removes a temporary initial-data file, tells on standard error what became of
// the initial-data file and ends the process. SIGXFSZ is ignored, so that a write beyond
// the file-size limit fails like any other write.
#pragma once

#include "runtime/interrupt_hold.hpp"

namespace korvane2::runtime {

// What the signals end: the units of a run, written out and closed with system calls
// only, and what became of its initial-data file.
class SignalledUnits {
 public:
  // The gate every change of a unit holds.
  virtual UnitGate& gate() const = 0;
  // Writes out every buffer (only with `writePending`: no unit is being changed), closes
  // every file and removes a temporary file.
  virtual void emergency_flush(bool writePending) const = 0;
  // What became of the initial-data file, as the end of a sentence.
  virtual const char* replaced_file_outcome() const = 0;

 protected:
  ~SignalledUnits() = default;
};

// Installs the SIGFPE handler, ignores SIGXFSZ, blocks SIGINT and SIGTERM and starts the
// thread that waits for them; the handler and that thread act on `units`.
// Threads started later (the OpenMP workers) inherit the blocked signals, so this comes
// before any of them is started. Throws std::bad_alloc, with
// nothing changed, when the waiting thread cannot be started.
void install_run_signals(const SignalledUnits& units);

// Stops the waiting thread (acting on an interrupt that arrived meanwhile) and puts back
// the signal mask and the handlers in force before the run.
void remove_run_signals();

}  // namespace korvane2::runtime
