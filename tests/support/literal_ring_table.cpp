// The ring table re-read from its top for every ring, statement by statement.
#include "support/literal_ring_table.hpp"

#include "textio/free_format_reader.hpp"

namespace korvane2::literal {

// Records 1 to Iring are read on every call, so ring 3 reads records 1 and 2 again before record
// 3. When a failed read of an earlier call left unit7_ connected, reading goes on from where that
// failure stopped instead of from the top.
TableReadsResult RingTableRereading::read_ring(int Iring, TableVariables& v) {
  TableReadsResult result;
  v.N3FromTable = false;
  result.fromTop = unit7_ == nullptr;
  if (!unit7_) unit7_ = std::make_unique<textio::MemorySource>(bytes_);
  for (int Jrec = 1; Jrec <= Iring; ++Jrec) {
    textio::FreeFormatReader r;
    int status = r.begin_read(*unit7_);
    int item = 0;
    // N3FromTable is compared per record, so it turns true as soon as any record's N3 differs from
    // the value just before that record.
    const std::int32_t N3before = v.N3;
    if (status == 0) {
      ++item;
      status = r.read_integer(v.Irtb);
    }
    if (status == 0) {
      ++item;
      status = r.read_integer(v.N3);
      if (status == 0 && v.N3 != N3before) v.N3FromTable = true;
    }
    // Reading stops at the first nonzero status. Because item is counted before each read, it
    // holds the number of the failing item: 1 for Irtb, 2 for N3, 3 to 6 for the reals, and 0 when
    // begin_read fails.
    double* reals[4] = {&v.okf, &v.Ctilt, &v.Rring, &v.Mbr};
    for (double* real : reals) {
      if (status != 0) break;
      ++item;
      status = r.read_double(*real);
    }
    if (status == 0) status = r.end_read();
    // Returning without resetting unit7_ keeps the unit connected at the failed position.
    if (status != 0) {
      result.unitOpen = true;
      result.status = status;
      result.item = item;
      result.line = r.item_line();
      return result;
    }
    ++result.completeRecords;
  }
  // The unit is closed only after all Iring records succeed, so the next call opens it from the
  // top again.
  unit7_.reset();
  return result;
}

}  // namespace korvane2::literal
