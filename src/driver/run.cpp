// korvane2 as a program: its options, the run context of the current directory and the
// standard descriptors, the signals, and the phase sequence; every way a run can end
// passes through the end-of-run processing, which closes the units.
#include "driver/run.hpp"

#include <unistd.h>

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "driver/version.hpp"
#include "driver/worker_threads.hpp"
#include "library/structure_run.hpp"
#include "runtime/run_signals.hpp"
#include "runtime/run_termination.hpp"
#include "textio/run_context.hpp"

namespace korvane2 {

using runtime::kExitComplete;
using runtime::kExitRunTimeFailure;
using runtime::kExitUnusableInput;

namespace {

const char kUsage[] =
    "Usage: korvane2 [INITIAL-DATA-FILE-NAME]\n"
    "\n"
    "Builds the initial state of a ring structure (a central body and NRing rings of\n"
    "equal bodies on Keplerian conics) from the parameter file Korvane2.dat and the\n"
    "optional ring table rngtbinp.dat in the current directory, and writes the report\n"
    "file Korvane2Err, the ring summary rngtbout.dat and the initial-data file named in\n"
    "line 17 of Korvane2.dat. When that name is blank, the argument gives it; without an\n"
    "argument the program asks for it.\n"
    "\n"
    "Exit status: 0 complete run; 1 run-time failure; 2 input that cannot be used;\n"
    "3 ring iteration stopped on a zero coefficient; 4 every file written, but a ring\n"
    "is not closed to EPS or bodies are at the same place (see the warnings on standard\n"
    "error); 130, 143 interrupted; 128 + N ended by another signal N.\n"
    "\n"
    "  -h, --help show this text and exit\n"
    "  --version  show the version and exit\n";

void print(const char* text) { runtime::write_all(STDOUT_FILENO, text, std::strlen(text)); }

}  // namespace

int run(int argc, char** argv) {
  // Options: the first one decides; every other argument is a name for a blank file name.
  for (int a = 1; a < argc; ++a) {
    if (std::strcmp(argv[a], "--help") == 0 || std::strcmp(argv[a], "-h") == 0) {
      print(kUsage);
      return kExitComplete;
    }
    if (std::strcmp(argv[a], "--version") == 0) {
      const std::string version = std::string("korvane2 ") + program_version() + "\n";
      print(version.c_str());
      return kExitComplete;
    }
    if (std::strncmp(argv[a], "--", 2) == 0) {
      const std::string_view usage(kUsage);
      const std::string refusal = std::string("korvane2: unknown option \"") + argv[a] +
                                  "\" (a file whose name begins with '-' can be given as ./NAME)\n" +
                                  std::string(usage.substr(0, usage.find('\n') + 1));
      runtime::write_all(STDERR_FILENO, refusal.data(), refusal.size());
      return kExitUnusableInput;
    }
  }

  runtime::OutputChannel console(STDOUT_FILENO), diagnostics(STDERR_FILENO);
  textio::RunContext ctx(textio::FileStore::current_directory(), console, diagnostics,
                         std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), STDIN_FILENO);
  RunOutcome outcome;
  std::string notStarted;
  try {
    runtime::install_run_signals(ctx.units);
    start_worker_threads();
  } catch (const std::bad_alloc&) {
    // The signals' waiting thread or the worker threads could not be started.
    notStarted = "korvane2: not enough memory for the structure of this run\n";
  } catch (const runtime::RunTermination& end) {
    // The limit on the number of threads.
    notStarted = end.message;
  }
  if (notStarted.empty()) {
    PhaseOptions options;
    options.showProgress = true;
    run_structure(ctx, options, outcome);
  } else {
    ctx.diagnostics.write(notStarted);
    ctx.units.end_run(false);
    outcome.status = kExitRunTimeFailure;
  }
  runtime::remove_run_signals();
  return outcome.status;
}

}  // namespace korvane2
