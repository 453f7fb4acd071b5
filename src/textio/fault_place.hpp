// Where a run is, for the line that follows an arithmetic fault report: the phase and the
// ring (if any) that the driver last entered. The fault handler reads it; nothing else
// does.
#pragma once

namespace korvane2::textio {

// Enters a phase, named as the line says it ("the iteration"), of ring `ring`, or of no
// ring for 0. `phase` must stay valid for the rest of the run (a string literal).
void enter_fault_place(const char* phase, int ring = 0);

// Forgets the phase: a fault then gets no line after its report.
void leave_fault_place();

// Writes "korvane2: the arithmetic fault arose in ring N, in PHASE" (or "... arose in
// PHASE" outside the ring loop) and LF on standard error, when a phase was entered; only write(2), so that the fault handler may call it.
void write_fault_place();

}  // namespace korvane2::textio
