// The report section and the summary record of one ring, written through an in-memory
// run context from a ring made up here: every byte worked out by hand from the
// free-format layout (a leading blank, integers in 11 columns and 12 after a number,
// doubles in 24 and 25 after a number, 80-column lines) and the "(I4,3(D13.6))" rows of
// the ring-state table.
#include <gtest/gtest.h>

#include <string>

#include "output/report_files.hpp"
#include "output/ring_reports.hpp"
#include "state/run_state.hpp"
#include "support/case_name.hpp"
#include "textio/run_context.hpp"
#include "textio/text12.hpp"

namespace korvane2::testing {
namespace {

// Ring 2 of two bodies: columns 1 (the centre), 2 and 3 (the bodies), 4 (the closing
// point); rows of position (m) then velocity (m/s).
Ring two_body_ring() {
  Ring ring;
  for (RowPair* r : {&ring.Xr, &ring.Yr, &ring.Zr}) r->resize(4);
  auto column = [&](int c, double x, double y, double z, double vx, double vy, double vz) {
    ring.Xr(1, c) = x, ring.Yr(1, c) = y, ring.Zr(1, c) = z;
    ring.Xr(2, c) = vx, ring.Yr(2, c) = vy, ring.Zr(2, c) = vz;
  };
  column(2, 1.5e11, 0.0, 0.0, 0.0, 3.0e4, 0.0);
  column(3, -1.25e11, 2.5e10, 0.0, -1.0e3, -2.5e4, 5.0e2);
  column(4, 123456.75, 0.0, -7.5e-3, 0.0, 3.0e4, 0.125);
  ring.Tyear = 1.5;
  ring.d23 = 2.75e11;
  ring.imin = 3, ring.jmin = 2, ring.Rmin = 1.25e11;
  ring.I1m = 7, ring.okf = 0.9375, ring.okf1 = 0.875;
  ring.Rring = 1.375e11;
  return ring;
}

// Each row: "%4d" and three D13.6 fields (" ", sign or blank, ".", six digits rounded
// half away from zero, "D", the exponent). 123456.75 is .12345675D+06, shown .123457D+06.
const char* const kStateTable =
    "   1  .000000D+00  .000000D+00  .000000D+00\r\n"
    "   1  .000000D+00  .000000D+00  .000000D+00\r\n"
    "   2  .150000D+12  .000000D+00  .000000D+00\r\n"
    "   2  .000000D+00  .300000D+05  .000000D+00\r\n"
    "   3 -.125000D+12  .250000D+11  .000000D+00\r\n"
    "   3 -.100000D+04 -.250000D+05  .500000D+03\r\n"
    "   4  .123457D+06  .000000D+00 -.750000D-02\r\n"
    "   4  .000000D+00  .300000D+05  .125000D+00\r\n";

// The records after the table. Values from 1 to 10^7 take the fixed form (16 digits),
// others the exponent form; a double that no longer fits before column 80 opens a new
// line, as the closest distance and the two coefficients do.
const char* const kClosingRecords =
    " Period in sideral years =        1.500000000000000 and N3 =           2\r\n"
    " Distance between bodies 2 and 3  2.750000000000000E+011\r\n"
    " Minimal distance between bodies           3 and           2 \r\n"
    "  1.250000000000000E+011\r\n"
    " Last step of itrrtn I1m          7 and coef-ts okf,okf1\r\n"
    "  9.375000000000000E-001   8.750000000000000E-001\r\n";

// The summary record: ring, N3, okf and Ctilt fill 74 columns; Rring, which would pass
// column 80, opens the second line with its separator blank, Mbr follows.
const char* const kSummaryRecord =
    "           2           2   9.375000000000000E-001   2.500000000000000E-001\r\n"
    "   1.375000000000000E+011   3.000000000000000E+026\r\n";

struct SectionCase {
  const char* name;
  bool table;        // Itab = 1: the ring-state table
  bool twentySteps;  // the iteration ran to its last step
};

class RingReportsInMemory : public ::testing::TestWithParam<SectionCase> {};

TEST_P(RingReportsInMemory, SectionAndSummaryRecordByteForByte) {
  const SectionCase& c = GetParam();
  runtime::OutputChannel console, diagnostics;
  textio::RunContext ctx{textio::FileStore::memory(), console, diagnostics, {}, -1};
  const FileNames names{textio::make_text12("Korvane2.dat"), textio::make_text12("Korvane2Err"),
                        textio::make_text12("rngtbout.dat"), textio::make_text12("rngtbinp.dat")};
  Parameters par;
  par.Itab = c.table ? 1 : 0;
  RingLoop loop;
  loop.N3 = 2;
  loop.Ctilt = 0.25;
  loop.Mbr = 3.0e26;
  Ring ring = two_body_ring();
  ring.verdict.lastStepReached = c.twentySteps;

  open_report_files(ctx, names);
  write_ring_reports(ctx, par, loop, ring, 2);
  close_ring_summary(ctx);
  close_report_file(ctx);

  std::string section = " ******  Parameters of           2 ring   ******\r\n";
  if (c.twentySteps) section += " On 20th step error EPS is no received\r\n";
  if (c.table) section += kStateTable;
  section += kClosingRecords;
  EXPECT_EQ(ctx.files.contents("Korvane2Err").value_or("(none)"), section);
  EXPECT_EQ(ctx.files.contents("rngtbout.dat").value_or("(none)"), kSummaryRecord);
  EXPECT_EQ(console.text(), "");
  EXPECT_EQ(diagnostics.text(), "");
  ctx.units.end_run(true);
}

INSTANTIATE_TEST_SUITE_P(Table, RingReportsInMemory,
                         ::testing::Values(SectionCase{"WithTheTable", true, false},
                                           SectionCase{"WithoutTheTable", false, false},
                                           SectionCase{"TwentyStepsWithTheTable", true, true},
                                           SectionCase{"TwentyStepsWithoutTheTable", false, true}),
                         CaseName());

}  // namespace
}  // namespace korvane2::testing
