// The phase sequence of a run: parameters, checks, constants, report and summary files,
// the ring loop, the structure, the closing report and the initial-data file. Every way
// a run can end passes through the end-of-run processing, which closes the units.
#include "driver/run.hpp"

#include <unistd.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "driver/input_error_report.hpp"
#include "driver/parameter_checks.hpp"
#include "driver/parameters.hpp"
#include "driver/version.hpp"
#include "driver/worker_threads.hpp"
#include "output/initial_data_file.hpp"
#include "output/report_files.hpp"
#include "output/ring_reports.hpp"
#include "output/structure_report.hpp"
#include "rings/ring_closure.hpp"
#include "rings/ring_distances.hpp"
#include "rings/ring_iteration.hpp"
#include "rings/ring_placement.hpp"
#include "rings/ring_quantities.hpp"
#include "rings/ring_table.hpp"
#include "structure/structure_frame.hpp"
#include "structure/structure_units.hpp"
#include "structure/structure_warnings.hpp"
#include "state/run_state.hpp"
#include "state/unit_numbers.hpp"
#include "textio/free_format_writer.hpp"
#include "textio/run_context.hpp"
#include "textio/run_signals.hpp"
#include "textio/text12.hpp"

namespace korvane2 {

using textio::kExitComplete;
using textio::kExitFlawedStructure;
using textio::kExitIterationStop;
using textio::kExitRunTimeFailure;
using textio::kExitUnusableInput;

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
    "error); 130, 143 interrupted.\n"
    "\n"
    "  -h, --help show this text and exit\n"
    "  --version  show the version and exit\n";

void print(const char* text) { textio::write_all(STDOUT_FILENO, text, std::strlen(text)); }

// The iteration of a ring, with a progress line on a terminal while a long ring is built;
// the line is gone before anything else is written.
bool iterate_ring_showing_progress(const RunState& s, int Iring, Ring& ring) {
  textio::ProgressLine progress("ring " + std::to_string(Iring) + " of " + std::to_string(s.par.NRing),
                                ring_chain_turns(s.loop.N3));
  return iterate_ring(s.par, s.glob, s.loop, ring, KernelPath::kAuto, &progress);
}

// The console line of the iteration stop.
void report_zero_coefficient(textio::RunContext& ctx, double okf2) {
  textio::FreeFormatWriter w(ctx.units.console());
  w.begin_record();
  w.put_text("Error okf2 = ");  // byte-frozen
  w.put_double(okf2);
  w.end_record();
}

// The ring loop; false when the iteration of a ring stopped the run.
bool build_rings(textio::RunContext& ctx, RunState& s) {
  start_ring_loop(s.par, s.glob, s.loop);
  for (int Iring = 1; Iring <= s.par.NRing; ++Iring) {
    start_ring(s.par, s.con, s.glob, Iring, s.loop, s.ring);
    take_ring_table_values(read_ring_table(ctx, s.names, s.par.NRing, Iring, s.loop.N3, s.table), s.loop, s.ring);
    compute_ring_quantities(s.con, s.glob, Iring, s.loop, s.ring);
    if (!iterate_ring_showing_progress(s, Iring, s.ring)) {
      report_zero_coefficient(ctx, s.ring.okf2);
      return false;
    }
    check_ring_closure(ctx.warnings, s.par, s.ring, Iring, s.loop);
    place_ring(s.par, s.loop, s.ring, Iring, s.str);
    measure_ring_distances(Iring, s.loop, s.ring);
    write_ring_reports(ctx, s.par, s.loop, s.ring, Iring);
  }
  return true;
}

int run_phases(textio::RunContext& ctx, RunState& s) {
  assign_file_names(s.names);
  if (!check_output_names(ctx, s.names)) return kExitUnusableInput;
  ParameterReadFailure failure;
  if (!read_parameters(ctx, s.names, s.par, failure)) {
    write_input_error_report(ctx, s.names, s.par);
    return kExitUnusableInput;
  }
  if (!check_parameters(ctx, s.names, s.par)) return kExitUnusableInput;
  set_constants(s.con);
  derive_global_quantities(s.par, s.con, s.glob);
  open_report_files(ctx, s.names);

  if (!build_rings(ctx, s)) return kExitIterationStop;
  close_ring_summary(ctx);
  convert_to_structure_units(s.par, s.con, s.glob, s.loop, s.str);
  bring_into_frame(s.par, s.con, s.loop, s.str);
  warn_about_structure(ctx.warnings, s.loop, s.str);
  write_structure_report(ctx, s.names, s.par, s.loop, s.str);
  close_report_file(ctx);

  std::string name = ctx.units.resolve_name(kInitialDataUnit, textio::view(s.par.fnIni));
  if (textio::trim_name(textio::view(s.par.fnIni)).empty() &&
      !check_initial_data_name(ctx, s.names, name, "the initial-data file name given for a blank line 17"))
    return kExitUnusableInput;
  write_initial_data_file(ctx, s.par, s.con, s.loop, s.str, name);
  return s.loop.ringsNotClosed > 0 || s.str.samePlacePairs > 0 ? kExitFlawedStructure : kExitComplete;
}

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
      textio::write_all(STDERR_FILENO, refusal.data(), refusal.size());
      return kExitUnusableInput;
    }
  }

  textio::OutputChannel console(STDOUT_FILENO), diagnostics(STDERR_FILENO);
  textio::RunContext ctx(textio::FileStore::current_directory(), console, diagnostics,
                         std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), STDIN_FILENO);
  int status;
  try {
    textio::install_run_signals(ctx.units);
    start_worker_threads();
    auto state = std::make_unique<RunState>();
    status = run_phases(ctx, *state);
  } catch (const textio::RunTermination& end) {
    ctx.diagnostics.write(end.message);
    status = end.status;
  } catch (const std::bad_alloc&) {
    ctx.diagnostics.write("korvane2: not enough memory for the structure of this run\n");
    status = kExitRunTimeFailure;
  }
  ctx.units.end_run(status == kExitComplete || status == kExitFlawedStructure);
  textio::remove_run_signals();
  return status;
}

}  // namespace korvane2
