// Runs whose structure is not the one asked for: a ring not closed to EPS and bodies at
// the same place end a complete run with status 4, overlapping bodies only warn; every
// case writes exactly the files of a run whose standard error is ignored.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/case_name.hpp"
#include "support/initial_data.hpp"
#include "support/parameter_file.hpp"
#include "support/program_run.hpp"

namespace korvane2::testing {
namespace {

// The example's parameter file (three rings of 12, 18 and 30 bodies from 1 AU about a
// star of 2e30 kg, Ecc 0.1, okf0 0.95, Ctilt 0.3, EPS 1e-10, Incl 0.1, Rho 2000).
ParameterFile example() {
  ParameterFile p;
  p.set("NRing", "3").set("N30", "12").set("Mstr", "2.002002D30").set("Fcen", "0.999").set("R1au", "1.0").set("Ecc", "0.1").set("dRr", "0.5");
  p.set("FN3", "1.0").set("okf0", "0.95").set("Ctilt", "0.3").set("EPS", "1.0D-10").set("Irot", "0").set("Itab", "1").set("Incl", "0.1");
  return p;
}
const std::string kExampleTable =
    "1  12  0.95  0.3  1.49597870691E+11   1.668335E+26\n"
    "2  18  0.95  0.3  2.243968060365E+11  1.668335E+26\n"
    "3  30  0.95  0.2  2.99195741382E+11   1.0E+26\n";

// The kinds of warning, told apart by their wording.
const char* const kNotClosed = "is not closed";
const char* const kSamePlace = "at the same place";
const char* const kOverlap = "closer than the sum of their radii";
const char* const kShortTable = "rngtbinp.dat ends after record";
const char* const kSeam = "): a seam; ";

struct FlawCase {
  const char* name;
  ParameterFile params;
  std::string table;  // empty: no ring table
  int status;
  std::set<std::string> kinds;        // of the warnings, each once
  std::vector<std::string> mentions;  // texts the warnings hold
  std::vector<std::string> absent{};  // texts they do not hold
};
void PrintTo(const FlawCase& c, std::ostream* os) { *os << c.name; }

class FlawedStructure : public ::testing::TestWithParam<FlawCase> {};

TEST_P(FlawedStructure, WarnsAndEndsWithItsStatus) {
  const FlawCase& c = GetParam();
  TempDir dir, quiet;
  for (const TempDir* d : {&dir, &quiet}) {
    d->write("Korvane2.dat", c.params.text());
    if (!c.table.empty()) d->write("rngtbinp.dat", c.table);
  }
  const ProgramResult r = run_korvane2(dir);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.out, "");

  std::multiset<std::string> kinds;
  for (const std::string& line : split_lines(r.err)) {
    EXPECT_EQ(line.rfind("korvane2: warning: ", 0), 0u) << line;
    int found = 0;
    for (const char* kind : {kNotClosed, kSamePlace, kOverlap, kShortTable, kSeam})
      if (line.find(kind) != std::string::npos) kinds.insert(kind), ++found;
    EXPECT_EQ(found, 1) << line;
  }
  EXPECT_EQ(kinds, std::multiset<std::string>(c.kinds.begin(), c.kinds.end())) << r.err;
  for (const std::string& text : c.mentions) EXPECT_NE(r.err.find(text), std::string::npos) << text << "\n" << r.err;
  for (const std::string& text : c.absent) EXPECT_EQ(r.err.find(text), std::string::npos) << text << "\n" << r.err;

  // The warnings change no byte of any file, and standard error going nowhere changes
  // neither the files nor the status.
  const ProgramResult q = run_program("/bin/sh", quiet, {.args = {"-c", "exec \"$0\" 2>/dev/null", KORVANE2_EXE}});
  EXPECT_EQ(q.status, c.status);
  EXPECT_EQ(quiet.entries(), dir.entries());
  for (const char* f : {"Korvane2Err", "rngtbout.dat", "ring.ini"}) {
    ASSERT_TRUE(dir.exists(f)) << f;
    EXPECT_EQ(quiet.read(f), dir.read(f)) << f;
  }
  const WrittenInitialData d = read_written_initial_data(dir.read("ring.ini"));
  EXPECT_TRUE(d.complete) << d.failure;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlawedStructure,
    ::testing::Values(
        FlawCase{"ConvergedRing", ParameterFile(), "", 0, {}, {}},
        // From 1.2 the secant steps to okf = -1.024 at step 5, whose change divided by the
        // negative okf2 passes the iteration's own test.
        FlawCase{"SecantStepsToANegativeCoefficient",
                 example().set("NRing", "1").set("N30", "40").set("okf0", "1.2"),
                 "",
                 4,
                 {kNotClosed},
                 {"ring 1 (bodies 2 to 41 ", "step 5", "-1.024"}},
        // A secant that keeps moving (towards the root 0): 20 steps, none with a change
        // of 0, which EPS 0 asks for.
        FlawCase{"ZeroToleranceRunsAllSteps",
                 ParameterFile().set("N30", "3").set("okf0", "0.5").set("Ctilt", "1.0").set("EPS", "0.0"),
                 "",
                 4,
                 {kNotClosed},
                 {"ring 1 (bodies 2 to 4 ", "all 20 steps"}},
        // A negative start stops at step 2 with the change (1.05 - 1) / 1.05 = 0.0476
        // divided by a negative okf2: the ring is closed only when 0.0476 is within EPS.
        FlawCase{"NegativeStartBeyondTolerance",
                 ParameterFile().set("okf0", "-0.5").set("EPS", "0.01"),
                 "",
                 4,
                 {kNotClosed},
                 {"step 2", "0.0476"}},
        // Within EPS 0.05 the negative start counts as closed, but its closing point lies
        // far off the x-z plane, and no smaller EPS gets past step 2, whose change divided
        // by the negative okf2 is negative: a seam that only another start mends.
        FlawCase{"NegativeStartWithinTolerance", ParameterFile().set("okf0", "-0.5").set("EPS", "0.05"), "", 0, {kSeam},
                 {"met EPS = 0.05 at step 2", "no EPS down to 1e-16 closes it"}},
        // With Ctilt 0 and Ecc 0 the ring closes at okf = 1: body b lies at the angle
        // (b - 1) * 2 * 60 degrees, so ring bodies 1-4, 2-5 and 3-6 coincide.
        FlawCase{"FlatRingRetracesItself",
                 ParameterFile().set("N30", "6").set("Ecc", "0.0").set("Ctilt", "0.0"),
                 "",
                 4,
                 {kSamePlace, kOverlap},
                 {"3 pairs of bodies at the same place", "bodies 2 and 5 ", "ring 1 has Ctilt 0, so its 6 bodies",
                  "(Ecc 0)", "the pairs coincide"},
                 {"raise the density"}},
        // The ring: Ctilt 0 with Ecc 0.1 and 200 bodies closes at okf = 1, two
        // windings; body b and body b + 100 share a direction, and only the two at true
        // anomalies 90 and 270 degrees (b - 1 = 50, 150) share a distance too: bodies 52
        // and 152 of the file. The cause is the tilt and the body count, not Ecc 0.
        FlawCase{"FlatEccentricRing",
                 ParameterFile().set("N30", "200").set("Ctilt", "0.0"),
                 "",
                 4,
                 {kSamePlace, kOverlap},
                 {"1 pair of bodies at the same place", "bodies 52 and 152 ", "ring 1 has Ctilt 0, so its 200 bodies",
                  "(Ecc 0.1)", "the pair coincides"},
                 {"Ecc 0 retraces", "raise the density"}},
        // Three rings of one semi-major axis have one body count and lie on each other:
        // each of the 12 places holds three bodies, three pairs.
        FlawCase{"RingsOfOneSemiMajorAxis",
                 example().set("dRr", "0.0").set("Itab", "0"),
                 "",
                 4,
                 {kSamePlace, kOverlap},
                 {"36 pairs of bodies at the same place", "bodies 2 and 14 ", "ring 2 repeats ring 1"}},
        // Five rings on a table of three: ring 4 repeats record 3 and lies on ring 3, its 30
        // bodies on ring 3's (bodies 32 to 61).
        FlawCase{"ShortTableRepeatsARing",
                 example().set("NRing", "5"),
                 kExampleTable,
                 4,
                 {kShortTable, kSamePlace, kOverlap},
                 {"30 pairs of bodies at the same place", "bodies 32 and 62 ", "ring 4 repeats ring 3"}},
        // Turned by its ring angle about x, ring 4 leaves ring 3 but for the pericentre
        // body, which lies on the x axis and so stays where ring 3's is.
        FlawCase{"ShortTableRepeatsATurnedRing",
                 example().set("NRing", "5").set("Irot", "1"),
                 kExampleTable,
                 4,
                 {kShortTable, kSamePlace, kOverlap},
                 {"1 pair of bodies at the same place", "bodies 32 and 62 "}},
        // Bodies of 1e-20 kg/m3 are larger than the rings.
        FlawCase{"TinyDensity", example().set("Rho", "1.0D-20"), kExampleTable, 0, {kOverlap}, {"raise the density Rho"}},
        // Fcen 1: the ring bodies are massless tracers, which may lie on each other.
        FlawCase{"CoincidingTracers", ParameterFile().set("N30", "6").set("Fcen", "1.0").set("Ecc", "0.0").set("Ctilt", "0.0"), "",
                 0, {}, {}}),
    CaseName());

}  // namespace
}  // namespace korvane2::testing
