// The phase sequence of a run: parameters, checks, constants, report and summary files,
// the ring loop, the structure, the closing report and the initial-data file. The
// floating-point fault flags are tested after every phase that computes, before
// anything that depends on its results is written.
#include "library/phase_sequence.hpp"

#include <string>

#include "output/initial_data_file.hpp"
#include "output/input_error_report.hpp"
#include "output/report_files.hpp"
#include "output/ring_reports.hpp"
#include "output/structure_report.hpp"
#include "parameters/parameter_checks.hpp"
#include "parameters/parameter_warnings.hpp"
#include "parameters/parameters.hpp"
#include "rings/ring_closure.hpp"
#include "rings/ring_distances.hpp"
#include "rings/ring_iteration.hpp"
#include "rings/ring_placement.hpp"
#include "rings/ring_quantities.hpp"
#include "rings/ring_table.hpp"
#include "runtime/arithmetic_faults.hpp"
#include "runtime/progress_line.hpp"
#include "runtime/run_termination.hpp"
#include "state/unit_numbers.hpp"
#include "structure/structure_frame.hpp"
#include "structure/structure_units.hpp"
#include "structure/structure_warnings.hpp"
#include "textio/free_format_writer.hpp"
#include "textio/text12.hpp"

namespace korvane2 {

using runtime::check_arithmetic;
using runtime::kExitComplete;
using runtime::kExitFlawedStructure;
using runtime::kExitIterationStop;
using runtime::kExitUnusableInput;

namespace {

// The phases of a ring as the line after an arithmetic fault names them.
constexpr char kRingQuantities[] = "the quantities (semi-major axis, masses, conic, period)";
constexpr char kPlacement[] = "the placement and the distances";

void check_cancel(const PhaseOptions& options, int Iring) {
  if (options.cancel && options.cancel->load(std::memory_order_relaxed)) throw RunCancelled{Iring};
}

// The iteration of a ring, with a progress line on a terminal while a long ring is built;
// the line is gone before anything else is written.
bool iterate_ring_showing_progress(textio::RunContext& ctx, const RunState& s, const PhaseOptions& options, int Iring, Ring& ring) {
  runtime::ProgressLine progress("ring " + std::to_string(Iring) + " of " + std::to_string(s.par.NRing),
                                ring_chain_turns(s.loop.N3), options.showProgress ? &ctx.diagnostics : nullptr,
                                &ctx.units.gate(), options.cancel);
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
bool build_rings(textio::RunContext& ctx, RunState& s, const PhaseOptions& options) {
  start_ring_loop(s.par, s.glob, s.loop);
  for (int Iring = 1; Iring <= s.par.NRing; ++Iring) {
    check_cancel(options, Iring);
    start_ring(s.par, s.con, s.glob, Iring, s.loop, s.ring);
    check_arithmetic(kRingQuantities, Iring);
    take_ring_table_values(read_ring_table(ctx, s.names, s.par.NRing, Iring, s.loop.N3, s.table), s.loop, s.ring);
    compute_ring_quantities(s.con, s.glob, Iring, s.loop, s.ring);
    check_arithmetic(kRingQuantities, Iring);
    const double okfStart = s.ring.okf;
    const bool completed = iterate_ring_showing_progress(ctx, s, options, Iring, s.ring);
    check_arithmetic("the iteration on okf", Iring);
    check_cancel(options, Iring);
    if (!completed) {
      report_zero_coefficient(ctx, s.ring.okf2);
      return false;
    }
    check_ring_closure(ctx.warnings, s.par, s.con, s.glob, s.ring, Iring, s.loop);
    check_arithmetic("the iteration on okf", Iring);
    place_ring(s.par, s.loop, s.ring, Iring, s.str);
    check_arithmetic(kPlacement, Iring);
    measure_ring_distances(Iring, s.loop, s.ring);
    check_arithmetic(kPlacement, Iring);
    write_ring_reports(ctx, s.par, s.loop, s.ring, Iring);
    check_arithmetic("the report section and summary record", Iring);
    if (options.rings) {
      const Ring& r = s.ring;
      options.rings->push_back({Iring, s.loop.N3, s.loop.NB - s.loop.N3 + 1, okfStart, r.okf, r.okf1, r.I1m, r.verdict,
                                r.Rmin, r.imin, r.jmin, s.loop.Ctilt, r.Rring, s.loop.Mbr, r.Tyear});
    }
  }
  return true;
}

}  // namespace

int run_phases(textio::RunContext& ctx, RunState& s, const PhaseOptions& options) {
  assign_file_names(s.names);
  if (!check_output_names(ctx, s.names)) return kExitUnusableInput;
  if (options.parameters) {
    s.par = *options.parameters;
  } else {
    ParameterReadFailure failure;
    std::vector<ParameterLineReading> lines;
    if (!read_parameters(ctx, s.names, s.par, failure, &lines)) {
      write_input_error_report(ctx, s.names, s.par);
      return kExitUnusableInput;
    }
    warn_about_parameter_file(ctx.warnings, lines, s.par, ctx.units.arguments());
  }
  if (!check_parameters(ctx, s.names, s.par)) return kExitUnusableInput;
  // The initial-data file's name is known, and checked, before any output is opened.
  const std::string name = ctx.units.resolve_name(kInitialDataUnit, textio::view(s.par.fnIni));
  if (textio::trim_name(textio::view(s.par.fnIni)).empty() &&
      !check_initial_data_name(ctx, s.names, name, "the initial-data file name given for a blank line 17"))
    return kExitUnusableInput;
  set_constants(s.con);
  derive_global_quantities(s.par, s.con, s.glob);
  check_arithmetic("the quantities derived from the parameters (masses, ring angle step, R1, Qe)", 0);
  open_report_files(ctx, s.names);

  if (!build_rings(ctx, s, options)) return kExitIterationStop;
  close_ring_summary(ctx);
  convert_to_structure_units(s.par, s.con, s.glob, s.loop, s.str);
  check_arithmetic("the conversion of the structure to its units", 0);
  bring_into_frame(s.par, s.con, s.loop, s.str);
  check_arithmetic("the structure's frame (inclination, barycentre, angular momentum, radii)", 0);
  warn_about_structure(ctx.warnings, s.par, s.loop, s.str);
  check_arithmetic("the search for bodies at the same place or overlapping", 0);
  write_structure_report(ctx, s.names, s.par, s.loop, s.str);
  check_arithmetic("the closing section of the report", 0);
  close_report_file(ctx);

  write_initial_data_file(ctx, s.par, s.con, s.loop, s.str, name, options.writtenBodies);
  return s.loop.ringsNotClosed > 0 || s.str.samePlacePairs > 0 ? kExitFlawedStructure : kExitComplete;
}

}  // namespace korvane2
