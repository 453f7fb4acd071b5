// Both files are created anew, or cut to nothing, when they are opened, so that at any
// moment each holds a beginning of its complete contents; a failed open is a run-time
// failure report.
#include "output/report_files.hpp"

#include "state/unit_numbers.hpp"
#include "runtime/interrupt_hold.hpp"
#include "textio/run_context.hpp"
#include "textio/text12.hpp"

namespace korvane2 {

void open_report_files(textio::RunContext& ctx, const FileNames& names) {
  auto& table = ctx.units;
  // Both opened before an interrupt is acted on: neither is left with an earlier run's
  // contents beside the other cut.
  runtime::InterruptHold hold(table.gate());
  table.open_unit(kReportUnit, textio::trim_name(textio::view(names.fnErr)), textio::UnitUse::kWrite, false);
  table.open_unit(kSummaryUnit, textio::trim_name(textio::view(names.fnOut)), textio::UnitUse::kWrite, false);
}

void close_ring_summary(textio::RunContext& ctx) { ctx.units.close_unit(kSummaryUnit); }

void close_report_file(textio::RunContext& ctx) { ctx.units.close_unit(kReportUnit); }

}  // namespace korvane2
