// Both files are created anew for every run; a failed open is a run-time failure report.
#include "output/report_files.hpp"

#include "state/unit_numbers.hpp"
#include "textio/run_context.hpp"
#include "textio/text12.hpp"

namespace korvane2 {

void open_report_files(textio::RunContext& ctx, const FileNames& names) {
  auto& table = ctx.units;
  table.open_unit(kReportUnit, textio::trim_name(textio::view(names.fnErr)), textio::OpenStatus::kNone, false);
  table.open_unit(kSummaryUnit, textio::trim_name(textio::view(names.fnOut)), textio::OpenStatus::kNone, false);
}

void close_ring_summary(textio::RunContext& ctx) { ctx.units.close_unit(kSummaryUnit); }

void close_report_file(textio::RunContext& ctx) { ctx.units.close_unit(kReportUnit); }

}  // namespace korvane2
