// The ring table for every ring: unit 7 opened and closed as the reads of each ring
// would leave it, the records replayed from the one reading, and the warnings about a
// table that cannot be read or ends before NRing; its failures never stop the run.
#include "rings/ring_table.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include "state/unit_numbers.hpp"
#include "textio/read_status.hpp"
#include "textio/run_context.hpp"
#include "textio/text12.hpp"

namespace korvane2 {

namespace {

// A field as the warnings name it: the ring number, whose variable is never used, by
// what it is, the others by their variable.
std::string field_label(int field) {
  const RecordItem& f = item_at(ring_record::kFields, field);
  return std::string(field == ring_record::kIrtb ? f.meaning : f.name);
}

void warn_unreadable(runtime::Warnings& warnings, RingTableState& s, long line, int item, int Iring, int status) {
  if (std::find(s.warnedTableLines.begin(), s.warnedTableLines.end(), line) != s.warnedTableLines.end()) return;
  s.warnedTableLines.push_back(line);
  warnings.warn("rngtbinp.dat line " + std::to_string(line) + ": item " + std::to_string(item) + " (" +
               field_label(item) + ") cannot be read (" + textio::read_status_text(status) +
               ") while reading the table for ring " + std::to_string(Iring) +
               "; the ring keeps the values read so far");
}

// A missing table is an ordinary run; one that exists but cannot be read (a directory,
// no permission) is worth one warning.
void warn_unopenable(textio::RunContext& ctx, RingTableState& s, const std::string& name) {
  struct stat st;
  if (s.warnedTableUnopenable || ctx.files.stat(name, st) != 0) return;
  s.warnedTableUnopenable = true;
  ctx.warnings.warn(name + " exists but cannot be read as the ring table" +
               (S_ISDIR(st.st_mode) ? " (it is a directory)" : "") + "; every ring is built from Korvane2.dat alone");
}

// The table ends while a ring reads its records, after at least one complete record of
// the ring's reads: the ring takes the last of them (with what a record cut short by the
// end gives over it), which from the top of a table of k records is ring k + 1 repeating
// record k, and the rings after it meet the end at once. Once a run.
void warn_short_table(runtime::Warnings& warnings, RingTableState& s, const TableReads& reads, std::int32_t rings, int Iring) {
  if (s.warnedShortTable) return;
  s.warnedShortTable = true;
  const TableStatement& end = *reads.failed;
  const std::string k = std::to_string(reads.completeRecords), ring = std::to_string(Iring),
                    NRing = std::to_string(rings);
  std::string later;
  if (Iring + 1 == rings)
    later = ", and ring " + std::to_string(Iring + 1) + " takes";
  else if (Iring < rings)
    later = ", and rings " + std::to_string(Iring + 1) + " to " + NRing + " take";
  if (!later.empty())
    later += " N3, okf and the semi-major axis from the formulas of Korvane2.dat with the Ctilt and body mass of ring " +
             ring;
  const std::string missing = Iring == rings ? "a record for ring " + ring : "records for rings " + ring + " to " + NRing;
  if (reads.fromTop && end.item == 1) {
    const long line = s.records->entry(reads.completeRecords - 1).statement.line;
    warnings.warn("rngtbinp.dat ends after record " + k + " (line " + std::to_string(line) + ") but NRing = " + NRing +
                 ": ring " + ring + " repeats record " + k + later + "; add " + missing +
                 " to rngtbinp.dat or lower NRing to " + k);
    return;
  }
  // The record cut by the end exists: it wants completing, and only the records after
  // it adding. After a shift the records may all be there: the unreadable item is the fault.
  std::string advice;
  if (!reads.fromTop) {
    advice = "correct the unreadable item of rngtbinp.dat line " + std::to_string(s.shiftLine) +
             " (warned about above), which shifted the reads";
  } else {
    const std::int64_t cut = static_cast<std::int64_t>(reads.completeRecords) + 1;
    advice = "complete record " + std::to_string(cut) + " of rngtbinp.dat";
    if (cut < rings)
      advice += cut + 1 == rings ? " and add a record for ring " + NRing
                                 : " and add records for rings " + std::to_string(cut + 1) + " to " + NRing;
    advice += ", or lower NRing";
  }
  const std::string from = reads.fromTop ? "" : " from where an unreadable record left the table";
  warnings.warn(std::string("rngtbinp.dat ends") + (end.item > 1 ? " inside a record" : "") + " while ring " + ring +
               " reads its records" + from +
               ": ring " + ring + " takes the values of the last complete record it read" +
               (end.item > 1 ? ", with the items of the cut record over them" : "") + later + "; " + advice);
}

// A ring whose reads go on from an unreadable item and give it none of N3, okf and the
// semi-major axis reads no record of its own: it takes the formula values. Said for that
// ring; when its reads meet the end of the table, for the later rings too, once, unless
// the warning that the table ends has said it.
void warn_formula_after_shift(runtime::Warnings& warnings, RingTableState& s, const TableReads& reads, std::int32_t rings, int Iring) {
  const TableFields& v = reads.values;
  if (v.has(kTableN3) || v.has(kTableOkf) || v.has(kTableRring)) return;
  const bool atEnd = reads.failed->status == textio::kReadEndOfFile;
  // The warning that the table ends has already said what the later rings take.
  if (atEnd && (s.warnedShiftedToEnd || s.warnedShortTable)) return;
  const std::string ring = std::to_string(Iring);
  const std::string which = atEnd && Iring < rings ? "rings " + ring + " to " + std::to_string(rings) + " take"
                                                   : "ring " + ring + " takes";
  const std::string how = atEnd ? "they meet the end of the table"
                                : "they fail again in line " + std::to_string(reads.failed->line);
  s.warnedShiftedToEnd = atEnd;
  warnings.warn("rngtbinp.dat: ring " + ring + " reads no record of its own: its reads go on from the unreadable item " +
               "of line " + std::to_string(s.shiftLine) + ", and " + how + "; " + which +
               " N3, okf and the semi-major axis from the formulas of Korvane2.dat, with the Ctilt and body mass "
               "last read; correct line " + std::to_string(s.shiftLine) + " of rngtbinp.dat");
}

// The table read through its own descriptor, which stays open while unit 7 is closed
// and opened again ring by ring. No descriptor left for it is a run-time failure, as for
// any open: the rings are never built as if the table were missing.
std::unique_ptr<textio::CharSource> table_source(textio::UnitTable& table, const textio::Unit& unit) {
  const int fd = ::dup(unit.fd());
  if (fd < 0) table.open_failure(textio::UnitUse::kRead, unit.name(), errno);
  return std::make_unique<textio::Unit>(table, unit.number(), unit.name(), fd, 0, 0);
}

}  // namespace

RingTableValues read_ring_table(textio::RunContext& ctx, const FileNames& names, std::int32_t NRing, int Iring,
                                std::int32_t N3, RingTableState& s) {
  auto& table = ctx.units;
  const std::string name = textio::trim_name(textio::view(names.fnInp));
  // Unit 7 is connected only when a failed read left it open: the open then keeps its
  // position, and the reads go on from there.
  const bool continuing = table.unit(kTableUnit) != nullptr;
  if (!s.tableReadOnce) {
    if (table.open_unit(kTableUnit, name, textio::UnitUse::kRead, true) != 0) {
      warn_unopenable(ctx, s, name);
      return {};
    }
    if (!s.records) {
      const textio::Unit& unit = *table.unit(kTableUnit);
      s.records = std::make_shared<RingTableRecords>(table_source(table, unit));
      struct stat st;
      s.tableReadOnce = ::fstat(unit.fd(), &st) == 0 && !S_ISREG(st.st_mode);
    }
  }
  const TableReads reads = s.records->replay(continuing, Iring, N3);
  if (!reads.failed) {
    table.close_unit(kTableUnit);
    s.shifted = false;
  } else {
    const TableStatement& failed = *reads.failed;
    if (failed.status > 0 && failed.item >= 1) warn_unreadable(ctx.warnings, s, failed.line, failed.item, Iring, failed.status);
    if (failed.status == textio::kReadEndOfFile && reads.completeRecords > 0) warn_short_table(ctx.warnings, s, reads, NRing, Iring);
    if (continuing && s.shifted) warn_formula_after_shift(ctx.warnings, s, reads, NRing, Iring);
    if (failed.status > 0) {
      s.shifted = true;
      s.shiftLine = failed.line;
    }
  }
  return {reads.values, reads.N3FromTable};
}

void take_ring_table_values(const RingTableValues& values, RingLoop& loop, Ring& ring) {
  const TableFields& v = values.items;
  if (v.has(kTableIrtb)) loop.Irtb = v.Irtb;
  if (v.has(kTableN3)) loop.N3 = v.N3;
  if (v.has(kTableOkf)) ring.okf = v.okf;
  if (v.has(kTableCtilt)) loop.Ctilt = v.Ctilt;
  if (v.has(kTableRring)) ring.Rring = v.Rring;
  if (v.has(kTableMbr)) loop.Mbr = v.Mbr;
  ring.ringN3FromTable = values.N3FromTable;
}

}  // namespace korvane2
