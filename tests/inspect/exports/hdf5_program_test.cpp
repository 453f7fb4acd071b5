// korvane2-inspect --hdf5 run as a program on what korvane2 wrote: its options, the
// parameter file it takes the Parameters group from, and the file it replaces only when
// complete (the outputs it refuses are in tests/inspect/command/refusals_test.cpp).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "inspect/command/options.hpp"
#include "support/case_name.hpp"
#include "support/hdf5_file.hpp"
#include "support/parameter_file.hpp"
#include "support/program_run.hpp"

namespace korvane2::testing {
namespace {

using inspect::Mode;
using inspect::UnitSystem;

// ------------------------------------------------------------------------- options

struct ParseCase {
  const char* name;
  std::vector<std::string> args;
  std::string hdf5File;
  UnitSystem units;
  // An empty parameterFile means no --parameter-file was given; csvFile defaults to empty so that
  // only the CSV case has to set it.
  std::string parameterFile, csvFile = "";
};
// gtest calls this to name a failing case, so its message shows the case's name rather than a dump
// of its argument list.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class InspectHdf5OptionsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(InspectHdf5OptionsParse, GivesTheFilesAndUnits) {
  const ParseCase& c = GetParam();
  // The argument lists hold no program name; options and the initial-data file come in any order.
  const inspect::Options o = inspect::parse_options(c.args);
  // On failure the parse's own error text is printed, so an unexpected usage error says what it
  // objected to.
  EXPECT_EQ(o.mode, Mode::kInspect) << o.error;
  // Every case names ring.ini, first, last or between options, and it must always be taken as the
  // initial-data file.
  EXPECT_EQ(o.dataFile, "ring.ini");
  EXPECT_EQ(o.hdf5File, c.hdf5File);
  EXPECT_EQ(o.units, c.units);
  EXPECT_EQ(o.parameterFile, c.parameterFile);
  // csvFile must stay empty unless --csv is given, so --hdf5 alone never also asks for a table.
  EXPECT_EQ(o.csvFile, c.csvFile);
}

// The cases mix the two spellings, "--units file" and "--units=file", and SiByDefault shows that
// SI holds when --units is absent.
INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectHdf5OptionsParse,
    ::testing::Values(ParseCase{"SiByDefault", {"--hdf5", "ic.hdf5", "ring.ini"}, "ic.hdf5", UnitSystem::kSi, ""},
                      ParseCase{"FileUnits", {"ring.ini", "--hdf5=ic.hdf5", "--units", "file"}, "ic.hdf5",
                                UnitSystem::kFile, ""},
                      ParseCase{"SiNamed", {"--units=si", "--hdf5", "ic.hdf5", "ring.ini"}, "ic.hdf5", UnitSystem::kSi,
                                ""},
                      ParseCase{"ParameterFile", {"--parameter-file", "run/Korvane2.dat", "--hdf5", "ic.hdf5", "ring.ini"},
                                "ic.hdf5", UnitSystem::kSi, "run/Korvane2.dat"},
                      ParseCase{"CsvInFileUnits", {"--csv", "t.csv", "--units", "file", "ring.ini"}, "",
                                UnitSystem::kFile, "", "t.csv"}),
    CaseName());

struct ErrorCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class InspectHdf5OptionsError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(InspectHdf5OptionsError, IsAUsageErrorNamingTheFault) {
  const inspect::Options o = inspect::parse_options(GetParam().args);
  EXPECT_EQ(o.mode, Mode::kUsageError);
  // The error only has to contain the expected text, so wording around it can change without
  // breaking these cases.
  EXPECT_NE(o.error.find(GetParam().message), std::string::npos) << o.error;
}

// Each case is a combination parse_options must refuse: a bad or missing value, an option given
// twice, or an option such as --units or --parameter-file with no output it applies to.
INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectHdf5OptionsError,
    ::testing::Values(
        ErrorCase{"UnknownUnits", {"--hdf5", "a", "--units", "cgs", "ring.ini"}, "--units takes si or file, not \"cgs\""},
        ErrorCase{"UnitsWithoutValue", {"--hdf5", "a", "ring.ini", "--units"}, "--units needs si or file"},
        ErrorCase{"UnitsTwice", {"--hdf5", "a", "--units=si", "--units=file", "ring.ini"}, "--units is given twice"},
        ErrorCase{"UnitsWithoutAnOutputInUnits", {"--svg", "a.svg", "--units", "file", "ring.ini"},
                  "--units applies to --hdf5 and --csv"},
        ErrorCase{"ParameterFileWithoutHdf5", {"--parameter-file", "K.dat", "ring.ini"},
                  "--parameter-file applies to --hdf5"},
        ErrorCase{"Hdf5WithoutName", {"ring.ini", "--hdf5"}, "--hdf5 needs a file name"},
        ErrorCase{"ParamsWithHdf5", {"--params", "--hdf5", "a"}, "cannot be combined"}),
    CaseName());

// ------------------------------------------------------------------------ program

// A run directory with the files of a two-ring run and its parameter file.
void make_run(const TempDir& dir, const ParameterFile& p = ParameterFile().set("NRing", "2")) {
  // The parameter file goes into the directory before korvane2 runs there, since the tests that
  // follow read ring.ini and rngtbout.dat from that run. An ASSERT failing here returns only from
  // this helper, not from the calling test.
  dir.write("Korvane2.dat", p.text());
  ASSERT_EQ(run_korvane2(dir).status, 0);
}

// rfind from position 0 can only match at the start, so this checks that the bytes begin with the
// eight-byte HDF5 signature.
bool is_hdf5(const std::string& bytes) { return bytes.rfind("\x89HDF\r\n\x1a\n", 0) == 0; }

// The export prints nothing: no summary, no check.
TEST(InspectHdf5Program, WritesTheFileAndPrintsNothing) {
  TempDir dir;
  make_run(dir);
  // --rings is given so that RingNumbers holds real rings rather than unknowns.
  const ProgramResult r = run_inspect(dir, RunOptions{.args = {"--hdf5", "ic.hdf5", "--rings", "rngtbout.dat", "ring.ini"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  const Hdf5File f(dir.read("ic.hdf5"));
  // 31 bodies, all of type 1: the central body plus the 12 and 18 of the two rings, the counts
  // checked again below.
  EXPECT_EQ(f.integers("Header", "NumPart_Total"), (std::vector<long long>{0, 31, 0, 0, 0, 0}));
  // The star of 1.998e30 kg and 30 bodies of 0.002e30/12 kg, in kilograms.
  double mass = 0;
  for (double m : f.real_dataset("PartType1/Masses")) mass += m;
  // The tolerance is relative, 1e-12 of the total, because summing 31 doubles may round.
  EXPECT_NEAR(mass, 2.003e30, 1e-12 * 2.003e30);
  const std::vector<long long> rings = f.integer_dataset("PartType1/RingNumbers");
  EXPECT_EQ(std::count(rings.begin(), rings.end(), 1), 12);
  EXPECT_EQ(std::count(rings.begin(), rings.end(), 2), 18);
  // Only ic.hdf5 may be new after the export; a temporary file left behind would show up here.
  EXPECT_EQ(leftovers(dir, {"ic.hdf5"}), std::vector<std::string>{});
}

struct ProvenanceCase {
  const char* name;
  std::function<void(const TempDir&)> prepare;  // after the run
  std::vector<std::string> args;                // before the initial-data file ring.ini
  long long available;                          // ParametersAvailable
  const char* source;                           // start of ParametersSource
  const char* warning;                          // part of the one line on standard error, or ""
};
void PrintTo(const ProvenanceCase& c, std::ostream* os) { *os << c.name; }

class InspectHdf5Provenance : public ::testing::TestWithParam<ProvenanceCase> {};

TEST_P(InspectHdf5Provenance, TakesTheParametersOfTheRunOrSaysWhyNot) {
  const ProvenanceCase& c = GetParam();
  TempDir dir;
  make_run(dir);
  // prepare runs after make_run, so it can move or overwrite the Korvane2.dat that the run itself
  // used.
  if (c.prepare) c.prepare(dir);
  std::vector<std::string> args = c.args;
  // ring.ini is appended last, after the case's own options.
  for (const char* a : {"--hdf5", "ic.hdf5", "ring.ini"}) args.push_back(a);
  const ProgramResult r = run_inspect(dir, RunOptions{.args = args});
  EXPECT_EQ(r.status, 0) << r.err;
  // An empty warning means standard error must be empty as well.
  if (*c.warning == '\0') {
    EXPECT_EQ(r.err, "");
  } else {
    // The warning must be exactly one line, counted by its newlines, and start with the fixed
    // prefix.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.rfind("korvane2-inspect: warning: the parameters are left out of the HDF5 file: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
  }
  const Hdf5File f(dir.read("ic.hdf5"));
  EXPECT_EQ(f.integers("Parameters", "ParametersAvailable"), std::vector<long long>{c.available});
  // Only the start of ParametersSource is fixed; the text after it may add detail.
  EXPECT_EQ(f.text("Parameters", "ParametersSource").rfind(c.source, 0), 0u) << f.text("Parameters", "ParametersSource");
  const std::vector<std::string> names = f.attribute_names("Parameters");
  if (c.available == 1) {
    // These come from the run's parameter file: NRing as make_run set it and N30 as that file
    // holds it.
    EXPECT_EQ(f.integers("Parameters", "NRing"), std::vector<long long>{2});
    EXPECT_EQ(f.integers("Parameters", "N30"), std::vector<long long>{12});
  } else {
    // NRing may still come from the run without the parameter file, so N30, which only that file
    // gives, is what must be absent.
    EXPECT_EQ(std::count(names.begin(), names.end(), "N30"), 0);
  }
}

// Moving Korvane2.dat into run/ leaves none beside ring.ini; the result of mkdir is not checked,
// but rename fails if run/ is missing.
void move_parameters_away(const TempDir& d) {
  ::mkdir(d.file("run").c_str(), 0755);
  ASSERT_EQ(::rename(d.file("Korvane2.dat").c_str(), d.file("run/Korvane2.dat").c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectHdf5Provenance,
    ::testing::Values(
        ProvenanceCase{"BesideTheInitialDataFile", nullptr, {}, 1, "read from Korvane2.dat", ""},
        ProvenanceCase{"NamedElsewhere", move_parameters_away, {"--parameter-file", "run/Korvane2.dat"}, 1,
                       "read from run/Korvane2.dat", ""},
        ProvenanceCase{"NoneBeside", move_parameters_away, {}, 0,
                       "not available: no parameter file Korvane2.dat beside ring.ini", ""},
        ProvenanceCase{"OfAnotherRun",
                       [](const TempDir& d) { d.write("Korvane2.dat", ParameterFile().set("NRing", "2").set("Ntail", "5").text()); },
                       {}, 0, "not available: Korvane2.dat is not the parameter file of ring.ini",
                       "its Ntail 5 is not the file's (trailer item 1) 0"},
        ProvenanceCase{"Unreadable", [](const TempDir& d) { d.write("Korvane2.dat", "too short\r\n"); }, {}, 0,
                       "not available: Korvane2.dat cannot be read: its line 2 (N30)", "cannot be read"}),
    CaseName());

// A parameter file named with --parameter-file that cannot be read is an error, unlike one merely
// looked for beside ring.ini, which only warns; no ic.hdf5 may be left.
TEST(InspectHdf5Program, ANamedParameterFileThatCannotBeReadEndsWithStatusTwo) {
  TempDir dir;
  make_run(dir);
  const ProgramResult r =
      run_inspect(dir, RunOptions{.args = {"--parameter-file", "none.dat", "--hdf5", "ic.hdf5", "ring.ini"}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "korvane2-inspect: cannot read the parameter file none.dat: No such file or directory\n");
  EXPECT_FALSE(dir.exists("ic.hdf5"));
}

// Text that is not HDF5, so a replacement, even a partial one, shows up as a change.
constexpr const char* kEarlier = "earlier contents\n";

// The file is written beside the earlier one and renamed into place: a failure leaves the
// earlier file and no temporary file; a link keeps leading to the new file.
struct WriteCase {
  const char* name;
  std::function<void(const TempDir&)> prepare;
  std::string target;  // the file --hdf5 names
  std::string written; // the file that holds the result
  RunOptions options;
  int status;
  const char* err;  // standard error, or "" for none
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class InspectHdf5Write : public ::testing::TestWithParam<WriteCase> {};

TEST_P(InspectHdf5Write, ReplacesTheFileOnlyWhenComplete) {
  const WriteCase& c = GetParam();
  TempDir dir;
  make_run(dir);
  dir.write("ic.hdf5", kEarlier);
  ::chmod(dir.file("ic.hdf5").c_str(), 0666);
  if (c.prepare) c.prepare(dir);
  RunOptions options = c.options;
  // The case's own args are replaced; only its limits and privilege settings are used.
  options.args = {"--hdf5", c.target, "ring.ini"};
  const ProgramResult r = run_inspect(dir, options);
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.err, c.err);
  if (c.status == 0) {
    // On success the file holding the result, ic.hdf5 even when written through link.hdf5, must
    // start with the HDF5 signature.
    EXPECT_TRUE(is_hdf5(dir.read(c.written)));
  } else {
    // On failure the earlier contents must be left byte for byte.
    EXPECT_EQ(dir.read("ic.hdf5"), kEarlier);
  }
  EXPECT_EQ(leftovers(dir, {"ic.hdf5", "link.hdf5"}), std::vector<std::string>{});
}

// FileSizeLimit caps files at 4096 bytes, so writing fails with File too large; written is empty
// in the failing cases because it is not read.
INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectHdf5Write,
    ::testing::Values(
        WriteCase{"AnEarlierFile", nullptr, "ic.hdf5", "ic.hdf5", {}, 0, ""},
        WriteCase{"ThroughASymbolicLink",
                  [](const TempDir& d) { ASSERT_EQ(::symlink("ic.hdf5", d.file("link.hdf5").c_str()), 0); },
                  "link.hdf5", "ic.hdf5", {}, 0, ""},
        WriteCase{"FileSizeLimit", nullptr, "ic.hdf5", "", {.limits = {{RLIMIT_FSIZE, 4096}}}, 2,
                  "korvane2-inspect: cannot write ic.hdf5: File too large\n"},
        // The file may be written, the folder takes no new file (the run is an ordinary user).
        WriteCase{"UnwritableFolder", [](const TempDir& d) { ::chmod(d.path().c_str(), 0555); }, "ic.hdf5", "",
                  {.unprivileged = true}, 2, "korvane2-inspect: cannot write ic.hdf5: Permission denied\n"},
        WriteCase{"NoSuchFolder", nullptr, "no/such/ic.hdf5", "", {}, 2,
                  "korvane2-inspect: cannot write no/such/ic.hdf5: No such file or directory\n"}),
    CaseName());

TEST(InspectHdf5Program, ASymbolicLinkIsKept) {
  TempDir dir;
  make_run(dir);
  ASSERT_EQ(::symlink("ic.hdf5", dir.file("link.hdf5").c_str()), 0);
  ASSERT_EQ(run_inspect(dir, RunOptions{.args = {"--hdf5", "link.hdf5", "ring.ini"}}).status, 0);
  struct stat st;
  // lstat does not follow the link, so this sees link.hdf5 itself, which must still be a symbolic
  // link while its target ic.hdf5 holds the new file.
  ASSERT_EQ(::lstat(dir.file("link.hdf5").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_TRUE(is_hdf5(dir.read("ic.hdf5")));
}

}  // namespace
}  // namespace korvane2::testing
