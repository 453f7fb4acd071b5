// A ring that meets EPS with its closing point more than 1 % of the spacing of its bodies
// (2 pi Rper / N3) off the x-z plane is warned about as a seam, and the EPS the warning
// names closes it at the step it names. The closing point is read from the table of ring
// states in the report (Itab 1): row N3 + 2, its y position, against Rper in row 2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.hpp"
#include "support/initial_data.hpp"
#include "support/parameter_file.hpp"
#include "support/program_run.hpp"

namespace korvane2::testing {
namespace {

constexpr double kPi = 3.141592653589793;

// A D13.6 field of the table ("-.591278D-04") as a number.
double edited(const std::string& field) {
  std::string t = field;
  for (char& c : t)
    if (c == 'D') c = 'E';
  return std::strtod(t.c_str(), nullptr);
}

// The position row of column `column` in the table of ring states of ring 1: its x, y.
std::vector<double> position_row(const std::string& report, int column) {
  char label[8];
  std::snprintf(label, sizeof label, "%4d", column);
  for (const std::string& line : split_lines(report))
    if (line.rfind(label, 0) == 0 && line.size() >= 4 + 3 * 13)
      return {edited(line.substr(4, 13)), edited(line.substr(17, 13))};
  return {};
}

struct SeamRun {
  int status = -1;
  std::string err, seam;  // standard error and its seam warning, if any
  double seamOverSpacing = 0.0;
  int I1m = 0;
};

SeamRun run_ring(int N3, const std::string& okf0, const std::string& EPS) {
  TempDir dir;
  dir.write("Korvane2.dat", ParameterFile().set("N30", std::to_string(N3)).set("okf0", okf0).set("EPS", EPS).set("Itab", "1").text());
  const ProgramResult r = run_korvane2(dir);
  SeamRun s;
  s.status = r.status;
  s.err = r.err;
  for (const std::string& line : split_lines(r.err))
    if (line.find("): a seam; ") != std::string::npos) s.seam = line;
  const std::string report = dir.read("Korvane2Err");
  const std::vector<double> first = position_row(report, 2), closing = position_row(report, N3 + 2);
  if (first.size() == 2 && closing.size() == 2)
    s.seamOverSpacing = std::fabs(closing[1]) / (2 * kPi * first[0] / N3);
  const std::size_t at = report.find(" Last step of itrrtn I1m");
  if (at != std::string::npos) s.I1m = std::atoi(report.c_str() + at + 24);
  return s;
}

struct SeamCase {
  const char* name;
  int N3;
  const char* okf0;
  const char* EPS;
  bool seam;
  bool closable = true;  // the warning names an EPS that closes the ring
};
void PrintTo(const SeamCase& c, std::ostream* os) { *os << c.name; }

class RingClosureSeam : public ::testing::TestWithParam<SeamCase> {};

TEST_P(RingClosureSeam, IsWarnedExactlyAboveOnePercentOfTheSpacing) {
  const SeamCase& c = GetParam();
  const SeamRun r = run_ring(c.N3, c.okf0, c.EPS);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GT(r.seamOverSpacing, 0.0);
  // The table's six digits decide only away from the bound.
  ASSERT_TRUE(r.seamOverSpacing > 0.02 || r.seamOverSpacing < 0.005) << r.seamOverSpacing;
  EXPECT_EQ(r.seamOverSpacing > 0.01, c.seam) << r.seamOverSpacing;
  EXPECT_EQ(!r.seam.empty(), c.seam) << r.err;
  // Only the seam warning, if any: the ring met EPS, so the status stays 0.
  EXPECT_EQ(split_lines(r.err).size(), c.seam ? 1u : 0u) << r.err;
  if (!c.seam) return;
  // The seam against the spacing, to the three digits the warning gives.
  const std::string before = " Rper off the x-z plane, ";
  const std::size_t ratio = r.seam.find(before);
  ASSERT_NE(ratio, std::string::npos) << r.seam;
  EXPECT_NEAR(std::strtod(r.seam.c_str() + ratio + before.size(), nullptr), r.seamOverSpacing,
              0.01 * r.seamOverSpacing)
      << r.seam;
  EXPECT_NE(r.seam.find("met EPS = 0.05 at step 2"), std::string::npos) << r.seam;

  const std::size_t at = r.seam.find("; EPS = ");
  ASSERT_EQ(at != std::string::npos, c.closable) << r.seam;
  if (!c.closable) {
    EXPECT_NE(r.seam.find("no EPS down to 1e-16 closes it"), std::string::npos) << r.seam;
    return;
  }
  // The named EPS closes the ring at the named step.
  const std::string named = r.seam.substr(at + 8, r.seam.find(' ', at + 8) - (at + 8));
  const int step = std::atoi(r.seam.c_str() + r.seam.find("closes it at step ") + 18);
  const SeamRun closed = run_ring(c.N3, c.okf0, named);
  EXPECT_EQ(closed.status, 0) << closed.err;
  EXPECT_EQ(closed.seam, "") << named;
  EXPECT_EQ(closed.I1m, step) << named;
  EXPECT_LT(closed.seamOverSpacing, 0.01) << named;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RingClosureSeam,
    ::testing::Values(
        // EPS 0.05 passes step 2 (change 0.0476) wherever the start is.
        SeamCase{"SixtyBodiesStopAtStepTwo", 60, "0.95", "0.05", true},
        SeamCase{"TwelveBodiesStopAtStepTwo", 12, "0.95", "0.05", true},
        SeamCase{"FourBodiesStopAtStepTwo", 4, "0.95", "0.05", true},
        SeamCase{"UsualTolerance", 60, "0.95", "1.0D-10", false},
        SeamCase{"ZeroTolerance", 60, "0.95", "0.0", false},
        // Started on the root (1.0499999523162842 times it is the next coefficient), step 2
        // stops near it.
        SeamCase{"LooseToleranceNearTheRoot", 12, "0.9094533", "0.05", false},
        // A negative start passes any EPS from 0 at step 2: no EPS closes it.
        SeamCase{"NegativeStart", 12, "-0.5", "0.05", true, false}),
    testing::CaseName());

}  // namespace
}  // namespace korvane2::testing
