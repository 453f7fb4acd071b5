// The run as a value: build_structure in memory gives the golden runs' bytes, the bodies
// of the initial-data file, its errors as values with korvane2's texts, the same results
// on two threads at once as one after the other, and leaves the caller's floating-point
// environment as it was.
#include <gtest/gtest.h>

#include <fenv.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "library/structure_run.hpp"
#include "support/golden_runs.hpp"
#include "support/initial_data.hpp"
#include "support/parameter_file.hpp"
#include "support/program_run.hpp"
#include "support/text_files.hpp"
#include "textio/text12.hpp"

namespace korvane2::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kRuns = golden_runs_folder();

RunRequest request_of(const ParameterFile& file) {
  RunRequest request;
  request.parameterFile = file.text();
  return request;
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// ---------------------------------------------------------------------------------
// The golden runs, in memory: status, console, the kind of standard error and every file.

class GoldenRunInMemory : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenRunInMemory, GivesTheExpectedBytesAsValues) {
  const fs::path folder = kRuns / GetParam(), expected = folder / "expected";
  RunRequest request;
  request.parameterFile = read_file(folder / "Korvane2.dat");
  if (fs::exists(folder / "rngtbinp.dat")) request.ringTableFile = read_file(folder / "rngtbinp.dat");
  if (fs::exists(folder / "args.txt")) request.names = lines_of(read_file(folder / "args.txt"));
  const RunOutcome run = build_structure(request);

  const std::string stderrKind = expected_stderr_kind(GetParam());
  EXPECT_EQ(run.status, std::stoi(read_file(expected / "status")));
  EXPECT_EQ(kind_of_stderr(run.diagnostics), stderrKind) << run.diagnostics;
  EXPECT_EQ(run.warnings.empty(), stderrKind != "warning");
  // A refusal comes back as an error value with korvane2's line and status.
  if (stderrKind == "refusal") {
    ASSERT_TRUE(run.error.has_value());
    EXPECT_EQ(run.error->kind, RunError::Kind::kRefusal);
    EXPECT_EQ(run.error->status, 2);
    EXPECT_EQ(run.error->text, run.diagnostics);
  }
  EXPECT_EQ(first_difference(run.console, read_file(expected / "stdout")), "identical");
  std::vector<std::string> want;
  for (const auto& e : fs::directory_iterator(expected)) {
    const std::string name = e.path().filename().string();
    if (name == "stdout" || name == "status" || name == "stderr") continue;
    want.push_back(name);
    ASSERT_TRUE(run.files.count(name)) << name << " was not written";
    EXPECT_EQ(first_difference(run.files.at(name), read_file(e.path())), "identical") << name;
  }
  std::vector<std::string> got;
  for (const auto& [name, bytes] : run.files) got.push_back(name);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenRunInMemory, ::testing::ValuesIn(golden_run_names()),
                         [](const ::testing::TestParamInfo<std::string>& testCase) { return testCase.param; });

// The warnings about the parameter file and the arguments come back as values, the texts
// korvane2 writes on standard error for the same file and arguments, in the same order.
TEST(RunAsValue, ParameterFileWarningsAreKorvane2sTexts) {
  // Rho without a decimal point, a blank line 17 and a second argument nobody uses.
  const ParameterFile file = ParameterFile().set("Rho", "2000").set("fnIni", "            ");
  const std::vector<std::string> names = {"first.ini", "second.ini"};
  RunRequest request = request_of(file);
  request.names = names;
  const RunOutcome run = build_structure(request);

  TempDir dir;
  dir.write("Korvane2.dat", file.text());
  const ProgramResult program = run_korvane2(dir, RunOptions{.args = names});
  ASSERT_EQ(run.status, program.status) << program.err;
  ASSERT_EQ(run.warnings.size(), 2u);
  EXPECT_EQ(run.warnings[0].rfind("Korvane2.dat line 15 (Rho): ", 0), 0u) << run.warnings[0];
  EXPECT_NE(run.warnings[1].find("\"second.ini\" is not used"), std::string::npos) << run.warnings[1];
  std::string said;
  for (const std::string& w : run.warnings) said += "korvane2: warning: " + w + "\n";
  EXPECT_EQ(said, program.err);
  EXPECT_EQ(run.diagnostics, program.err);
}

// ---------------------------------------------------------------------------------
// The bodies as values.

TEST(RunAsValue, BodiesAreThoseOfTheInitialDataFileInFileUnitsAndInSI) {
  RunRequest request;
  request.parameterFile = read_file(kRuns / "three_rings_with_table" / "Korvane2.dat");
  request.ringTableFile = read_file(kRuns / "three_rings_with_table" / "rngtbinp.dat");
  const RunOutcome run = build_structure(request);
  ASSERT_EQ(run.status, 0) << run.diagnostics;
  const WrittenInitialData file = read_written_initial_data(run.files.at("ring.ini"));
  ASSERT_TRUE(file.complete) << file.failure;
  const Bodies& b = run.bodies;
  const std::size_t NB = file.bodies.size();
  ASSERT_EQ(b.mass.size(), NB);
  ASSERT_EQ(b.position.size(), 3 * NB);
  for (std::size_t j = 0; j < NB; ++j) {
    const WrittenBody& w = file.bodies[j];
    EXPECT_EQ(std::memcmp(&b.mass[j], &w.item[0], sizeof(double)), 0) << "body " << j + 1;
    EXPECT_EQ(std::memcmp(&b.radius[j], &w.item[13], sizeof(double)), 0) << "body " << j + 1;
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(b.position[3 * j + k], w.x(static_cast<int>(k))) << "body " << j + 1;
      EXPECT_EQ(b.velocity[3 * j + k], w.v(static_cast<int>(k))) << "body " << j + 1;
    }
  }
  // The units are the trailer's, to its 16 digits; SI is the file's value times its unit,
  // to the file's rounding.
  EXPECT_NEAR(run.units.Mtot, file.trailer.Mtot(), 1e-15 * file.trailer.Mtot());
  EXPECT_NEAR(run.units.Runit, file.trailer.Runit(), 1e-15 * file.trailer.Runit());
  EXPECT_NEAR(run.units.Vfac, file.trailer.Vfac(), 1e-15 * file.trailer.Vfac());
  for (std::size_t j = 0; j < NB; ++j) {
    EXPECT_NEAR(b.massSI[j], b.mass[j] * run.units.Mtot, 1e-15 * b.massSI[j]);
    EXPECT_NEAR(b.positionSI[3 * j + 2], b.position[3 * j + 2] * run.units.Runit, 1e-15 * std::fabs(b.positionSI[3 * j + 2]));
    EXPECT_NEAR(b.velocitySI[3 * j], b.velocity[3 * j] / run.units.Vfac, 1e-15 * std::fabs(b.velocitySI[3 * j]));
  }
  // The masses are shares of the total mass; each ring holds its N3 bodies, the central
  // body none.
  double total = 0.0;
  for (double m : b.mass) total += m;
  EXPECT_NEAR(total, 1.0, 1e-12);
  ASSERT_EQ(run.rings.size(), 3u);
  EXPECT_EQ(b.ring[0], 0);
  for (const RingOutcome& r : run.rings)
    EXPECT_EQ(std::count(b.ring.begin(), b.ring.end(), r.ring), r.N3) << "ring " << r.ring;
  EXPECT_EQ(std::count(b.ring.begin(), b.ring.end(), 0), 1);
}

TEST(RunAsValue, ParametersAndTableRecordsAsValuesBuildWhatTheirFilesBuild) {
  const ParameterFile file = ParameterFile().set("NRing", "2");
  const RunOutcome fromFile = build_structure(request_of(file));
  ASSERT_EQ(fromFile.status, 0) << fromFile.diagnostics;

  // The values of ParameterFile's lines, as decimal literals.
  Parameters values;
  values.NRing = 2, values.N30 = 12, values.Mstr = 2.0e30, values.Fcen = 0.999, values.R1au = 1.0;
  values.Ecc = 0.1, values.dRr = 0.5, values.FN3 = 1.0, values.okf0 = 0.95, values.Ctilt = 0.3;
  values.EPS = 1.0e-10, values.Rho = 2000.0, values.fnIni = textio::make_text12("ring.ini");
  RunRequest request;
  request.parameters = values;
  const RunOutcome fromValues = build_structure(request);
  EXPECT_EQ(fromValues.files, fromFile.files);

  // The ring summary read back as table records builds what the summary file itself
  // builds as the ring table.
  RunRequest withTable = request_of(file);
  withTable.ringTableFile = fromFile.files.at("rngtbout.dat");
  RunRequest withRecords = request_of(file);
  withRecords.ringTableRecords.emplace();
  for (const SummaryRecord& r : read_ring_summary(fromFile.files.at("rngtbout.dat")))
    withRecords.ringTableRecords->push_back(r);
  const RunOutcome tableRun = build_structure(withTable), recordsRun = build_structure(withRecords);
  ASSERT_EQ(tableRun.status, 0) << tableRun.diagnostics;
  EXPECT_EQ(recordsRun.files, tableRun.files);
}

// ---------------------------------------------------------------------------------
// Errors as values, with the texts korvane2 gives.

struct ErrorCase {
  const char* name;
  ParameterFile file;
  int lines;  // the parameter file cut after this many lines
  RunError::Kind kind;
  int status;
  const char* textStart;
  const char* phase;
  int ring;
};

class RunErrorValue : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RunErrorValue, CarriesKorvane2sTextAndStatus) {
  const ErrorCase& c = GetParam();
  RunRequest request;
  request.parameterFile = c.file.text(c.lines);
  const RunOutcome run = build_structure(request);
  ASSERT_TRUE(run.error.has_value());
  EXPECT_EQ(run.error->kind, c.kind);
  EXPECT_EQ(run.error->status, c.status);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.error->text.rfind(c.textStart, 0), 0u) << run.error->text;
  EXPECT_EQ(run.error->phase, c.phase);
  EXPECT_EQ(run.error->ring, c.ring);
  // An arithmetic fault's text is korvane2's: the report, then the line naming where.
  if (c.kind == RunError::Kind::kArithmeticFault) {
    const std::string where = c.ring > 0 ? "ring " + std::to_string(c.ring) + ", in " + c.phase : std::string(c.phase);
    EXPECT_EQ(run.error->text, c.textStart + ("korvane2: the arithmetic fault arose in " + where + "\n"));
  }
  EXPECT_FALSE(run.files.count("ring.ini"));
  EXPECT_TRUE(run.bodies.mass.empty());
}

const char kDivideByZero[] = "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by zero\r\n";

INSTANTIATE_TEST_SUITE_P(
    Errors, RunErrorValue,
    ::testing::Values(
        ErrorCase{"EccentricityOne", ParameterFile().set("Ecc", "1.0"), 18, RunError::Kind::kRefusal, 2,
                  "korvane2: Korvane2.dat line 6: Ecc = 1 is refused", "", 0},
        ErrorCase{"FileCutAfterLine4", ParameterFile(), 4, RunError::Kind::kInputErrorReport, 2,
                  "*01KV Error reading file Korvane2.dat *** ", "", 0},
        ErrorCase{"ZeroStartingCoefficient", ParameterFile().set("okf0", "0.0"), 18, RunError::Kind::kIterationStop, 3,
                  "Error okf2 = ", "", 0},
        // Mstr 0: the body mass is 0 and ring 1's quantities divide by it.
        ErrorCase{"ZeroMass", ParameterFile().set("Mstr", "0.0"), 18, RunError::Kind::kArithmeticFault, 1, kDivideByZero,
                  "the quantities (semi-major axis, masses, conic, period)", 1},
        // Rho 1e-320: a body's radius overflows in the structure's frame.
        ErrorCase{"TinyDensity", ParameterFile().set("Rho", "1.0D-320"), 18, RunError::Kind::kArithmeticFault, 1,
                  "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n",
                  "the structure's frame (inclination, barycentre, angular momentum, radii)", 0}),
    [](const ::testing::TestParamInfo<ErrorCase>& testCase) { return testCase.param.name; });

TEST(RunAsValue, ACancelledRunStopsWithoutTheInitialDataFile) {
  std::atomic<bool> cancel{true};
  RunRequest request = request_of(ParameterFile());
  request.cancel = &cancel;
  const RunOutcome run = build_structure(request);
  ASSERT_TRUE(run.error.has_value());
  EXPECT_EQ(run.error->kind, RunError::Kind::kCancelled);
  EXPECT_EQ(run.status, 130);
  EXPECT_FALSE(run.files.count("ring.ini"));
}

// ---------------------------------------------------------------------------------
// Runs side by side, and the caller's floating-point environment.

TEST(RunAsValue, TwoStructuresOnTwoThreadsAtOnceEqualTheSameRunsOneAfterTheOther) {
  RunRequest large = request_of(ParameterFile().set("N30", "6000").set("Ecc", "0.3"));
  RunRequest table;
  table.parameterFile = read_file(kRuns / "three_rings_with_table" / "Korvane2.dat");
  table.ringTableFile = read_file(kRuns / "three_rings_with_table" / "rngtbinp.dat");
  const RunOutcome largeAlone = build_structure(large), tableAlone = build_structure(table);
  ASSERT_EQ(largeAlone.status, 0) << largeAlone.diagnostics;
  ASSERT_EQ(tableAlone.status, 0) << tableAlone.diagnostics;

  RunOutcome largeTogether, tableTogether;
  std::thread first([&] { largeTogether = build_structure(large); });
  std::thread second([&] { tableTogether = build_structure(table); });
  first.join();
  second.join();
  for (const auto& [alone, together] : {std::pair{&largeAlone, &largeTogether}, std::pair{&tableAlone, &tableTogether}}) {
    EXPECT_EQ(together->status, alone->status);
    EXPECT_EQ(together->files, alone->files);
    EXPECT_EQ(together->diagnostics, alone->diagnostics);
    EXPECT_TRUE(same_bits(together->bodies.position, alone->bodies.position));
    EXPECT_TRUE(same_bits(together->bodies.velocitySI, alone->bodies.velocitySI));
  }
}

TEST(RunAsValue, TheCallersFlagsTrapsAndRoundingAreKeptAndDoNotChangeTheRun) {
  feclearexcept(FE_ALL_EXCEPT);
  // A flag the caller raised is not the run's fault, and is still raised afterwards.
  feraiseexcept(FE_OVERFLOW);
  const RunOutcome clean = build_structure(request_of(ParameterFile()));
  EXPECT_EQ(clean.status, 0) << clean.diagnostics;
  EXPECT_EQ(fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), FE_OVERFLOW);
  feclearexcept(FE_ALL_EXCEPT);

  // A trap the caller enabled does not stop the run's own division by zero, which comes
  // back as a value and leaves no flag behind.
  feenableexcept(FE_DIVBYZERO);
  const RunOutcome fault = build_structure(request_of(ParameterFile().set("Mstr", "0.0")));
  const int traps = fegetexcept();
  fedisableexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(traps, FE_DIVBYZERO);
  ASSERT_TRUE(fault.error.has_value());
  EXPECT_EQ(fault.error->kind, RunError::Kind::kArithmeticFault);
  EXPECT_EQ(fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID), 0);

  // A rounding mode the caller chose is not the run's.
  fesetround(FE_UPWARD);
  const RunOutcome upward = build_structure(request_of(ParameterFile()));
  const int rounding = fegetround();
  fesetround(FE_TONEAREST);
  EXPECT_EQ(rounding, FE_UPWARD);
  EXPECT_EQ(upward.files, clean.files);
}

}  // namespace
}  // namespace korvane2::testing
