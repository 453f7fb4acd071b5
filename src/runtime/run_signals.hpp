// Signals of korvane2's run. A hardware arithmetic trap (SIGFPE; floating-point faults do
// not trap, the run finds them from their flags) stops it with the "M" run-time failure
// report on the faulting thread. Every catchable signal that would end the process
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGXCPU, the real-time signals,
// ...) is blocked in every thread and taken by one waiting thread, which acts on it only
// while no unit is being opened, written, flushed or closed: it erases the progress line,
// writes out every unit's buffer, removes a temporary initial-data file, tells on
// standard error what became of the initial-data file and ends the process with 128 +
// the signal's number. SIGXFSZ is ignored, so that a write beyond the file-size limit
// fails like any other write, and so is SIGPIPE, so that a console or standard error
// nobody reads loses its lines while the run ends by its own rules, and an output pipe
// nobody reads is a failed write.
#pragma once

#include <signal.h>

#include "runtime/interrupt_hold.hpp"
#include "runtime/output_channel.hpp"

namespace korvane2::runtime {

// What the signals end: the units of a run, written out and closed with system calls
// only, and what became of its initial-data file.
class SignalledUnits {
 public:
  // The gate every change of a unit holds.
  virtual UnitGate& gate() const = 0;
  // Where the run's messages go, the progress line included.
  virtual OutputChannel& diagnostics() const = 0;
  // Writes out every buffer (only with `writePending`: no unit is being changed), closes
  // every file and removes a temporary file.
  virtual void emergency_flush(bool writePending) const = 0;
  // What became of the initial-data file, as the end of a sentence.
  virtual const char* replaced_file_outcome() const = 0;

 protected:
  ~SignalledUnits() = default;
};

// The signals that the waiting thread takes.
sigset_t ending_signals();

// For the whole process, before anything else: blocks the ending signals (the run's
// waiting thread takes them; one that comes before or after the run finds nothing to do
// and is lost with the process) and ignores SIGPIPE.
void block_ending_signals();

// Installs the SIGFPE handler, ignores SIGXFSZ and SIGPIPE, blocks the ending signals and
// starts the thread that waits for them; the handler and that thread act on `units`.
// Threads started later (the OpenMP workers) inherit the blocked signals, so this comes
// before any of them is started. When the waiting thread cannot be started, nothing is
// changed and thread_start_failed says why.
void install_run_signals(const SignalledUnits& units);

// Stops the waiting thread (acting on an interrupt that arrived meanwhile) and puts back
// the signal mask and the handlers in force before the run.
void remove_run_signals();

}  // namespace korvane2::runtime
