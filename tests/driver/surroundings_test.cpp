// What a run meets from the process it runs in, through the built program: standard
// streams that are closed or pipes nobody reads, inputs that are pipes or never end a
// line, and limits on descriptors and threads. In every case the parameter file is byte
// for byte what it was, the run ends with a documented status, and no temporary file is
// left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/case_name.hpp"
#include "support/parameter_file.hpp"
#include "support/program_run.hpp"

namespace korvane2::testing {
namespace {

const std::string kEarlier = "earlier initial data\r\n";
// Three rings, of which the table gives the second and third their own body counts.
const std::string kTable = "1 12 0.95 0.3 1.5E11 1.0E26\r\n2 14 0.95 0.3 2.2E11 1.0E26\r\n3 16 0.95 0.2 3.0E11 1.0E26\r\n";

std::string three_rings() { return ParameterFile().set("NRing", "3").set("dRr", "0.5").text(); }

struct Files {
  std::string report, summary, initialData;
};

// The files of a run of `parameters` (and `table`, when not empty) from regular files.
Files ordinary_run(const std::string& parameters, const std::string& table) {
  TempDir dir;
  dir.write("Korvane2.dat", parameters);
  if (!table.empty()) dir.write("rngtbinp.dat", table);
  const ProgramResult r = run_korvane2(dir);
  EXPECT_EQ(r.status, 0) << r.err;
  return {dir.read("Korvane2Err"), dir.read("rngtbout.dat"), dir.read("ring.ini")};
}

struct StreamCase {
  std::string name;
  std::string parameters;
  void (*prepare)(TempDir&);
  RunOptions options;
  int status;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

void nothing(TempDir&) {}
void report_is_a_directory(TempDir& d) { ::mkdir(d.file("Korvane2Err").c_str(), 0755); }
void earlier_initial_data(TempDir& d) { d.write("ring.ini", kEarlier); }

class StandardStreams : public ::testing::TestWithParam<StreamCase> {};

// The report is the one the same run writes with its standard streams open, the parameter
// file is untouched and an earlier initial-data file is replaced only by a complete run.
TEST_P(StandardStreams, NeverLeadAWriteIntoAnInput) {
  const StreamCase& c = GetParam();
  TempDir reference;
  reference.write("Korvane2.dat", c.parameters);
  c.prepare(reference);
  RunOptions open = c.options;
  open.closed.clear();
  open.brokenPipes.clear();
  EXPECT_EQ(run_korvane2(reference, open).status, c.status);

  TempDir dir;
  dir.write("Korvane2.dat", c.parameters);
  c.prepare(dir);
  const ProgramResult r = run_korvane2(dir, c.options);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(dir.read("Korvane2.dat"), c.parameters);
  if (reference.exists("Korvane2Err")) {
    EXPECT_EQ(dir.read("Korvane2Err"), reference.read("Korvane2Err"));
  }
  if (c.status != 0 && dir.exists("ring.ini")) {
    EXPECT_EQ(dir.read("ring.ini"), kEarlier);
  }
  EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
}

const std::vector<ResourceLimit> kSmallFiles = {{RLIMIT_FSIZE, 1ul << 20}};

INSTANTIATE_TEST_SUITE_P(
    Table, StandardStreams,
    ::testing::Values(
        // Closed: descriptors 0, 1 and 2 would be the first files the run opens.
        StreamCase{"OutputClosedAtAnInputError", ParameterFile().text(1), nothing, {.closed = {1}}, 2},
        StreamCase{"ErrorClosedAtAnOpenFailure", ParameterFile().text(), report_is_a_directory, {.closed = {2}}, 1},
        StreamCase{"InputClosedAtTheConsoleQuestion", ParameterFile().set("fnIni", "").text(), nothing, {.closed = {0}},
                   1},
        StreamCase{"AllClosedInACompleteRun", ParameterFile().text(), nothing, {.closed = {0, 1, 2}}, 0},
        // Pipes nobody reads: their lines are lost, and the run ends by its own rules.
        StreamCase{"OutputPipeBrokenAtAnInputError", ParameterFile().text(1), nothing, {.brokenPipes = {1}}, 2},
        StreamCase{"OutputPipeBrokenAtTheIterationStop", ParameterFile().set("okf0", "0.0").text(), nothing,
                   {.brokenPipes = {1}}, 3},
        StreamCase{"ErrorPipeBrokenAtARefusal", ParameterFile().set("Ecc", "1.0").text(), nothing, {.brokenPipes = {2}},
                   2},
        StreamCase{"ErrorPipeBrokenAtAWriteFailureOfTheTemporaryFile", ParameterFile().set("N30", "20000").text(),
                   earlier_initial_data, {.limits = kSmallFiles, .brokenPipes = {2}}, 1}),
    CaseName());

TEST(StandardStreams, AllClosedLeaveTheFilesOfAnOrdinaryRun) {
  const Files ordinary = ordinary_run(three_rings(), kTable);
  TempDir dir;
  dir.write("Korvane2.dat", three_rings());
  dir.write("rngtbinp.dat", kTable);
  EXPECT_EQ(run_korvane2(dir, {.closed = {0, 1, 2}}).status, 0);
  EXPECT_EQ(dir.read("Korvane2Err"), ordinary.report);
  EXPECT_EQ(dir.read("rngtbout.dat"), ordinary.summary);
  EXPECT_EQ(dir.read("ring.ini"), ordinary.initialData);
  EXPECT_EQ(dir.read("rngtbinp.dat"), kTable);
}

// Writes `bytes` into the FIFO once a reader has opened it, then closes it: a writer that
// comes and goes, as a shell's "cat file > fifo". Gives up after a few seconds.
std::thread feed(const std::string& fifo, const std::string& bytes) {
  return std::thread([fifo, bytes] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int fd = -1;
    while ((fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::size_t done = 0;
    while (fd >= 0 && done < bytes.size() && std::chrono::steady_clock::now() < deadline) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += static_cast<std::size_t>(n);
      else if (n < 0 && errno != EAGAIN) break;
    }
    if (fd >= 0) ::close(fd);
  });
}

// Pipes as the parameter file and the ring table, each written once by a writer that then
// closes it: the run reads both to their end, opening the table for the first ring only,
// and builds what it builds from regular files.
TEST(EndlessInputs, PipesWrittenOnceAreReadToTheirEnd) {
  const Files ordinary = ordinary_run(three_rings(), kTable);
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("Korvane2.dat").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo(dir.file("rngtbinp.dat").c_str(), 0644), 0);
  std::thread parameters = feed(dir.file("Korvane2.dat"), three_rings());
  std::thread table = feed(dir.file("rngtbinp.dat"), kTable);
  const ProgramResult r = run_korvane2(dir);
  parameters.join();
  table.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(dir.read("Korvane2Err"), ordinary.report);
  EXPECT_EQ(dir.read("rngtbout.dat"), ordinary.summary);
  EXPECT_EQ(dir.read("ring.ini"), ordinary.initialData);
}

// A ring table that never ends a line is read up to the bound on a line, warned about as
// unreadable, and the rings are those of Korvane2.dat alone.
TEST(EndlessInputs, ARingTableThatIsAnEndlessStreamIsAnUnreadableTable) {
  const Files ordinary = ordinary_run(three_rings(), "");
  TempDir dir;
  dir.write("Korvane2.dat", three_rings());
  ASSERT_EQ(::symlink("/dev/zero", dir.file("rngtbinp.dat").c_str()), 0);
  const ProgramResult r = run_korvane2(dir);
  EXPECT_EQ(r.status, 0) << r.err;
  // Rings 2 and 3 read on from the same line, fail there again and take the formula values.
  const auto shifted = [](int ring) {
    const std::string n = std::to_string(ring);
    return "korvane2: warning: rngtbinp.dat: ring " + n +
           " reads no record of its own: its reads go on from the unreadable item of line 1, and they fail again in "
           "line 1; ring " + n +
           " takes N3, okf and the semi-major axis from the formulas of Korvane2.dat, with the Ctilt and body mass "
           "last read; correct line 1 of rngtbinp.dat\n";
  };
  EXPECT_EQ(r.err, "korvane2: warning: rngtbinp.dat line 1: item 1 (ring number) cannot be read (a line longer than "
                   "1 MiB, which no such file needs) while reading the table for ring 1; the ring keeps the values "
                   "read so far\n" + shifted(2) + shifted(3));
  EXPECT_EQ(dir.read("ring.ini"), ordinary.initialData);
}

struct LimitCase {
  std::string name;
  rlim_t descriptors;
  int status;
  std::string err;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class DescriptorLimit : public ::testing::TestWithParam<LimitCase> {};

// Descriptors 0-2, then the report and the summary (3, 4) are open while the ring table is
// opened (5) and taken for the table's own reading (6): a limit below that is a run-time
// failure naming the cause, never a run built as if there were no table.
TEST_P(DescriptorLimit, IsARunTimeFailureOrNoneAtAll) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' own checks need descriptors beyond such a limit";
#endif
  const LimitCase& c = GetParam();
  const Files ordinary = ordinary_run(three_rings(), kTable);
  TempDir dir;
  dir.write("Korvane2.dat", three_rings());
  dir.write("rngtbinp.dat", kTable);
  dir.write("ring.ini", kEarlier);
  const ProgramResult r = run_korvane2(dir, {.limits = {{RLIMIT_NOFILE, c.descriptors}}});
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(dir.read("ring.ini"), c.status == 0 ? ordinary.initialData : kEarlier);
  EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
}

const std::string kNoDescriptor = "\r\nrun-time error F6412: OPEN(rngtbinp.dat)\r\n- Too many open files\r\n";

INSTANTIATE_TEST_SUITE_P(Table, DescriptorLimit,
                         ::testing::Values(LimitCase{"NoneForTheTable", 5, 1, kNoDescriptor},
                                           LimitCase{"NoneForTheTablesReading", 6, 1, kNoDescriptor},
                                           LimitCase{"Enough", 7, 0, ""}),
                         CaseName());

// An ordinary user whose limit on processes and threads leaves the run no thread of its
// own: the cause is named, and nothing is written.
TEST(ThreadLimit, IsNamedAndNothingIsWritten) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the leak checker needs a thread of its own beyond such a limit";
#endif
  TempDir dir;
  dir.write("Korvane2.dat", ParameterFile().text());
  ::chmod(dir.path().c_str(), 0777);
  // A user with no other process, whatever else runs: a user id that no account has.
  const ProgramResult r = run_korvane2(dir, {.limits = {{RLIMIT_NPROC, 1}}, .unprivileged = true, .user = 65500});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err,
            "korvane2: a thread of this run cannot be started (Resource temporarily unavailable): the limit on the "
            "number of processes and threads of the user (ulimit -u) is reached\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"Korvane2.dat"});
}

}  // namespace
}  // namespace korvane2::testing
