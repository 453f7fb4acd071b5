// A run as a value: the phase sequence with every way out caught, the units ended, and
// the structure, the rings, the warnings and the files gathered from the run state and
// the memory store.
#include "library/structure_run.hpp"

#include <fenv.h>

#include <memory>
#include <new>
#include <utility>

#include "output/ring_reports.hpp"
#include "runtime/arithmetic_faults.hpp"
#include "runtime/run_termination.hpp"
#include "textio/free_format_writer.hpp"
#include "textio/record_buffer.hpp"
#include "textio/text12.hpp"

namespace korvane2 {

namespace {

constexpr int kExitCancelled = 130;  // as korvane2 after SIGINT

// The error of a run that ended by itself with `status`.
std::optional<RunError> error_of_status(int status, const textio::RunContext& ctx, const std::string& console) {
  switch (status) {
    case runtime::kExitUnusableInput:
      if (!ctx.refusal.empty()) return RunError{RunError::Kind::kRefusal, status, ctx.refusal, {}, 0};
      return RunError{RunError::Kind::kInputErrorReport, status, console, {}, 0};
    case runtime::kExitIterationStop: return RunError{RunError::Kind::kIterationStop, status, console, {}, 0};
    default: return std::nullopt;
  }
}

std::string ring_table_bytes(const std::vector<RingTableRecord>& records) {
  textio::RecordBuffer buffer;
  textio::FreeFormatWriter w(buffer);
  for (const RingTableRecord& r : records) write_table_record(w, r);
  return buffer.bytes();
}

// The bodies as the initial-data file gives them (the values its writer read back from
// their texts), and in SI from the run's own values (the velocity unit Runit Tinv is
// 1 / Vfac).
Bodies bodies_of(const RunState& s, const std::vector<RingOutcome>& rings, WrittenBodies&& written) {
  const Structure& str = s.str;
  const std::size_t NB = static_cast<std::size_t>(s.loop.NB);
  Bodies b;
  b.mass = std::move(written.mass);
  b.radius = std::move(written.radius);
  b.position = std::move(written.position);
  b.velocity = std::move(written.velocity);
  for (std::vector<double>* a : {&b.massSI, &b.radiusSI}) a->resize(NB);
  for (std::vector<double>* a : {&b.positionSI, &b.velocitySI}) a->resize(3 * NB);
  const long bodies = static_cast<long>(NB);
#pragma omp parallel for schedule(static)
  for (long i = 0; i < bodies; ++i) {
    const std::size_t j = static_cast<std::size_t>(i);
    b.massSI[j] = str.Mb[j + 1] * str.Mtot;
    b.radiusSI[j] = str.Rad[j + 1] * str.Runit;
    for (std::size_t k = 0; k < 3; ++k) {
      b.positionSI[3 * j + k] = str.Xs.v[j + 1][k] * str.Runit;
      b.velocitySI[3 * j + k] = str.Vs.v[j + 1][k] / str.Vfac;
    }
  }
  b.ring.assign(NB, 0);
  for (const RingOutcome& r : rings)
    for (std::int32_t j = r.firstBody; j < r.firstBody + r.N3; ++j) b.ring[static_cast<std::size_t>(j - 1)] = r.ring;
  return b;
}

}  // namespace

bool write_run_files(const std::map<std::string, std::string>& files, const std::string& path) {
  const std::optional<textio::FileStore> dir = textio::FileStore::directory(path);
  if (!dir) return false;
  for (const auto& [name, bytes] : files)
    if (!dir->put(name, bytes)) return false;
  return true;
}

std::unique_ptr<RunState> run_structure(textio::RunContext& ctx, const PhaseOptions& options, RunOutcome& outcome) {
  std::unique_ptr<RunState> state;
  PhaseOptions phases = options;
  phases.rings = &outcome.rings;
  std::optional<RunError> error;
  // The run computes in the default environment (round to nearest, no trap, no flag, no
  // flush of subnormals to zero) whatever the caller's, which it gets back afterwards.
  fenv_t caller;
  fegetenv(&caller);
  fesetenv(FE_DFL_ENV);
  try {
    state = std::make_unique<RunState>();
    outcome.status = run_phases(ctx, *state, phases);
    error = error_of_status(outcome.status, ctx, ctx.units.console().channel().text());
  } catch (const runtime::RunTermination& end) {
    error = RunError{end.status == runtime::kExitUnusableInput ? RunError::Kind::kRefusal
                                                              : RunError::Kind::kRunTimeFailure,
                     end.status, end.message, {}, 0};
  } catch (const runtime::ArithmeticFault& fault) {
    error = RunError{RunError::Kind::kArithmeticFault, runtime::kExitRunTimeFailure,
                     runtime::arithmetic_fault_report(fault.flag) + runtime::arithmetic_fault_place(fault.phase, fault.ring),
                     fault.phase, fault.ring};
  } catch (const std::bad_alloc&) {
    error = RunError{RunError::Kind::kOutOfMemory, runtime::kExitRunTimeFailure,
                     "korvane2: not enough memory for the structure of this run\n", {}, 0};
  } catch (const RunCancelled& cancelled) {
    error = RunError{RunError::Kind::kCancelled, kExitCancelled, "korvane2: interrupted\n", {}, cancelled.ring};
  }
  fesetenv(&caller);
  if (error) {
    outcome.status = error->status;
    // A refusal and the ends of the run that korvane2 tells on standard error.
    if (error->kind != RunError::Kind::kInputErrorReport && error->kind != RunError::Kind::kIterationStop &&
        !(error->kind == RunError::Kind::kRefusal && error->text == ctx.refusal))
      ctx.diagnostics.write(error->text);
  }
  const bool complete = outcome.status == runtime::kExitComplete || outcome.status == runtime::kExitFlawedStructure;
  ctx.units.end_run(complete);
  outcome.error = std::move(error);
  outcome.warnings = ctx.warnings.texts();
  return state;
}

RunOutcome build_structure(const RunRequest& request) {
  RunOutcome outcome;
  runtime::OutputChannel console, diagnostics;
  textio::RunContext ctx(textio::FileStore::memory(), console, diagnostics, request.names, -1);
  const std::string parameterName = "Korvane2.dat", tableName = "rngtbinp.dat";
  if (request.parameterFile) ctx.files.put(parameterName, *request.parameterFile);
  if (request.ringTableFile) ctx.files.put(tableName, *request.ringTableFile);
  if (request.ringTableRecords) ctx.files.put(tableName, ring_table_bytes(*request.ringTableRecords));

  PhaseOptions options;
  if (request.parameters && !request.parameterFile) options.parameters = &*request.parameters;
  options.cancel = request.cancel;
  WrittenBodies written;
  options.writtenBodies = &written;
  const std::unique_ptr<RunState> state = run_structure(ctx, options, outcome);
  if (!state) return outcome;

  const bool complete = outcome.status == runtime::kExitComplete || outcome.status == runtime::kExitFlawedStructure;
  if (complete) {
    outcome.bodies = bodies_of(*state, outcome.rings, std::move(written));
    const Structure& str = state->str;
    outcome.units = {str.Mtot, str.Runit, str.Tinv, str.Vfac};
  }
  // The initial-data file: line 17's name, or the first non-blank name given for it.
  std::string initialData = textio::trim_name(textio::view(state->par.fnIni));
  for (const std::string& given : request.names)
    if (initialData.empty()) initialData = textio::trim_name(given);
  for (const std::string& name : {std::string("Korvane2Err"), std::string("rngtbout.dat"), initialData})
    if (!name.empty())
      if (std::optional<std::string> bytes = ctx.files.contents(name)) outcome.files[name] = std::move(*bytes);
  outcome.console = console.text();
  outcome.diagnostics = diagnostics.text();
  return outcome;
}

}  // namespace korvane2
