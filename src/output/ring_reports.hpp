// The ring's section of the report file (unit 3) and its record in the ring summary
// file (unit 6).
#pragma once

#include "state/ring_record_layout.hpp"
#include "state/run_state.hpp"
#include "textio/free_format_writer.hpp"
#include "textio/run_context.hpp"

namespace korvane2 {

// One ring record (the ring summary's record, read back by the ring table).
void write_table_record(textio::FreeFormatWriter& w, const RingRecord& record);

void write_ring_reports(textio::RunContext& ctx, const Parameters& par, const RingLoop& loop, const Ring& ring,
                        int Iring);

}  // namespace korvane2
