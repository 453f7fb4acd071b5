// The run context's file stores and unit table without the process's current directory:
// files in memory act as files in a folder do, the initial-data file is replaced only
// by a complete one there too, and a directory store resolves names from its own
// descriptor.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/program_run.hpp"
#include "textio/run_context.hpp"

namespace korvane2::testing {
namespace {

using textio::FileStore;
using textio::UnitUse;
using textio::RunContext;

struct MemoryRun {
  runtime::OutputChannel console, diagnostics;
  RunContext ctx{FileStore::memory(), console, diagnostics, {}, -1};
};

TEST(MemoryStore, ActsAsAFolderOfFiles) {
  const FileStore files = FileStore::memory();
  struct stat st;
  EXPECT_NE(files.stat("a.dat", st), 0);
  EXPECT_LT(files.open("a.dat", O_RDONLY), 0);
  ASSERT_TRUE(files.put("a.dat", "first"));
  ASSERT_TRUE(files.put("b.dat", "second"));
  EXPECT_EQ(files.contents("a.dat"), "first");

  // One name is one file; two names are two.
  struct stat a1, a2, b;
  ASSERT_EQ(files.stat("a.dat", a1), 0);
  ASSERT_EQ(files.stat("a.dat", a2), 0);
  ASSERT_EQ(files.stat("b.dat", b), 0);
  EXPECT_EQ(a1.st_ino, a2.st_ino);
  EXPECT_NE(a1.st_ino, b.st_ino);

  // Each open has its own position.
  const int one = files.open("a.dat", O_RDONLY), two = files.open("a.dat", O_RDONLY);
  char c1 = 0, c2 = 0;
  ASSERT_EQ(::read(one, &c1, 1), 1);
  ASSERT_EQ(::read(two, &c2, 1), 1);
  EXPECT_EQ(c1, 'f');
  EXPECT_EQ(c2, 'f');
  ::close(one);
  ::close(two);

  // A rename replaces the file of the new name; an unlinked name is gone.
  ASSERT_EQ(files.rename("b.dat", "a.dat"), 0);
  EXPECT_EQ(files.contents("a.dat"), "second");
  EXPECT_FALSE(files.contents("b.dat").has_value());
  ASSERT_EQ(files.unlink("a.dat"), 0);
  EXPECT_FALSE(files.contents("a.dat").has_value());
}

TEST(MemoryStore, TheInitialDataFileIsReplacedOnlyByACompleteOne) {
  MemoryRun complete;
  complete.ctx.files.put("ring.ini", "earlier\r\n");
  auto& units = complete.ctx.units;
  ASSERT_EQ(units.open_unit(5, "ring.ini", UnitUse::kReplace, false), 0);
  units.unit(5)->put_line(" new");
  EXPECT_EQ(complete.ctx.files.contents("ring.ini"), "earlier\r\n");
  units.close_unit(5);
  EXPECT_EQ(complete.ctx.files.contents("ring.ini"), " new\r\n");
  EXPECT_STREQ(units.replaced_file_outcome(), "the initial-data file was written");

  MemoryRun failed;
  failed.ctx.files.put("ring.ini", "earlier\r\n");
  ASSERT_EQ(failed.ctx.units.open_unit(5, "ring.ini", UnitUse::kReplace, false), 0);
  failed.ctx.units.unit(5)->put_line(" new");
  failed.ctx.units.end_run(false);
  EXPECT_EQ(failed.ctx.files.contents("ring.ini"), "earlier\r\n");
  EXPECT_EQ(failed.diagnostics.text(), "");
}

// An output is cut when it is opened, before anything is written: an interrupt then leaves
// no earlier run's bytes in it. An input is read, never cut.
TEST(MemoryStore, AnOutputIsCutWhenOpenedAndAnInputIsNot) {
  MemoryRun run;
  run.ctx.files.put("Korvane2Err", "an earlier report\r\n");
  run.ctx.files.put("Korvane2.dat", "parameters\r\n");
  ASSERT_EQ(run.ctx.units.open_unit(3, "Korvane2Err", UnitUse::kWrite, false), 0);
  EXPECT_EQ(run.ctx.files.contents("Korvane2Err"), "");
  ASSERT_EQ(run.ctx.units.open_unit(1, "Korvane2.dat", UnitUse::kRead, false), 0);
  run.ctx.units.end_run(true);
  EXPECT_EQ(run.ctx.files.contents("Korvane2.dat"), "parameters\r\n");
}

TEST(MemoryStore, AMissingFileIsTheRunTimeFailureReportOnTheDiagnostics) {
  MemoryRun run;
  try {
    run.ctx.units.open_unit(1, "Korvane2.dat", UnitUse::kRead, false);
    FAIL() << "opened a file that does not exist";
  } catch (const runtime::RunTermination& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.message, "\r\nrun-time error F6416: OPEN(Korvane2.dat)\r\n- file not found\r\n");
  }
}

TEST(DirectoryStore, ResolvesNamesFromItsDirectoryNotTheCurrentOne) {
  TempDir dir;
  const std::optional<FileStore> files = FileStore::directory(dir.path());
  ASSERT_TRUE(files.has_value());
  const std::string name = "korvane2-directory-store-test.dat";
  ASSERT_TRUE(files->put(name, "bytes"));
  EXPECT_EQ(dir.read(name), "bytes");
  struct stat st;
  EXPECT_NE(::stat(name.c_str(), &st), 0) << "written to the current directory";
  EXPECT_EQ(files->contents(name), "bytes");
}

TEST(RunContext, WarningsAreKeptAsTextsAndWrittenAsLines) {
  MemoryRun run;
  run.ctx.warnings.warn("one");
  run.ctx.warnings.warn("two");
  EXPECT_EQ(run.ctx.warnings.texts(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(run.diagnostics.text(), "korvane2: warning: one\nkorvane2: warning: two\n");
}

}  // namespace
}  // namespace korvane2::testing
