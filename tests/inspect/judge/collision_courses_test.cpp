// The collision-course check: the closest approach of two chords by hand (head-on, at
// right angles, parallel, receding), the tree search against a test of all pairs,
// Kepler orbits against the anomaly equations, mirror pairs of hand-built orbits found
// at the time they meet, and the program's winding rings of 40 and 41 bodies.
#include "inspect/judge/collision_courses.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "inspect/judge/chord_approaches.hpp"
#include "inspect/judge/kepler_orbit.hpp"
#include "support/body_record.hpp"
#include "support/case_name.hpp"
#include "support/parameter_file.hpp"
#include "support/program_run.hpp"

namespace korvane2::inspect {
namespace {

constexpr double kPi = 3.141592653589793;

// --- One pair of chords -------------------------------------------------------------

struct ChordCase {
  const char* name;
  Vec3 fromA, toA, fromB, toB;
  double s;         // when they are closest, as a fraction of the piece
  double distance;  // how close
};

void PrintTo(const ChordCase& c, std::ostream* os) { *os << c.name; }

ChordPiece two_chords(const Vec3& fromA, const Vec3& toA, const Vec3& fromB, const Vec3& toB, double radius) {
  ChordPiece p;
  p.body = {1, 2};
  p.from = {fromA, fromB};
  p.to = {toA, toB};
  p.radius = {radius, radius};
  p.centreFrom = p.centreTo = Vec3{0, 0, -1};
  return p;
}

class InspectChordApproachCase : public ::testing::TestWithParam<ChordCase> {};

TEST_P(InspectChordApproachCase, ClosestApproachIsTheHandCalculatedOne) {
  const ChordCase& c = GetParam();
  // Radii of 10: every approach of these unit-sized chords is within reach.
  const ChordPiece p = two_chords(c.fromA, c.toA, c.fromB, c.toB, 10.0);
  ChordApproach a;
  ASSERT_TRUE(chord_approach(p, 0, 1, a));
  EXPECT_EQ(a.i, 1);
  EXPECT_EQ(a.j, 2);
  EXPECT_NEAR(a.s, c.s, 1e-15);
  EXPECT_NEAR(a.distance, c.distance, 1e-15);
  EXPECT_EQ(a.reach, 20.0);
  // The same found from the other body's side.
  ChordApproach b;
  ASSERT_TRUE(chord_approach(p, 1, 0, b));
  EXPECT_EQ(b.i, 1);
  EXPECT_EQ(b.s, a.s);
  EXPECT_EQ(b.distance, a.distance);
}

INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectChordApproachCase,
    ::testing::Values(
        // Towards each other along x: they meet halfway.
        ChordCase{"HeadOn", {-1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}, 0.5, 0.0},
        // Along x and along y through the same point at the same time, 0.25 apart in z.
        ChordCase{"RightAnglesSameTime", {-1, 0, 0}, {1, 0, 0}, {0, -1, 0.25}, {0, 1, 0.25}, 0.5, 0.25},
        // The paths cross at the origin, but B (y = -1 + 4s) is there at s = 1/4 and A
        // (x = -1 + 2s) at s = 1/2: the relative position (1 - 2s, -1 + 4s) is shortest at
        // s = 0.3, (0.4, 0.2).
        ChordCase{"RightAnglesAtOtherTimes", {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 3, 0}, 0.3, std::sqrt(0.2)},
        // Side by side at the same speed: 0.3 apart all the time, taken at the start.
        ChordCase{"Parallel", {0, 0, 0}, {1, 1, 1}, {0, 0.3, 0}, {1, 1.3, 1}, 0.0, 0.3},
        // Moving apart: closest at the start.
        ChordCase{"Receding", {0, 0, 0}, {-1, 0, 0}, {0.6, 0.8, 0}, {1.2, 1.6, 0}, 0.0, 1.0},
        // Catching up from behind along x: 2 apart, closing by 4 over the piece: at s = 1/2.
        ChordCase{"Overtaking", {0, 0, 0}, {1, 0, 0}, {-2, 0, 0}, {3, 0, 0}, 0.5, 0.0}),
    testing::CaseName());

TEST(InspectChordApproach, FoundOnlyBelowTheSumOfTheRadiiOrOneMillionthOfTheDistanceFromTheCentre) {
  // At right angles, passing 0.25 apart in z.
  const Vec3 fromA{-1, 0, 0}, toA{1, 0, 0}, fromB{0, -1, 0.25}, toB{0, 1, 0.25};
  ChordApproach a;
  EXPECT_TRUE(chord_approach(two_chords(fromA, toA, fromB, toB, 0.126), 0, 1, a));
  EXPECT_FALSE(chord_approach(two_chords(fromA, toA, fromB, toB, 0.125), 0, 1, a));  // touching is not closer

  // Radii 0: the reach is 1e-6 of the midpoint's distance from the centre, which moves
  // from (0, 0, -1) to (0, 0, 1): at s = 1/2 it is at the origin, and the midpoint
  // (0, 0, 2e-6) is 2e-6 from it; reach 2e-12.
  ChordPiece p = two_chords({-1, 0, 0}, {1, 0, 0}, {1, 0, 3e-6}, {-1, 0, 3e-6}, 0.0);
  p.from[0][2] = p.to[0][2] = 1e-6;
  p.centreTo = Vec3{0, 0, 1};
  EXPECT_FALSE(chord_approach(p, 0, 1, a));  // 2e-6 apart
  p.from[1][2] = p.to[1][2] = 1e-6 + 1e-12;  // 1e-12 apart
  ASSERT_TRUE(chord_approach(p, 0, 1, a));
  EXPECT_FALSE(a.radii);
  EXPECT_NEAR(a.reach, 1e-6 * (1e-6 + 0.5e-12), 1e-24);
  EXPECT_NEAR(a.distance, 1e-12, 1e-20);
}

// --- The tree search against all pairs ----------------------------------------------

// A piece of random chords in the unit cube, a stream of chords side by side moving
// together, and pairs mirrored in the plane y = 1/2 that meet there; radii up to 0.01,
// one in ten 0.
ChordPiece random_piece(std::uint64_t seed) {
  auto next = [&] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(seed >> 11) / 9007199254740992.0;
  };
  ChordPiece p;
  auto add = [&](const Vec3& from, const Vec3& to) {
    p.body.push_back(static_cast<int>(p.body.size()) * 3 + 1);  // body numbers with gaps
    p.from.push_back(from);
    p.to.push_back(to);
    p.radius.push_back(next() < 0.1 ? 0.0 : 0.01 * next());
  };
  for (int c = 0; c < 300; ++c) {
    const Vec3 f{next(), next(), next()};
    add(f, {f[0] + 0.4 * next() - 0.2, f[1] + 0.4 * next() - 0.2, f[2] + 0.4 * next() - 0.2});
  }
  const Vec3 shift{0.3 * next(), 0.3 * next(), 0.3 * next()};
  for (int c = 0; c < 200; ++c) {
    const Vec3 f{0.004 * c, 0.5 + 0.001 * next(), 0.5};
    add(f, {f[0] + shift[0], f[1] + shift[1], f[2] + shift[2]});
  }
  for (int c = 0; c < 100; ++c) {
    const Vec3 f{next(), 0.5 - 0.1 * next(), next()};
    const Vec3 t{f[0] + 0.2 * next(), 0.5 + 0.1 * next(), f[2] + 0.2 * next()};
    add(f, t);
    add({f[0], 1.0 - f[1], f[2]}, {t[0], 1.0 - t[1], t[2]});
  }
  p.centreFrom = Vec3{0.5, 0.5, 0.4};
  p.centreTo = Vec3{0.5, 0.5, 0.6};
  return p;
}

class InspectChordSearch : public ::testing::TestWithParam<int> {};

TEST_P(InspectChordSearch, FindsExactlyThePairsATestOfAllPairsFinds) {
  const ChordPiece p = random_piece(static_cast<std::uint64_t>(GetParam()));
  std::vector<ChordApproach> all;
  const int n = static_cast<int>(p.body.size());
  for (int a = 0; a < n; ++a)
    for (int b = a + 1; b < n; ++b) {
      ChordApproach found;
      if (chord_approach(p, a, b, found)) all.push_back(found);
    }
  const std::vector<ChordApproach> tree = chord_approaches(p);
  ASSERT_GT(all.size(), 100u);  // the mirror pairs alone are 100
  ASSERT_EQ(tree.size(), all.size());
  for (std::size_t k = 0; k < all.size(); ++k) {
    EXPECT_EQ(tree[k].i, all[k].i);
    EXPECT_EQ(tree[k].j, all[k].j);
    EXPECT_EQ(tree[k].s, all[k].s);
    EXPECT_EQ(tree[k].distance, all[k].distance);
    EXPECT_EQ(tree[k].reach, all[k].reach);
  }
}

INSTANTIATE_TEST_SUITE_P(Inspect, InspectChordSearch, ::testing::Values(1, 2, 3, 4, 5));

// --- Kepler orbits ------------------------------------------------------------------

void expect_near(const Vec3& got, const Vec3& want, double tolerance) {
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tolerance) << "component " << k;
}

TEST(InspectKeplerOrbit, EllipseFollowsKeplersEquation) {
  // a = 1, e = 1/2, mu = 1, from pericentre (1/2, 0, 0) at speed sqrt(mu (1 + e) / q):
  // t = E - e sin E, x = a (cos E - e), y = a sqrt(1 - e^2) sin E; period 2 pi.
  const KeplerOrbit o{{0.5, 0, 0}, {0, std::sqrt(3.0), 0}, 1.0};
  ASSERT_TRUE(o.bound());
  EXPECT_NEAR(o.period(), 2 * kPi, 1e-13);
  for (double E : {0.3, 2.0, kPi, 5.0}) {
    const double t = E - 0.5 * std::sin(E);
    expect_near(o.position_after(t), {std::cos(E) - 0.5, std::sqrt(0.75) * std::sin(E), 0}, 1e-12);
  }
  expect_near(o.position_after(2 * kPi), {0.5, 0, 0}, 1e-12);
}

TEST(InspectKeplerOrbit, HyperbolaFollowsTheHyperbolicKeplerEquation) {
  // |a| = 1, e = 2, mu = 1, from pericentre (1, 0, 0) at speed sqrt(mu (1 + e) / q):
  // t = e sinh F - F, x = |a| (e - cosh F), y = |a| sqrt(e^2 - 1) sinh F.
  const KeplerOrbit o{{1, 0, 0}, {0, std::sqrt(3.0), 0}, 1.0};
  EXPECT_FALSE(o.bound());
  for (double F : {0.01, 0.5, 1.0, 2.0}) {
    const double t = 2 * std::sinh(F) - F;
    expect_near(o.position_after(t), {2 - std::cosh(F), std::sqrt(3.0) * std::sinh(F), 0}, 1e-12);
  }
}

TEST(InspectKeplerOrbit, CircleTurnsAtTheKeplerRateAndWithoutForceTheBodyRunsStraight) {
  // r = 2, mu = 1 tilted out of the plane: period 2 pi sqrt(8); after a quarter the body
  // is where its velocity pointed.
  const double v = std::sqrt(0.5);
  const KeplerOrbit o{{2, 0, 0}, {0, v * 0.6, v * 0.8}, 1.0};
  EXPECT_NEAR(o.period(), 2 * kPi * std::sqrt(8.0), 1e-12);
  expect_near(o.position_after(o.period() / 4), {0, 1.2, 1.6}, 1e-12);
  const KeplerOrbit free{{2, 0, 0}, {1, 2, 3}, 0.0};
  expect_near(free.position_after(0.5), {2.5, 1, 1.5}, 0);
}

// --- Collision courses of hand-built orbits -----------------------------------------

BodyRecord body(double m, Vec3 x, Vec3 v, double radius) { return korvane2::testing::body_record(m, x, v, radius); }

constexpr double kSmallMass = 1e-10;
const double kSpeed = std::sqrt(1.0 + kSmallMass);  // circular at r = 1, mu = 1 + m

// Two bodies on circles of radius 1 about a unit mass at rest, mirror images of each
// other moving against each other, that meet head-on after `fraction` of their period at
// (1, 0, 0) turned by `quarters` quarter turns about z.
void add_mirror_pair(InitialData& d, double fraction, int quarters, double radius) {
  const double phi = 2 * kPi * fraction, c = std::cos(phi), s = std::sin(phi);
  auto turned = [&](Vec3 v) {
    for (int q = 0; q < quarters; ++q) v = {-v[1], v[0], v[2]};
    return v;
  };
  d.bodies.push_back(body(kSmallMass, turned({c, -s, 0}), turned({kSpeed * s, kSpeed * c, 0}), radius));
  d.bodies.push_back(body(kSmallMass, turned({c, s, 0}), turned({kSpeed * s, -kSpeed * c, 0}), radius));
}

InitialData centre() {
  InitialData d;
  d.bodies.push_back(body(1.0, {0, 0, 0}, {0, 0, 0}, 1e-3));
  return d;
}

TEST(InspectCollisionCourses, MirrorPairsAreFoundWhenTheyMeetHeadOn) {
  InitialData d = centre();
  add_mirror_pair(d, 0.023, 0, 1e-3);  // bodies 2 and 3
  add_mirror_pair(d, 0.013, 2, 1e-3);  // bodies 4 and 5, on the other side, earlier
  const CollisionCourses k = find_collision_courses(d);
  const double period = 2 * kPi / kSpeed;
  EXPECT_NEAR(k.period, period, 1e-12);
  EXPECT_GE(k.periodBody, 1);  // all four alike
  EXPECT_EQ(k.horizon, k.period / 20);
  EXPECT_EQ(k.bodies, 5);
  EXPECT_EQ(k.pairs, 2);
  EXPECT_EQ(k.first.i, 3);
  EXPECT_EQ(k.first.j, 4);
  EXPECT_LT(k.first.distance, 1e-15);
  EXPECT_EQ(k.first.reach, 2e-3);
  // Where the chords meet the orbits do, to within the sag of a chord.
  EXPECT_NEAR(k.firstTime, 0.013 * period, 1e-5 * period);
}

TEST(InspectCollisionCourses, MeetingsBeyondTheHorizonNearMissesOverlapsAndMasslessBodiesAreNotCourses) {
  InitialData d = centre();
  add_mirror_pair(d, 0.06, 0, 1e-3);  // beyond 1/20 of the period
  add_mirror_pair(d, 0.01, 2, 1e-3);
  d.bodies[4].item[3] = 2.5e-3;  // body 5 lifted by more than the radii add up to
  // 2 sin(2 pi 1e-5) = 1.3e-4 apart at the start: an overlap, for the overlap check; a
  // quarter turn away from the others, which it does not meet within the horizon.
  add_mirror_pair(d, 1e-5, 1, 1e-3);
  d.bodies.push_back(body(0.0, {0, 0, 0}, {0, 0, 0}, 0.0));
  d.bodies.push_back(body(0.0, {0, 0, 0}, {0, 0, 0}, 0.0));
  const CollisionCourses k = find_collision_courses(d);
  EXPECT_EQ(k.bodies, 7);
  EXPECT_EQ(k.pairs, 0);
  EXPECT_EQ(k.first.i, -1);
}

TEST(InspectCollisionCourses, BodiesWithoutRadiusMeetWithinAMillionthOfTheirDistanceFromTheCentre) {
  InitialData d = centre();
  add_mirror_pair(d, 0.02, 0, 0.0);
  CollisionCourses k = find_collision_courses(d);
  ASSERT_EQ(k.pairs, 1);
  EXPECT_FALSE(k.first.radii);
  EXPECT_NEAR(k.first.reach, 1e-6, 1e-9);  // they meet at distance 1 from body 1
  d.bodies[2].item[3] = 2e-6;              // lifted by twice that
  k = find_collision_courses(d);
  EXPECT_EQ(k.pairs, 0);
}

TEST(InspectCollisionCourses, WithoutABoundBodyTheHorizonIsATwentiethOfRingOnesPeriod) {
  InitialData d = centre();
  d.bodies.push_back(body(kSmallMass, {1, 0, 0}, {0, 2, 0}, 1e-3));  // v^2 = 4 > 2 mu / r
  const CollisionCourses k = find_collision_courses(d);
  EXPECT_EQ(k.periodBody, -1);
  EXPECT_EQ(k.period, 0.01);  // the time unit is 100 periods of ring 1
  EXPECT_EQ(k.horizon, 0.01 / 20);
}

}  // namespace
}  // namespace korvane2::inspect

// --- The program's winding rings ----------------------------------------------------

namespace korvane2::testing {
namespace {

// One circular ring (Ecc 0) that the iteration from okf0 0.95 with Ctilt 0.3 closes
// winding twice: with an even body count body b + N3/2 is the mirror image of body b,
// and the mirror pairs meet head-on one after the other, 1/N3 of a period apart. For 40
// bodies, integrating the Kepler orbits of the file (fourth-order Runge-Kutta, 4000
// steps per half period) puts the first meeting at 0.0119 of the period, bodies 12 and
// 32, and the second at 0.0369, bodies 11 and 31: two pairs within 1/20 of the period.
ProgramResult inspect_winding_ring(TempDir& dir, int N3) {
  dir.write("Korvane2.dat", ParameterFile().set("N30", std::to_string(N3)).set("Ecc", "0.0").set("okf0", "0.95").set("Ctilt", "0.3").text());
  const ProgramResult run = run_korvane2(dir);
  EXPECT_EQ(run.status, 0) << run.err;
  return run_inspect(dir, RunOptions{.args = {"--rings", "rngtbout.dat", "ring.ini"}});
}

TEST(InspectWindingRing, EvenBodyCountFailsNamingTheFirstMirrorPairOnCollisionCourse) {
  TempDir dir;
  const ProgramResult r = inspect_winding_ring(dir, 40);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("\n  FAILED collision-course: bodies 12 and 32: 2 pairs of bodies come closer than the "
                       "sum of their radii within "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(" time units (0.0119"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  1 of 16 checks failed: collision-course\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  pairs on collision course 2 "), std::string::npos) << r.out;
}

TEST(InspectWindingRing, OddBodyCountPasses) {
  TempDir dir;
  const ProgramResult r = inspect_winding_ring(dir, 41);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("  all 16 checks hold\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  pairs on collision course 0 "), std::string::npos) << r.out;
}

}  // namespace
}  // namespace korvane2::testing
