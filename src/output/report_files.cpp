// Both files are created anew, or cut to nothing, when they are opened, so that at any
// moment each holds a beginning of its complete contents; a failed open is a run-time
// failure report.
#include "output/report_files.hpp"

#include "state/unit_numbers.hpp"
#include "textio/interrupt_hold.hpp"
#include "textio/text12.hpp"
#include "textio/units.hpp"

namespace korvane2 {

void open_report_files(const FileNames& names) {
  auto& table = textio::units();
  // Both opened before an interrupt is acted on: neither is left with an earlier run's
  // contents beside the other cut.
  textio::InterruptHold hold;
  table.open_unit(kReportUnit, textio::trim_name(textio::view(names.fnErr)), textio::UnitUse::kWrite, false);
  table.open_unit(kSummaryUnit, textio::trim_name(textio::view(names.fnOut)), textio::UnitUse::kWrite, false);
}

void close_ring_summary() { textio::units().close_unit(kSummaryUnit); }

void close_report_file() { textio::units().close_unit(kReportUnit); }

}  // namespace korvane2
