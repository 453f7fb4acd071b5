// The ring table "rngtbinp.dat": for ring Iring the records 1..Iring are read on unit 7
// and the last one replaces the ring's body count, starting coefficient, tilt
// coefficient, semi-major axis and body mass.
#pragma once

#include <cstdint>

#include "rings/ring_table_records.hpp"
#include "state/run_state.hpp"
#include "textio/run_context.hpp"

namespace korvane2 {

// What the table gave one ring: the items its records assigned, and whether the body
// count in force came from them.
struct RingTableValues {
  TableFields items;
  bool N3FromTable = false;
};

// The reads of ring Iring, N3 being the body count in force before them. A missing
// table gives nothing; a short or bad table leaves unit 7 open where the read stopped. A
// table that is a pipe or a device is opened for the first ring only.
// An unreadable field is warned about once per table line, a table that ends while a
// ring reads its records once in the run, and a ring whose reads go on from an
// unreadable field and give it none of N3, okf and the semi-major axis for itself.
RingTableValues read_ring_table(textio::RunContext& ctx, const FileNames& names, std::int32_t NRing, int Iring,
                                std::int32_t N3, RingTableState& table);

// The values the table gave into the variables of the same names: the tilt in force
// for this ring and the later ones, the ring number, body count and mass in force, the
// ring's starting coefficient and semi-major axis.
void take_ring_table_values(const RingTableValues& values, RingLoop& loop, Ring& ring);

}  // namespace korvane2
