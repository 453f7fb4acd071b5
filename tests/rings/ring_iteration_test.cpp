// The ring iteration against its step-by-step reference: the ring states, coefficients
// and step count must agree bit for bit for every kernel path and thread count; and the
// iteration's documented results (convergence steps, coefficients, the zero stop, the
// closing point and the fixed columns).
#include <gtest/gtest.h>
#include <omp.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "parameters/parameters.hpp"
#include "support/case_name.hpp"
#include "support/literal_ring.hpp"
#include "support/structure_setup.hpp"
#include "support/thread_count_guard.hpp"
#include "rings/ring_iteration.hpp"
#include "rings/ring_quantities.hpp"

namespace korvane2 {
namespace {

struct RingCase {
  const char* name;
  int N3;
  double Ecc, Ctilt, okf0, EPS;
  double R1au = 1.0;
  bool negativeRadicand = false;  // the conic point at pi rounds its radicand below zero
};

void PrintTo(const RingCase& c, std::ostream* os) { *os << c.name; }

// Ring 1 of a one-ring structure, its quantities computed, ready for the iteration.
RunState prepare_ring(const RingCase& c) {
  testing::StructureParameters p;
  p.N30 = c.N3;
  p.R1au = c.R1au;
  p.Ecc = c.Ecc;
  p.okf0 = c.okf0;
  p.Ctilt = c.Ctilt;
  p.EPS = c.EPS;
  RunState s = testing::first_ring_state(p);
  // Values an earlier ring could have left; step 1 overwrites them before any use.
  s.ring.okf1 = 7.25;
  s.ring.res1 = -3.5e9;
  return s;
}

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

using testing::ThreadCountGuard;

const char* path_name(KernelPath p) {
  switch (p) {
    case KernelPath::kAuto: return "auto";
    case KernelPath::kGeneric: return "generic";
    case KernelPath::kAvx2: return "avx2";
    case KernelPath::kAvx512: return "avx512";
  }
  return "?";
}

std::vector<KernelPath> available_paths() {
  std::vector<KernelPath> paths;
  for (KernelPath p : {KernelPath::kAuto, KernelPath::kGeneric, KernelPath::kAvx2, KernelPath::kAvx512})
    if (kernel_path_available(p)) paths.push_back(p);
  return paths;
}

// Every column 1 .. N3+2 of both rows of one component; names the first difference.
::testing::AssertionResult same_columns(const char* what, const RowPair& fast, const literal::Rows& ref, int N3) {
  for (int row = 1; row <= 2; ++row)
    for (int col = 1; col <= N3 + 2; ++col)
      if (bits(fast(row, col)) != bits(ref.at(row, col)))
        return ::testing::AssertionFailure()
               << what << "(" << row << "," << col << "): fast " << std::hexfloat << fast(row, col) << " literal "
               << ref.at(row, col) << std::defaultfloat;
  return ::testing::AssertionSuccess();
}

void expect_same_as_literal(const RunState& f, const literal::RingIterationResult& L) {
  EXPECT_EQ(f.ring.I1m, L.I1m);
  EXPECT_EQ(bits(f.ring.okf), bits(L.okf)) << f.ring.okf << " vs " << L.okf;
  EXPECT_EQ(bits(f.ring.okf1), bits(L.okf1)) << f.ring.okf1 << " vs " << L.okf1;
  EXPECT_EQ(bits(f.ring.okf2), bits(L.okf2)) << f.ring.okf2 << " vs " << L.okf2;
  EXPECT_EQ(bits(f.ring.res1), bits(L.res1)) << f.ring.res1 << " vs " << L.res1;
  EXPECT_EQ(bits(f.ring.res2), bits(L.res2)) << f.ring.res2 << " vs " << L.res2;
  EXPECT_EQ(bits(f.ring.dokf), bits(L.dokf)) << f.ring.dokf << " vs " << L.dokf;
  EXPECT_TRUE(same_columns("Xr", f.ring.Xr, L.Xr, f.loop.N3));
  EXPECT_TRUE(same_columns("Yr", f.ring.Yr, L.Yr, f.loop.N3));
  EXPECT_TRUE(same_columns("Zr", f.ring.Zr, L.Zr, f.loop.N3));
}

// ---------------------------------------------------------------------------------
// Bit-for-bit agreement with the literal iteration.

const RingCase kRings[] = {
    {"N3_1_circular", 1, 0.0, 0.3, 0.9, 1e-10},
    {"N3_1_eccentric_tilted", 1, 0.6, 1.0, 0.9, 0.05},
    {"N3_2_ecc005_negative_radicand", 2, 0.05, 0.3, 0.9, 1e-10, 7.0, true},
    {"N3_2_ecc01_flat", 2, 0.1, 0.0, 0.9, 1e-10},
    {"N3_3_all_20_steps", 3, 0.1, 1.0, 0.5, -1.0},
    {"N3_3_negative_tilt_eps005", 3, 0.1, -0.7, 0.9, 0.05},
    {"N3_12_worked_example", 12, 0.1, 0.3, 0.9, 1e-10},
    {"N3_12_converges_at_step_2", 12, 0.1, 0.3, 1.0, 0.0476191},
    {"N3_12_negative_secant", 12, 0.1, 0.0, 0.7, 1e-10},
    {"N3_12_negative_start", 12, 0.6, 0.3, -0.4, 1e-10},
    {"N3_12_ecc005_negative_radicand", 12, 0.05, 0.3, 0.9, 1e-10, 30.0, true},
    {"N3_12_ecc_minus03", 12, -0.3, -0.7, 0.9, 1e-10},
    {"N3_97_ecc06", 97, 0.6, -0.7, 0.9, 0.05},
    {"N3_97_all_20_steps", 97, -0.3, 1.0, 0.5, -1.0},
    {"N3_97_circular_flat", 97, 0.0, 0.0, 0.7, 1e-10},
    {"N3_500_ecc_minus03", 500, -0.3, 0.3, 0.9, 1e-10},
    {"N3_500_ecc005_negative_radicand", 500, 0.05, -0.7, 0.9, 0.05, 7.0, true},
    {"N3_500_tilt1_all_20_steps", 500, 0.1, 1.0, 0.5, -1.0},
};

class RingIterationMatchesLiteral : public ::testing::TestWithParam<RingCase> {};

TEST_P(RingIterationMatchesLiteral, OnEveryKernelPathAndThreadCount) {
  const RingCase& c = GetParam();
  const RunState start = prepare_ring(c);
  ASSERT_EQ(start.loop.N3, c.N3);
  const literal::RingIterationResult L = literal::iterate_ring(literal::iteration_input(start));
  ASSERT_TRUE(L.completed);
  ASSERT_TRUE(std::isfinite(L.okf)) << "the secant must stay away from equal residuals";
  // The case really exercises what its name says.
  EXPECT_EQ(L.negativeRadicands > 0, c.negativeRadicand) << L.negativeRadicands;

  ThreadCountGuard guard;
  for (KernelPath path : available_paths()) {
    for (int threads : {1, 2, 4}) {
      SCOPED_TRACE(std::string("path ") + path_name(path) + ", threads " + std::to_string(threads));
      omp_set_num_threads(threads);
      RunState f = start;
      ASSERT_TRUE(iterate_ring(f.par, f.glob, f.loop, f.ring, path));
      expect_same_as_literal(f, L);
      // Centre and body 1 are the fixed columns, exactly.
      for (int row = 1; row <= 2; ++row) {
        EXPECT_EQ(bits(f.ring.Xr(row, 1)), bits(0.0));
        EXPECT_EQ(bits(f.ring.Yr(row, 1)), bits(0.0));
        EXPECT_EQ(bits(f.ring.Zr(row, 1)), bits(0.0));
      }
      EXPECT_EQ(bits(f.ring.Xr(1, 2)), bits(start.ring.Rper));
      EXPECT_EQ(bits(f.ring.Yr(1, 2)), bits(0.0));
      EXPECT_EQ(bits(f.ring.Zr(1, 2)), bits(0.0));
      EXPECT_EQ(bits(f.ring.Xr(2, 2)), bits(0.0));
      EXPECT_EQ(bits(f.ring.Yr(2, 2)), bits(start.ring.Vper));
      EXPECT_EQ(bits(f.ring.Zr(2, 2)), bits(0.0));
      if (HasFatalFailure() || HasNonfatalFailure()) return;  // one report per case is enough
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RingIterationCases, RingIterationMatchesLiteral, ::testing::ValuesIn(kRings),
                         testing::CaseName());

// A second ring iterated in the same record after a larger first ring: nothing of the
// first ring's states or coefficients may leak into the second.
TEST(RingIterationMatchesLiteralAcrossRings, SecondRingAfterALargerFirstRing) {
  testing::StructureParameters p;
  p.NRing = 2;
  p.N30 = 40;
  RunState s = testing::first_ring_state(p);
  ASSERT_TRUE(iterate_ring(s.par, s.glob, s.loop, s.ring));
  start_ring(s.par, s.con, s.glob, 2, s.loop, s.ring);
  // As a ring-table record would: fewer bodies, another start and tilt.
  s.loop.N3 = 7;
  s.ring.okf = 0.8;
  s.par.Ctilt = -0.7;
  compute_ring_quantities(s.con, s.glob, 2, s.loop, s.ring);
  const literal::RingIterationResult L = literal::iterate_ring(literal::iteration_input(s));
  ASSERT_TRUE(L.completed);
  ASSERT_TRUE(iterate_ring(s.par, s.glob, s.loop, s.ring, KernelPath::kGeneric));
  expect_same_as_literal(s, L);
}

// ---------------------------------------------------------------------------------
// Documented results of the iteration, for the fast code and for the reference alike.

struct Outcome {
  bool completed;
  std::int32_t I1m;
  double okf, okf1, okf2;
};

Outcome fast_outcome(const RingCase& c) {
  RunState s = prepare_ring(c);
  bool ok = iterate_ring(s.par, s.glob, s.loop, s.ring);
  return {ok, s.ring.I1m, s.ring.okf, s.ring.okf1, s.ring.okf2};
}

Outcome literal_outcome(const RingCase& c) {
  literal::RingIterationResult L = literal::iterate_ring(literal::iteration_input(prepare_ring(c)));
  return {L.completed, L.I1m, L.okf, L.okf1, L.okf2};
}

class RingIterationOutcome : public ::testing::TestWithParam<bool> {
 protected:
  Outcome run(const RingCase& c) const { return GetParam() ? literal_outcome(c) : fast_outcome(c); }
};

TEST_P(RingIterationOutcome, TwelveBodiesTiltedConvergeAtStep6) {
  for (double ecc : {0.0, 0.1, 0.6}) {
    SCOPED_TRACE(ecc);
    Outcome o = run({"", 12, ecc, 0.3, 0.9, 1e-10});
    EXPECT_TRUE(o.completed);
    EXPECT_EQ(o.I1m, 6);
    EXPECT_NEAR(o.okf, 0.9549259693, 5e-11);
    EXPECT_NEAR(o.okf1, 0.9549259692, 5e-11);
    EXPECT_EQ(o.okf, o.okf2);
    EXPECT_LT(std::fabs(o.okf - o.okf1) / o.okf, 1e-10);
  }
}

TEST_P(RingIterationOutcome, NegativeSecantValueEndsAtStep3) {
  for (int N3 : {2, 12, 40}) {
    SCOPED_TRACE(N3);
    Outcome o = run({"", N3, 0.1, 0.0, 0.7, 1e-10});
    EXPECT_TRUE(o.completed);
    EXPECT_EQ(o.I1m, 3);
    EXPECT_NEAR(o.okf, -0.04793, 5e-6);
    EXPECT_EQ(o.okf, o.okf2);
    EXPECT_EQ(o.okf1, 0.7 * 1.0499999523162842);
    EXPECT_NEAR(o.okf1, 0.7349999666213989, 1e-16);
  }
}

TEST_P(RingIterationOutcome, StartingCoefficientOneConvergesAtStep2WithTheSinglePrecisionFactor) {
  Outcome o = run({"", 12, 0.1, 0.3, 1.0, 0.0476191});
  EXPECT_TRUE(o.completed);
  EXPECT_EQ(o.I1m, 2);
  EXPECT_EQ(o.okf, 1.0499999523162842);
  EXPECT_EQ(o.okf2, 1.0499999523162842);
  EXPECT_EQ(o.okf1, 1.0);
  // Just below that tolerance step 2 does not converge.
  EXPECT_GT(run({"", 12, 0.1, 0.3, 1.0, 0.0476189}).I1m, 2);
}

TEST_P(RingIterationOutcome, NegativeStartStopsAtStep2) {
  Outcome o = run({"", 12, 0.1, 0.3, -0.4, 0.0});
  EXPECT_TRUE(o.completed);
  EXPECT_EQ(o.I1m, 2);
  EXPECT_EQ(o.okf1, -0.4);
  EXPECT_EQ(o.okf, -0.4 * 1.0499999523162842);
}

TEST_P(RingIterationOutcome, NegativeToleranceRunsAll20Steps) {
  Outcome o = run({"", 3, 0.1, 1.0, 0.5, -1.0});
  EXPECT_TRUE(o.completed);
  EXPECT_EQ(o.I1m, 20);
  // okf is the secant value computed after step 20, never evaluated.
  EXPECT_NE(o.okf, o.okf2);
}

TEST_P(RingIterationOutcome, ZeroStartingCoefficientIsAnIterationStop) {
  Outcome o = run({"", 12, 0.1, 0.3, 0.0, 1e-10});
  EXPECT_FALSE(o.completed);
  EXPECT_EQ(o.I1m, 2);
  EXPECT_EQ(o.okf2, 0.0);
}

// The one closure rule: closed when the iteration ended on its own test and the unsigned
// relative change |okf2 - okf1| / |okf2| is within EPS; the report's note about the last
// step and the warning read this verdict.
struct VerdictCase {
  RingCase ring;
  bool endedOnTest, lastStepReached, closed;
};

class IterationVerdictRule : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(IterationVerdictRule, ClosedOnlyOnTheTestWithAnUnsignedChangeWithinEPS) {
  const VerdictCase& c = GetParam();
  RunState s = prepare_ring(c.ring);
  ASSERT_TRUE(iterate_ring(s.par, s.glob, s.loop, s.ring));
  const IterationVerdict& v = s.ring.verdict;
  EXPECT_EQ(v.endedOnTest, c.endedOnTest);
  EXPECT_EQ(v.lastStepReached, c.lastStepReached);
  EXPECT_EQ(v.closed, c.closed);
  EXPECT_EQ(v.closed, v.change <= c.ring.EPS && c.endedOnTest);
  // A ring that closed to 1e-10 in okf comes back to the x-z plane to far better than
  // its size.
  if (c.closed && c.ring.EPS <= 1e-10) {
    EXPECT_LT(v.seam, 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, IterationVerdictRule,
    ::testing::Values(
        // Converges at step 6 to okf = 0.9549...
        VerdictCase{{"TiltedConverges", 12, 0.1, 0.3, 0.9, 1e-10}, true, false, true},
        // The secant step reaches okf2 = -0.048: the signed test passes at step 3, the
        // unsigned change is about 16.
        VerdictCase{{"NegativeSecantValue", 12, 0.1, 0.0, 0.7, 1e-10}, true, false, false},
        // A negative tolerance never holds: all 20 steps.
        VerdictCase{{"NegativeTolerance", 3, 0.1, 1.0, 0.5, -1.0}, false, true, false},
        // Step 2's change (1.05f - 1) / 1.05f = 0.0476190 is within 0.0476191.
        VerdictCase{{"ClosesAtStep2", 12, 0.1, 0.3, 1.0, 0.0476191}, true, false, true}),
    [](const ::testing::TestParamInfo<VerdictCase>& testCase) { return std::string(testCase.param.ring.name); });

INSTANTIATE_TEST_SUITE_P(RingIterationBoth, RingIterationOutcome, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& testCase) {
                           return std::string(testCase.param ? "Literal" : "Fast");
                         });

// ---------------------------------------------------------------------------------
// Geometry of the built states.

// One body: the closing point is the conic point at 2 pi (the pericentre) turned once:
// position (Rper cos angZ, Rper sin angZ, 0), velocity turned by the tilt, then angZ.
TEST(RingIterationGeometry, OneBodyClosingPointIsThePericentreTurnedOnce) {
  RunState s = prepare_ring({"", 1, 0.1, 0.3, 0.9, 1e-10});
  ASSERT_TRUE(iterate_ring(s.par, s.glob, s.loop, s.ring));
  const double angZ = s.ring.okf2 * s.ring.Delta, angX = s.ring.Delta * s.par.Ctilt;
  const double R = s.ring.Rper, V = s.ring.Vper;
  EXPECT_NEAR(s.ring.Xr(1, 3), R * std::cos(angZ), R * 1e-13);
  EXPECT_NEAR(s.ring.Yr(1, 3), R * std::sin(angZ), R * 1e-13);
  EXPECT_NEAR(s.ring.Zr(1, 3), 0.0, R * 1e-13);
  EXPECT_NEAR(s.ring.Xr(2, 3), -V * std::cos(angX) * std::sin(angZ), V * 1e-13);
  EXPECT_NEAR(s.ring.Yr(2, 3), V * std::cos(angX) * std::cos(angZ), V * 1e-13);
  EXPECT_NEAR(s.ring.Zr(2, 3), V * std::sin(angX), V * 1e-13);
  EXPECT_EQ(s.ring.res2, s.ring.Yr(1, 3));
}

// Without tilt the ring lies in the x-y plane, body b at polar angle
// (b-1) Delta (1 + okf), and the closing point at Rper (cos 2 pi okf, sin 2 pi okf, 0).
TEST(RingIterationGeometry, UntiltedRingLiesInThePlaneAtTheTurnedAnomalies) {
  RunState s = prepare_ring({"", 12, 0.1, 0.0, 0.6, 0.05});
  ASSERT_TRUE(iterate_ring(s.par, s.glob, s.loop, s.ring));
  const double okf = s.ring.okf2;
  for (int c = 2; c <= s.loop.N3 + 2; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(s.ring.Zr(1, c), 0.0);
    EXPECT_EQ(s.ring.Zr(2, c), 0.0);
    double expected = std::remainder(static_cast<double>(c - 2) * s.ring.Delta * (1.0 + okf), s.con.Pi2);
    double actual = std::atan2(s.ring.Yr(1, c), s.ring.Xr(1, c));
    EXPECT_NEAR(std::remainder(actual - expected, s.con.Pi2), 0.0, 1e-12);
  }
  const int close = s.loop.N3 + 2;
  EXPECT_NEAR(s.ring.Xr(1, close), s.ring.Rper * std::cos(s.con.Pi2 * okf), s.ring.Rper * 1e-12);
  EXPECT_NEAR(s.ring.Yr(1, close), s.ring.Rper * std::sin(s.con.Pi2 * okf), s.ring.Rper * 1e-12);
  EXPECT_EQ(s.ring.res2, s.ring.Yr(1, close));
}

// The residual vanishes for a coefficient that is a multiple of one half: the flat ring
// converges there from a nearby start.
TEST(RingIterationGeometry, UntiltedRingConvergesToAHalfInteger) {
  RunState s = prepare_ring({"", 12, 0.1, 0.0, 0.45, 1e-12});
  ASSERT_TRUE(iterate_ring(s.par, s.glob, s.loop, s.ring));
  EXPECT_LT(s.ring.I1m, 20);
  EXPECT_NEAR(s.ring.okf, 0.5, 1e-12);
  EXPECT_NEAR(s.ring.Yr(1, s.loop.N3 + 2), 0.0, s.ring.Rper * 1e-11);
}

}  // namespace
}  // namespace korvane2
