// The ring-table phase through an in-memory run context: the records each ring takes,
// and its warnings as values, without files on disk or captured standard error.
#include <gtest/gtest.h>

#include <string>

#include "rings/ring_table.hpp"
#include "state/run_state.hpp"
#include "textio/run_context.hpp"
#include "textio/text12.hpp"

namespace korvane2::testing {
namespace {

struct TableRun {
  runtime::OutputChannel console, diagnostics;
  textio::RunContext ctx{textio::FileStore::memory(), console, diagnostics, {}, -1};
  FileNames names{textio::make_text12("Korvane2.dat"), textio::make_text12("Korvane2Err"),
                  textio::make_text12("rngtbout.dat"), textio::make_text12("rngtbinp.dat")};
  RingTableState table;
};

TEST(RingTableInMemory, AOneRecordTableForTwoRingsRepeatsItWithOneWarning) {
  TableRun run;
  run.ctx.files.put("rngtbinp.dat", "1 5 0.9 0.25 1.5e11 1e26\r\n");
  const RingTableValues ring1 = read_ring_table(run.ctx, run.names, 2, 1, 12, run.table);
  EXPECT_TRUE(ring1.N3FromTable);
  EXPECT_EQ(ring1.items.N3, 5);
  EXPECT_EQ(ring1.items.Ctilt, 0.25);
  EXPECT_TRUE(run.ctx.warnings.texts().empty());

  // Ring 2 reads records 1 and 2 from the top: the table ends after record 1, which the
  // ring takes again.
  const RingTableValues ring2 = read_ring_table(run.ctx, run.names, 2, 2, 12, run.table);
  EXPECT_EQ(ring2.items.N3, 5);
  EXPECT_EQ(ring2.items.Rring, 1.5e11);
  ASSERT_EQ(run.ctx.warnings.texts().size(), 1u);
  EXPECT_EQ(run.ctx.warnings.texts()[0].rfind("rngtbinp.dat ends after record 1 (line 1) but NRing = 2", 0), 0u)
      << run.ctx.warnings.texts()[0];
  EXPECT_EQ(run.diagnostics.text(), "korvane2: warning: " + run.ctx.warnings.texts()[0] + "\n");
  run.ctx.units.end_run(true);
}

TEST(RingTableInMemory, NoTableGivesNothingAndNoWarning) {
  TableRun run;
  const RingTableValues ring1 = read_ring_table(run.ctx, run.names, 1, 1, 12, run.table);
  EXPECT_FALSE(ring1.N3FromTable);
  EXPECT_TRUE(run.ctx.warnings.texts().empty());
  EXPECT_EQ(run.diagnostics.text(), "");
}

}  // namespace
}  // namespace korvane2::testing
