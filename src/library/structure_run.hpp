// The core as a library: one run of the construction as a value. A run never touches
// the process: no signal handler, no exit, no change of directory, no child process, no
// floating-point trap; the caller's floating-point environment is put back when it ends.
// Unusable input, the iteration stop, a run-time failure and an arithmetic fault come
// back as an error value carrying the text and status korvane2 gives for them.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/phase_sequence.hpp"
#include "state/ring_record_layout.hpp"
#include "state/run_state.hpp"
#include "textio/run_context.hpp"

namespace korvane2 {

struct RunError {
  enum class Kind {
    kInputErrorReport,   // the parameter file cannot be read (status 2); the text is the console's echo
    kRefusal,            // a refused parameter, name or ring (status 2); the text is the refusal line
    kIterationStop,      // "Error okf2 = " (status 3); the text is the console's line
    kRunTimeFailure,     // an input/output failure report (status 1)
    kArithmeticFault,    // a floating-point fault (status 1): the "M" report and the line naming `phase` and `ring`
    kOutOfMemory,        // memory ran out (status 1)
    kCancelled,          // the caller asked the run to stop (status 130, as korvane2 after SIGINT)
  };
  Kind kind;
  int status;
  std::string text;   // the bytes korvane2 writes for it
  std::string phase;  // for an arithmetic fault: the phase after which it was found
  int ring = 0;       // the ring being built then, 0 outside the ring loop
};

// The bodies of the structure, body 1 the central body: in the file's units as the
// initial-data file gives them (its 16-digit texts read back, bit for bit), and in SI
// (kg, m, m/s) from the run's own values before that rounding.
struct Bodies {
  std::vector<double> mass, radius;          // NB values
  std::vector<double> position, velocity;    // NB x 3 values, body by body
  std::vector<std::int32_t> ring;            // the ring of each body, 0 for the central body
  std::vector<double> massSI, radiusSI, positionSI, velocitySI;
};

// The structure's units, the run's own values: mass Mtot (kg), length Runit (m), inverse
// time Tinv (1/s) and inverse velocity Vfac (s/m).
struct StructureUnits {
  double Mtot = 0.0, Runit = 0.0, Tinv = 0.0, Vfac = 0.0;
};

struct RunOutcome {
  int status = 0;                       // the exit status korvane2 gives for this run
  std::optional<RunError> error;        // set for every status but 0 and 4
  std::vector<std::string> warnings;    // the warning texts, without "korvane2: warning: "
  std::vector<RingOutcome> rings;       // the rings built, in order
  Bodies bodies;                        // empty unless the structure was built
  StructureUnits units;
  std::string console, diagnostics;     // the bytes korvane2 writes to standard output and error
  std::map<std::string, std::string> files;  // the files written, by name, with their bytes
};

// Writes a run's files (RunOutcome::files) into the directory `path`; false (errno set) at
// the first that fails.
bool write_run_files(const std::map<std::string, std::string>& files, const std::string& path);

// One ring-table record: ring number, N3, okf, Ctilt, Rring (m) and Mbr (kg).
using RingTableRecord = RingRecord;

struct RunRequest {
  // The parameters: the bytes of a parameter file, read as korvane2 reads Korvane2.dat,
  // or values (checked as the read ones are).
  std::optional<std::string> parameterFile;
  std::optional<Parameters> parameters;
  // The optional ring table: the bytes of a file, or records.
  std::optional<std::string> ringTableFile;
  std::optional<std::vector<RingTableRecord>> ringTableRecords;
  // The names blank file names take in turn (korvane2's command-line arguments).
  std::vector<std::string> names;
  // Set by the caller (any thread) to stop the run; polled per ring and while a ring's
  // states are built.
  const std::atomic<bool>* cancel = nullptr;
};

// Runs the phases on `ctx` and ends its units: an error is written on the context's
// diagnostics as korvane2 writes it, and returned. The status, the error, the warnings
// and the ring outcomes are filled in `outcome`. Returns the run state (null when memory
// ran out before it could be made).
std::unique_ptr<RunState> run_structure(textio::RunContext& ctx, const PhaseOptions& options, RunOutcome& outcome);

// One run in memory: the files, the console and the diagnostics are kept in the outcome.
RunOutcome build_structure(const RunRequest& request);

}  // namespace korvane2
