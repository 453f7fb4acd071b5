// The sweeps for bodies at the same place, for overlapping bodies and for the closest
// pair find exactly the pairs that a plain loop over all pairs finds, and show the same
// pair, on constructed and random structures; tracers never count; the overlap count
// stops past its limit; "same place" holds up to 1e-9 of the distance from the
// barycentre and not beyond.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "geometry/body_pairs.hpp"

namespace korvane2 {
namespace {

struct Bodies {
  std::vector<Vec3> position;
  std::vector<double> mass, radius;

  void add(double x, double y, double z, double m = 1.0, double r = 0.0) {
    position.push_back({x, y, z});
    mass.push_back(m);
    radius.push_back(r);
  }
  int NB() const { return static_cast<int>(mass.size()); }
  // Component k (1..3) of body j (1..).
  double X(int j, int k) const { return position[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(k - 1)]; }
  double m(int j) const { return mass[static_cast<std::size_t>(j - 1)]; }
  double r(int j) const { return radius[static_cast<std::size_t>(j - 1)]; }
  BodyPlaces places() const { return {position, mass, radius}; }
};

double dist(const Bodies& b, int i, int j) {
  return std::hypot(b.X(i, 1) - b.X(j, 1), b.X(i, 2) - b.X(j, 2), b.X(i, 3) - b.X(j, 3));
}
double from_centre(const Bodies& b, int i) { return std::hypot(b.X(i, 1), b.X(i, 2), b.X(i, 3)); }

// The judges: every pair i < j of bodies of positive mass, in body order; `accept` says
// whether a pair counts, and the pair shown is the first that counts of smallest
// rank(i, j, d) (a constant rank: the first in body order).
template <class Accept, class Rank>
BodyPairs all_pairs(const Bodies& b, Accept accept, Rank rank) {
  BodyPairs p;
  double shownRank = 0.0;
  for (int i = 1; i <= b.NB(); ++i)
    for (int j = i + 1; j <= b.NB(); ++j) {
      if (!(b.m(i) > 0.0 && b.m(j) > 0.0)) continue;
      const double d = dist(b, i, j);
      if (!accept(i, j, d)) continue;
      if (p.count++ == 0 || rank(i, j, d) < shownRank) p.i = i, p.j = j, p.distance = d, shownRank = rank(i, j, d);
    }
  return p;
}
BodyPairs all_pairs_same_place(const Bodies& b) {
  return all_pairs(
      b, [&](int i, int j, double d) { return d <= 1e-9 * std::max(from_centre(b, i), from_centre(b, j)); },
      [](int, int, double) { return 0.0; });
}
BodyPairs all_pairs_overlapping(const Bodies& b, ShownOverlap shown) {
  return all_pairs(
      b, [&](int i, int j, double d) { return d < b.r(i) + b.r(j); },
      [&](int i, int j, double d) { return shown == ShownOverlap::kClosest ? d : d / (b.r(i) + b.r(j)); });
}
BodyPairs all_pairs_closest(const Bodies& b) {
  BodyPairs p = all_pairs(b, [](int, int, double) { return true; }, [](int, int, double d) { return d; });
  p.count = std::min<std::int64_t>(p.count, 1);
  return p;
}

void expect_same(const BodyPairs& got, const BodyPairs& want, const std::string& what) {
  EXPECT_EQ(got.count, want.count) << what;
  EXPECT_EQ(got.i, want.i) << what;
  EXPECT_EQ(got.j, want.j) << what;
  EXPECT_EQ(got.distance, want.distance) << what;
}

void expect_judged(const Bodies& b) {
  expect_same(find_same_place_pairs(b.places()), all_pairs_same_place(b), "same place");
  for (ShownOverlap shown : {ShownOverlap::kClosest, ShownOverlap::kDeepest})
    expect_same(find_overlapping_pairs(b.places(), 1 << 30, shown), all_pairs_overlapping(b, shown), "overlaps");
  expect_same(find_closest_pair(b.places()), all_pairs_closest(b), "closest");
}

TEST(BodyPairs, NoBodiesAndOneBodyHaveNoPair) {
  Bodies b;
  expect_same(find_same_place_pairs(b.places()), {}, "none");
  b.add(0.0, 0.0, 0.0, 1.0, 5.0);
  expect_same(find_same_place_pairs(b.places()), {}, "one");
  expect_same(find_overlapping_pairs(b.places(), 10, ShownOverlap::kClosest), {}, "one");
  expect_same(find_closest_pair(b.places()), {}, "one");
}

// A ring of bodies, three of them copied: once exactly, once a rounding error away
// (1e-15 of the distance from the centre), once 3e-9 of it away (apart, but within the
// sweep's reach along the axis); two bodies at the barycentre itself; two tracers on
// one spot.
TEST(BodyPairs, ConstructedCopiesAreFoundAsTheLoopFindsThem) {
  Bodies b;
  const int n = 40;
  for (int k = 0; k < n; ++k) {
    const double a = 2.0 * M_PI * k / n;
    b.add(std::cos(a), std::sin(a), 0.01 * k, 1e-3, 1e-3);
  }
  b.add(b.X(5, 1), b.X(5, 2), b.X(5, 3), 1e-3, 1e-3);
  b.add(b.X(9, 1) * (1 + 1e-15), b.X(9, 2), b.X(9, 3), 1e-3, 1e-3);
  b.add(b.X(17, 1) + 3e-9 * from_centre(b, 17), b.X(17, 2), b.X(17, 3), 1e-3, 1e-3);
  b.add(0.0, 0.0, 0.0, 1.0, 0.0);
  b.add(0.0, 0.0, 0.0, 1.0, 0.0);
  b.add(0.3, 0.3, 0.3, 0.0, 1.0);
  b.add(0.3, 0.3, 0.3, 0.0, 1.0);
  const BodyPairs same = find_same_place_pairs(b.places());
  EXPECT_EQ(same.count, 3);  // 5 and its copy, 9 and its near copy, the two at the centre
  EXPECT_EQ(same.i, 5);
  EXPECT_EQ(same.j, n + 1);
  expect_judged(b);
}

// Bodies at the same place stay at the same place, and overlapping ones overlapping,
// when the whole structure is scaled by 1e-150 or 1e150: no square underflows or
// overflows on the way.
TEST(BodyPairs, ScalingTheStructureChangesNoPair) {
  for (double scale : {1e-150, 1.0, 1e150}) {
    Bodies b;
    b.add(1.0 * scale, 2.0 * scale, 0.0, 1.0, 0.5 * scale);
    b.add(1.0 * scale, 2.0 * scale, 1e-12 * scale, 1.0, 0.5 * scale);
    b.add(1.8 * scale, 2.0 * scale, 0.0, 1.0, 0.5 * scale);
    b.add(5.0 * scale, 2.0 * scale, 0.0, 1.0, 0.5 * scale);
    const BodyPairs same = find_same_place_pairs(b.places());
    EXPECT_EQ(same.count, 1) << scale;
    EXPECT_EQ(same.i, 1);
    EXPECT_EQ(same.j, 2);
    const BodyPairs over = find_overlapping_pairs(b.places(), 100, ShownOverlap::kClosest);
    EXPECT_EQ(over.count, 3) << scale;  // 1-2, 1-3 and 2-3; body 4 is 3.2 away
    EXPECT_EQ(over.i, 1);
    EXPECT_EQ(over.j, 2);
  }
}

// Body 2 beside body 1 at distance 1 from the barycentre, apart across the line to the
// barycentre by a shade less or more than 1e-9 (their distances from it differ by 5e-19,
// below rounding): at the same place, or not.
struct SamePlaceEdge {
  double apart;
  std::int64_t pairs;
};
class SamePlaceBound : public ::testing::TestWithParam<SamePlaceEdge> {};

TEST_P(SamePlaceBound, HoldsUpToOneBillionthOfTheDistanceFromTheBarycentre) {
  Bodies b;
  b.add(1.0, 0.0, 0.0);
  b.add(1.0, GetParam().apart, 0.0);
  b.add(-1.0, 0.0, 0.0);
  const BodyPairs same = find_same_place_pairs(b.places());
  EXPECT_EQ(same.count, GetParam().pairs);
  if (same.count > 0) {
    EXPECT_EQ(same.distance, GetParam().apart);
  }
}

INSTANTIATE_TEST_SUITE_P(JustInsideAndOutside, SamePlaceBound,
                         ::testing::Values(SamePlaceEdge{0.0, 1}, SamePlaceEdge{0.999999e-9, 1},
                                           SamePlaceEdge{1.000001e-9, 0}, SamePlaceEdge{1e-6, 0}));

// Of three overlapping pairs the closest is not the deepest: bodies 1 and 2 (distance 1,
// radii 1 and 1) are closer than 3 and 4 (distance 2, radii 10 and 10), which go deeper.
TEST(BodyPairs, TheClosestAndTheDeepestOverlapAreShownAsAsked) {
  Bodies b;
  b.add(0.0, 0.0, 0.0, 1.0, 1.0);
  b.add(1.0, 0.0, 0.0, 1.0, 1.0);
  b.add(100.0, 0.0, 0.0, 1.0, 10.0);
  b.add(102.0, 0.0, 0.0, 1.0, 10.0);
  const BodyPairs closest = find_overlapping_pairs(b.places(), 10, ShownOverlap::kClosest);
  const BodyPairs deepest = find_overlapping_pairs(b.places(), 10, ShownOverlap::kDeepest);
  EXPECT_EQ(closest.count, 2);
  EXPECT_EQ(closest.i, 1);
  EXPECT_EQ(closest.j, 2);
  EXPECT_EQ(closest.distance, 1.0);
  EXPECT_EQ(deepest.count, 2);
  EXPECT_EQ(deepest.i, 3);  // 2 / 20 against 1 / 2
  EXPECT_EQ(deepest.j, 4);
  EXPECT_EQ(deepest.distance, 2.0);
}

// A row of bodies one apart along y (the widest axis), listed out of order; body 4 has
// no mass and sits on body 1. Pairs (1, 3), (2, 3) and (2, 5) are one apart.
TEST(BodyPairs, ClosestPairOfEqualDistancesIsTheFirstInBodyOrder) {
  Bodies b;
  b.add(0, 3, 0);
  b.add(0, 1, 0);
  b.add(0, 2, 0);
  b.add(0, 3, 0, 0.0);
  b.add(0, 0, 0);
  const BodyPairs c = find_closest_pair(b.places());
  EXPECT_EQ(c.count, 1);
  EXPECT_EQ(c.i, 1);
  EXPECT_EQ(c.j, 3);
  EXPECT_EQ(c.distance, 1.0);
}

TEST(BodyPairs, OverlapCountStopsPastItsLimit) {
  Bodies b;
  for (int k = 0; k < 200; ++k) b.add(k * 1e-3, 0.0, 0.0, 1.0, 10.0);  // every pair overlaps
  const BodyPairs over = find_overlapping_pairs(b.places(), 1000, ShownOverlap::kClosest);
  EXPECT_EQ(over.count, 1001);
  EXPECT_LT(over.distance, 1e-3 * 1.5);  // a closest pair found is one step apart
}

// Random clouds with planted copies and random radii, some bodies massless, on lines,
// planes and in space, against the judges.
TEST(BodyPairs, RandomStructuresAgreeWithTheLoopOverAllPairs) {
  std::mt19937_64 rng(20261211);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int trial = 0; trial < 60; ++trial) {
    Bodies b;
    const int n = 50 + trial * 7;
    const int flat = trial % 3;  // 0: space, 1: a plane, 2: a line
    for (int k = 0; k < n; ++k) {
      const double x = u(rng), y = flat == 2 ? 0.0 : u(rng), z = flat >= 1 ? 0.0 : u(rng);
      b.add(x, y, z, k % 7 == 0 ? 0.0 : 1.0, 0.02 * (1.0 + u(rng)));
    }
    for (int c = 0; c < trial % 5; ++c) {
      const int k = 1 + static_cast<int>((u(rng) + 1.0) * 0.5 * (n - 1));
      b.add(b.X(k, 1), b.X(k, 2) * (1 + 1e-13), b.X(k, 3), 1.0, 0.01);
    }
    SCOPED_TRACE("trial " + std::to_string(trial));
    expect_judged(b);
  }
}

}  // namespace
}  // namespace korvane2
