// The dry run reads the parameter file line by line for each field's text and with the
// parameter phase itself for the values, then runs the ring start and quantities only.
#include "inspect/dry_run/parameter_dry_run.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <vector>

#include "inspect/dry_run/fault_prediction.hpp"
#include "inspect/dry_run/hand_edit_warnings.hpp"
#include "inspect/judge/text_format.hpp"
#include "parameters/parameter_checks.hpp"
#include "parameters/parameter_warnings.hpp"
#include "parameters/parameters.hpp"
#include "rings/ring_quantities.hpp"
#include "rings/ring_table.hpp"
#include "runtime/arithmetic_faults.hpp"
#include "state/parameter_lines.hpp"
#include "state/physical_constants.hpp"
#include "state/run_state.hpp"
#include "structure/structure_frame.hpp"
#include "structure/structure_units.hpp"
#include "textio/char_source.hpp"
#include "textio/quoted_text.hpp"
#include "textio/read_status.hpp"
#include "textio/run_context.hpp"
#include "textio/text12.hpp"

namespace korvane2::inspect {

namespace {

using textio::FixedLayout;

constexpr std::size_t kNameLength = 12;

// What the read statement of each line took from the bytes, into parameters of its own,
// up to the first line that cannot be read.
struct LineReadings {
  std::vector<ParameterLineReading> lines;
  Parameters values;
};

LineReadings read_lines(std::string_view bytes) {
  LineReadings r;
  textio::MemorySource src(bytes);
  for (int line = 1; line <= kParameterLineCount; ++line) {
    r.lines.push_back(read_parameter_line(src, line, r.values));
    if (r.lines.back().status != 0) break;
  }
  return r;
}

std::vector<std::string_view> split_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < bytes.size() && lines.size() < static_cast<std::size_t>(kParameterLineCount)) {
    std::size_t lf = bytes.find('\n', start);
    if (lf == std::string_view::npos) lf = bytes.size();
    lines.push_back(bytes.substr(start, lf - start));
    start = lf + 1;
  }
  return lines;
}

// Ends the unit table's use by the dry run whichever way it ends.
struct UnitsClosed {
  textio::UnitTable& units;
  ~UnitsClosed() { units.end_run(true); }
};

// The stages of the computations a dry run foretells the faults of: ring Iring's start,
// table record and quantities are stage Iring, the structure units stage NRing + 1, the
// frame with the radii stage NRing + 2.
int units_stage(const RunState& s) { return s.par.NRing + 1; }

// What a run computes besides the iteration and what hangs on its positions: every
// ring's start, table record and quantities, then the structure units and the frame with
// the bodies' radii, on a stand-in structure of the central body and one body of each
// ring at the origin (the units and the radii depend on the masses only).
void compute_without_iteration(textio::RunContext& ctx, RunState& s, int& stage) {
  std::vector<double> ringMasses;
  for (int Iring = 1; Iring <= s.par.NRing; ++Iring) {
    stage = Iring;
    start_ring(s.par, s.con, s.glob, Iring, s.loop, s.ring);
    runtime::check_arithmetic("ring start", Iring);
    take_ring_table_values(read_ring_table(ctx, s.names, s.par.NRing, Iring, s.loop.N3, s.table), s.loop, s.ring);
    compute_ring_quantities(s.con, s.glob, Iring, s.loop, s.ring);
    runtime::check_arithmetic("ring quantities", Iring);
    ringMasses.push_back(s.loop.Mbr);
  }
  s.loop.NB = s.par.NRing + 1;
  for (std::vector<double>* a : {&s.str.Mb, &s.str.Xb, &s.str.Yb, &s.str.Zb, &s.str.VXb, &s.str.VYb, &s.str.VZb})
    a->assign(static_cast<std::size_t>(s.loop.NB) + 1, 0.0);
  std::copy(ringMasses.begin(), ringMasses.end(), s.str.Mb.begin() + 2);
  stage = units_stage(s);
  convert_to_structure_units(s.par, s.con, s.glob, s.loop, s.str);
  runtime::check_arithmetic("structure units", 0);
  stage = units_stage(s) + 1;
  bring_into_frame(s.par, s.con, s.loop, s.str);
  runtime::check_arithmetic("structure frame", 0);
}

std::string indented(const std::string& report) {
  std::string text;
  std::size_t start = 0;
  while (start < report.size()) {
    std::size_t end = report.find('\n', start);
    if (end == std::string::npos) end = report.size();
    text += "    " + report.substr(start, end - start) + "\n";
    start = end + 1;
  }
  return text;
}

// The rings as start_ring, read_ring_table and compute_ring_quantities leave them, up to
// the ring whose quantities a run stops at.
int show_rings(textio::RunContext& ctx, RunState& s, std::ostream& out, bool tableExists, const FaultPrediction& fault) {
  out << section(tableExists ? "Rings as a run will build them (with the ring table rngtbinp.dat)"
                             : "Rings as a run will build them (no ring table rngtbinp.dat: all from the parameter file)");
  // The gravitating mass of a ring's conic is the mass inside it plus the pull of its own
  // bodies, Mint + Fsum * Mbr, as the ring's quantities form it.
  const char* const titles[] = {"ring", "bodies", "semi-major axis (m)", "(AU)", "body mass (kg)", "okf (start)",
                                 "Ctilt", "period (years)", "gravitating mass (kg)"};
  const int widths[] = {4, 8, 24, 10, 24, 20, 20, 15, 24};
  auto row = [&](const std::vector<std::string>& cells) {
    std::string line = " ";
    for (std::size_t c = 0; c < cells.size(); ++c) line += format(" %*s", widths[c], cells[c].c_str());
    while (line.back() == ' ') line.pop_back();
    return line + "\n";
  };
  out << row(std::vector<std::string>(std::begin(titles), std::end(titles)));
  bool ctiltFromTable = false, mbrFromTable = false;
  const int faultRing = fault.faulted && fault.stage <= s.par.NRing ? fault.stage : 0;
  std::string counts;
  for (int Iring = 1; Iring <= s.par.NRing; ++Iring) {
    out.flush();
    if (Iring == faultRing) {
      out << format("A run stops at ring %d: its quantities divide by zero, overflow or take an invalid operation, "
                    "which ends the run with exit status 1 and the arithmetic fault report\n",
                    Iring)
          << indented(fault.report);
      return 2;
    }
    start_ring(s.par, s.con, s.glob, Iring, s.loop, s.ring);
    const RingTableValues table = read_ring_table(ctx, s.names, s.par.NRing, Iring, s.loop.N3, s.table);
    take_ring_table_values(table, s.loop, s.ring);
    const bool okfTable = table.items.has(kTableOkf), RringTable = table.items.has(kTableRring);
    ctiltFromTable = ctiltFromTable || table.items.has(kTableCtilt);
    mbrFromTable = mbrFromTable || table.items.has(kTableMbr);
    const bool N3Table = table.N3FromTable;
    try {
      compute_ring_quantities(s.con, s.glob, Iring, s.loop, s.ring);
    } catch (const std::bad_alloc&) {
      out << format("A run stops at ring %d: its arrays need more memory than the machine has, which ends the run "
                    "with exit status 1 and the message that there is not enough memory.\n",
                    Iring);
      return 2;
    }

    auto marked = [](std::string value, bool fromTable) { return value + (fromTable ? "*" : " "); };
    out << row({std::to_string(Iring), marked(std::to_string(s.loop.N3), N3Table),
                marked(exact_real(s.ring.Rring), RringTable), format("%.6g", s.ring.Rring / kAstronomicalUnit) + " ",
                marked(exact_real(s.loop.Mbr), mbrFromTable), marked(exact_real(s.ring.okf), okfTable),
                marked(exact_real(s.loop.Ctilt), ctiltFromTable), format("%.8g", s.ring.Tyear) + " ",
                exact_real(s.ring.Fsum * s.loop.Mbr + s.loop.Mint) + " "});
    counts += " + " + std::to_string(s.loop.N3);
  }
  if (tableExists) out << "  * from the ring table rngtbinp.dat; the other values from the parameter file and the ring formulas\n";
  out << report_line("bodies in all", "1" + counts + format(" = %d", s.loop.NB));
  out << report_line("total mass", exact_real(static_cast<double>(s.loop.N3) * s.loop.Mbr + s.loop.Mint) + " kg");
  if (fault.faulted) {
    out << (fault.stage == units_stage(s)
                ? std::string("A run stops when it converts the structure to its units (mass, length and time unit "
                              "from the total mass and the period of ring 1, the density in those units)")
                : std::string("A run stops when it gives the bodies their radii from their masses and the density: "
                              "the density Rho (line 15) must be positive and keep every radius finite"))
        << ", which ends the run with exit status 1 and the arithmetic fault report\n"
        << indented(fault.report);
    return 2;
  }
  out << "Not foretold: the ring iteration and everything that depends on the bodies' positions (distances, "
         "barycentre, momentum) are not computed here; an arithmetic fault there (for instance a starting "
         "coefficient okf so large that the iteration overflows) shows only in a run.\n";
  return 0;
}

}  // namespace

int dry_run_parameters(const std::string& path, std::ostream& out, std::ostream& err) {
  if (std::filesystem::is_directory(path)) {
    err << "korvane2-inspect: " << path << " is a directory, not a parameter file\n";
    return 2;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  if (in) content << in.rdbuf();
  if (!in || in.bad()) {
    err << "korvane2-inspect: cannot read the parameter file " << path << ": " << std::strerror(errno) << "\n";
    return 2;
  }
  const std::string bytes = content.str();
  const std::filesystem::path file(path);
  const std::string base = file.filename().string();
  if (base.size() > kNameLength) {
    err << "korvane2-inspect: " << path << ": the program reads its parameter file by a name of at most twelve "
        << "characters (Korvane2.dat); rename or link the file\n";
    return 2;
  }

  const LineReadings readings = read_lines(bytes);
  const std::vector<std::string_view> rawLines = split_lines(bytes);

  // The parameter file's directory is the run directory, where a run would look for the
  // ring table.
  const std::string directory = file.parent_path().empty() ? std::string(".") : file.parent_path().string();
  std::optional<textio::FileStore> files = textio::FileStore::directory(directory);
  if (!files) {
    err << "korvane2-inspect: cannot enter the directory of " << path << ": " << std::strerror(errno) << "\n";
    return 2;
  }
  // The run's warnings are listed with the others; its refusals and failure reports go
  // to standard error.
  runtime::OutputChannel console, diagnostics;
  textio::RunContext ctx(std::move(*files), console, diagnostics, {}, -1);
  UnitsClosed closeUnits{ctx.units};
  auto state = std::make_unique<RunState>();
  RunState& s = *state;
  assign_file_names(s.names);
  s.names.fnPar = textio::make_text12(base);

  ParameterReadFailure failure;
  bool complete = false;
  try {
    complete = read_parameters(ctx, s.names, s.par, failure);
  } catch (const runtime::RunTermination& stop) {
    err << stop.message << "korvane2-inspect: the parameter file " << path << " cannot be opened\n";
    return 2;
  }

  out << section("Parameter file " + path + ", as korvane2 reads it");
  out << format("  %4s  %-6s %-8s %-16s %s\n", "line", "name", "columns", "field text", "value");
  const int shown = complete ? kParameterLineCount : failure.line - 1;
  std::vector<std::string> warnings;
  for (int line = 1; line <= shown; ++line) {
    const FixedLayout layout = parameter_line(line).layout;
    const std::string value = value_read(s.par, line);
    if (static_cast<std::size_t>(line) > readings.lines.size() ||
        readings.lines[static_cast<std::size_t>(line - 1)].status != 0 || value_read(readings.values, line) != value) {
      err << "korvane2-inspect: internal error: line " << line
          << " reads differently line by line and in the parameter phase (" << value << ")\n";
      return 2;
    }
    const ParameterLineReading& r = readings.lines[static_cast<std::size_t>(line - 1)];
    out << format("  %4d  %-6s %d-%-5d %-16s %s\n", line, parameter_name(line), r.firstColumn, r.lastColumn,
                  textio::in_quotes(r.fieldText).c_str(), value.c_str());
    const std::string place = format("line %d (%s): ", line, parameter_name(line));
    for (const std::string& w : parameter_line_warnings(line, r, s.par)) warnings.push_back(place + w);
    if (static_cast<std::size_t>(line) <= rawLines.size())
      for (const HandEditWarning& w : hand_edit_warnings(rawLines[static_cast<std::size_t>(line - 1)], layout))
        warnings.push_back(place + w.message);
    if (layout == FixedLayout::kText12 && textio::trim_name(textio::view(s.par.fnIni)).empty())
      warnings.push_back(format("line %d (%s): ", line, parameter_name(line)) +
                         "the name is blank: a run takes the initial-data file name from its first argument, or asks "
                         "for it on the console");
  }
  if (!complete) {
    const bool endOfFile = failure.status == textio::kReadEndOfFile && failure.fieldText.empty();
    out << format("  %4d  %-6s %d-%-5d %-16s ", failure.line, parameter_name(failure.line), failure.firstColumn,
                  failure.lastColumn, textio::in_quotes(failure.fieldText).c_str())
        << (endOfFile ? format("cannot be read: the file ends after %d of its 18 lines", failure.line - 1)
                      : std::string("cannot be read: ") + textio::read_status_text(failure.status))
        << "\n";
  }

  auto show_warnings = [&out, &warnings] {
    out << section("Warnings");
    for (const std::string& w : warnings) out << "  " << w << "\n";
    if (warnings.empty()) out << "  none\n";
  };

  if (!complete) {
    show_warnings();
    out << "A run stops here with the input error report (\"*01KV Error reading file Korvane2.dat *** \" and the "
           "values read so far) and exit status 2.\n";
    return 2;
  }
  if (!check_parameters(ctx, s.names, s.par)) {
    show_warnings();
    out.flush();
    err << ctx.refusal;
    out << "A run refuses this parameter file (the reason is on standard error) and ends with exit status 2.\n";
    return 2;
  }
  set_constants(s.con);
  derive_global_quantities(s.par, s.con, s.glob);
  start_ring_loop(s.par, s.glob, s.loop);
  struct stat tableStat;
  const bool tableExists = ctx.files.stat(textio::trim_name(textio::view(s.names.fnInp)), tableStat) == 0;
  out.flush();
  // The prediction computes on a copy of the run state, with units of its own on the same
  // directory and its diagnostics kept apart: the rings are then shown from the start.
  std::optional<textio::FileStore> predictionFiles = textio::FileStore::directory(directory);
  if (!predictionFiles) {
    err << "korvane2-inspect: cannot enter the directory of " << path << ": " << std::strerror(errno) << "\n";
    return 2;
  }
  runtime::OutputChannel predictionConsole, predictionDiagnostics;
  textio::RunContext predictionCtx(std::move(*predictionFiles), predictionConsole, predictionDiagnostics, {}, -1);
  UnitsClosed closePredictionUnits{predictionCtx.units};
  auto prediction = std::make_unique<RunState>(s);
  prediction->table = RingTableState{};
  const FaultPrediction fault = predict_arithmetic_fault(
      [&predictionCtx, &prediction](int& stage) { compute_without_iteration(predictionCtx, *prediction, stage); });
  // The rings first, so that the warnings of their ring-table reads join the list.
  std::ostringstream rings;
  int status = 0;
  try {
    status = show_rings(ctx, s, rings, tableExists, fault);
  } catch (const runtime::RunTermination& stop) {
    err << stop.message;
    rings << format("A run stops at this ring (the reason is on standard error) with exit status %d.\n", stop.status);
    status = 2;
  }
  for (const std::string& w : ctx.warnings.texts()) warnings.push_back(w);
  show_warnings();
  out << rings.str();
  return status;
}

}  // namespace korvane2::inspect
