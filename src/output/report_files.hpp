// The report file (unit 3) and the ring summary (unit 6): opened before ring 1, the
// summary closed after the last ring, the report after the structure's section.
#pragma once

#include "state/run_state.hpp"
#include "textio/run_context.hpp"

namespace korvane2 {

void open_report_files(textio::RunContext& ctx, const FileNames& names);
void close_ring_summary(textio::RunContext& ctx);
void close_report_file(textio::RunContext& ctx);

}  // namespace korvane2
