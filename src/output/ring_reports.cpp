// Ring report section: header, the warning after 20 steps, the optional table of ring
// states in edited rows, period, distances and iteration result; then the summary
// record, which has the layout of a ring-table record.
// Byte-frozen: the texts in quotes are the report's own bytes, misspellings included
// ("sideral", "EPS is no received", "coef-ts"); tests and golden runs hold them.
#include "output/ring_reports.hpp"

#include "state/unit_numbers.hpp"
#include "textio/edited_row.hpp"
#include "textio/free_format_writer.hpp"
#include "textio/run_context.hpp"

namespace korvane2 {

namespace {

void write_state_table(textio::LineSink& out, const RingLoop& loop, const Ring& ring) {
  for (int i = 1; i <= loop.N3 + 2; ++i)
    for (int j = 1; j <= 2; ++j) textio::write_edited_row(out, i, ring.Xr(j, i), ring.Yr(j, i), ring.Zr(j, i));
}

void put_value(textio::FreeFormatWriter& w, std::int32_t value) { w.put_integer(value); }
void put_value(textio::FreeFormatWriter& w, double value) { w.put_double(value); }

}  // namespace

void write_table_record(textio::FreeFormatWriter& w, const RingRecord& record) {
  w.begin_record();
  ring_record::for_each_field([&](int, auto member) {
    put_value(w, record.*member);
    return true;
  });
  w.end_record();
}

void write_ring_reports(textio::RunContext& ctx, const Parameters& par, const RingLoop& loop, const Ring& ring,
                        int Iring) {
  textio::Unit& report = *ctx.units.unit(kReportUnit);
  textio::FreeFormatWriter w(report);

  w.begin_record();
  w.put_text("******  Parameters of ");
  w.put_integer(Iring);
  w.put_text(" ring   ******");
  w.end_record();

  if (ring.verdict.lastStepReached) {
    w.begin_record();
    w.put_text("On 20th step error EPS is no received");
    w.end_record();
  }
  if (par.Itab != 0) write_state_table(report, loop, ring);

  w.begin_record();
  w.put_text("Period in sideral years = ");
  w.put_double(ring.Tyear);
  w.put_text(" and N3 = ");
  w.put_integer(loop.N3);
  w.end_record();

  w.begin_record();
  w.put_text("Distance between bodies 2 and 3");
  w.put_double(ring.d23);
  w.end_record();

  w.begin_record();
  w.put_text("Minimal distance between bodies ");
  w.put_integer(ring.imin);
  w.put_text(" and ");
  w.put_integer(ring.jmin);
  w.put_text(" ");
  w.put_double(ring.Rmin);
  w.end_record();

  w.begin_record();
  w.put_text("Last step of itrrtn I1m");
  w.put_integer(ring.I1m);
  w.put_text(" and coef-ts okf,okf1");
  w.put_double(ring.okf);
  w.put_double(ring.okf1);
  w.end_record();

  textio::FreeFormatWriter summary(*ctx.units.unit(kSummaryUnit));
  write_table_record(summary, RingRecord{.Irtb = Iring, .N3 = loop.N3, .okf = ring.okf, .Ctilt = loop.Ctilt,
                                         .Rring = ring.Rring, .Mbr = loop.Mbr});
}

}  // namespace korvane2
