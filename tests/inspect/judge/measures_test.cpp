// What the inspector measures on a structure, against hand calculation: energies,
// virial ratio and angular momentum of a circular two-body orbit, the potential energy
// of a square, the deepest of overlapping bodies, and bodies at the same place, which
// leave the potential energy without a value.
#include <gtest/gtest.h>

#include <cmath>

#include "inspect/judge/structure_measures.hpp"
#include "support/body_record.hpp"

namespace korvane2::inspect {
namespace {

constexpr auto body = testing::body_record;

TEST(InspectMeasures, CircularTwoBodyOrbitHasVirialRatioOne) {
  // Masses 1/2 at x = +-1/2: each feels G m / d^2 = 1/2 and moves on a circle of
  // radius 1/2, so v^2 / r = 1/2 gives v = 1/2.
  InitialData d;
  d.bodies = {body(0.5, {0.5, 0, 0}, {0, 0.5, 0}, 0.1), body(0.5, {-0.5, 0, 0}, {0, -0.5, 0}, 0.2)};
  const StructureMeasures m = measure_structure(d);
  EXPECT_DOUBLE_EQ(m.totalMass, 1.0);
  EXPECT_DOUBLE_EQ(m.kinetic, 0.125);    // 2 * 1/2 * 1/2 * 1/4
  EXPECT_DOUBLE_EQ(m.potential.value(), -0.25);  // -(1/2)(1/2)/1
  EXPECT_DOUBLE_EQ(m.virial.value(), 1.0);
  EXPECT_DOUBLE_EQ(m.angularMomentum[2], 0.25);  // 2 * 1/2 * (1/2)(1/2)
  EXPECT_EQ(m.angularMomentum[0], 0.0);
  EXPECT_EQ(m.momentum[1], 0.0);
  EXPECT_EQ(m.pairs.closest.i, 1);
  EXPECT_EQ(m.pairs.closest.j, 2);
  EXPECT_DOUBLE_EQ(m.pairs.closest.distance, 1.0);
  EXPECT_DOUBLE_EQ(m.pairs.closestRadiusSum, 0.3);
  EXPECT_FALSE(m.pairs.closestOverlap);
  EXPECT_EQ(m.smallestRadiusBody, 0);
  EXPECT_EQ(m.largestRadiusBody, 1);
  EXPECT_EQ(m.pairs.overlaps.count, 0);
  EXPECT_EQ(m.pairs.samePlace.count, 0);
}

TEST(InspectMeasures, PotentialOfASquareOfEqualMasses) {
  // Four masses 1/4 on the unit circle: four sides of length sqrt 2, two diagonals of 2.
  InitialData d;
  for (Vec3 x : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{-1, 0, 0}, Vec3{0, -1, 0}}) d.bodies.push_back(body(0.25, x, {}, 0));
  const StructureMeasures m = measure_structure(d);
  EXPECT_NEAR(m.potential.value(), -(0.25 * 0.25) * (4.0 / std::sqrt(2.0) + 2.0 / 2.0), 1e-15);
  EXPECT_EQ(m.kinetic, 0.0);
  EXPECT_NEAR(m.pairs.closest.distance, std::sqrt(2.0), 1e-15);
  EXPECT_EQ(m.pairs.closest.i, 1);  // of the four sides, the pair (1, 2) comes first
  EXPECT_EQ(m.pairs.closest.j, 2);
}

TEST(InspectMeasures, OverlapsAreCountedWithTheDeepestPair) {
  InitialData d;
  d.bodies = {body(0.25, {0, 0, 0}, {}, 0.3), body(0.25, {0.5, 0, 0}, {}, 0.3), body(0.25, {5, 0, 0}, {}, 0.5),
              body(0.25, {5.9, 0, 0}, {}, 0.5)};  // pairs (1,2): 0.5 < 0.6; (3,4): 0.9 < 1.0
  const PairMeasures p = measure_structure(d).pairs;
  EXPECT_EQ(p.overlaps.count, 2);
  EXPECT_EQ(p.overlaps.i, 1);  // 0.5 / 0.6 is deeper than 0.9 / 1.0
  EXPECT_EQ(p.overlaps.j, 2);
  EXPECT_DOUBLE_EQ(p.overlaps.distance, 0.5);
  EXPECT_DOUBLE_EQ(p.overlapRadiusSum, 0.6);
  EXPECT_TRUE(p.closestOverlap);
}

// Three bodies, the third a copy of the first: no finite potential energy, and the pair
// named as the program's warning names it; a massless body on the same spot is no pair.
TEST(InspectMeasures, BodiesAtTheSamePlaceLeaveThePotentialWithoutValue) {
  InitialData d;
  d.bodies = {body(0.25, {1, 1, 1}, {}, 0), body(0.5, {-1, -1, -1}, {}, 0), body(0.25, {1, 1, 1}, {}, 0),
              body(0.0, {1, 1, 1}, {}, 0)};
  const StructureMeasures m = measure_structure(d);
  EXPECT_EQ(m.pairs.samePlace.count, 1);
  EXPECT_EQ(m.pairs.samePlace.i, 1);
  EXPECT_EQ(m.pairs.samePlace.j, 3);
  EXPECT_EQ(m.pairs.samePlace.distance, 0.0);
  EXPECT_FALSE(m.potential.has_value());
  EXPECT_FALSE(m.virial.has_value());
}

}  // namespace
}  // namespace korvane2::inspect
