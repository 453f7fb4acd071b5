// The potential energy of the bodies over every pair, on the cores and the vector units,
// in one fixed order of operations, so that neither the number of threads nor the
// vector width changes a bit of it.
#pragma once

#include "geometry/body_pairs.hpp"
#include "runtime/kernel_path.hpp"

namespace korvane2::inspect {

// The lanes of a row of the potential energy.
inline constexpr int kPotentialLanes = 8;

// Terms added plainly in a lane before its partial sum goes into the compensated sum.
inline constexpr int kPotentialChunk = 32;

// Newton steps of 1/sqrt(q) from its starting value.
inline constexpr int kPotentialNewtonSteps = 4;

// W = -sum over the pairs a < b of bodies of positive mass of m_a m_b / r_ab (G = 1), the
// bodies of positive mass taken in body order, computed as follows, fma(a, b, c) being
// a b + c rounded once. The terms of row a are those of the bodies b > a, with the
// square of their distance q = fma(dz, dz, fma(dy, dy, dx dx)), d = x_a - x_b by
// component. For q from 2 DBL_MIN (so that h = 0.5 q is a normal number) to DBL_MAX,
// y = 1/sqrt(q) starts from the double whose bits are 0x5FE6EB50C7B537A9 - (bits of q) / 2
// and takes four Newton steps y = y fma(-(h y), y, 1.5) (within 2 units in the last place
// of 1/sqrt(q) in 2e7 random cases), and the term m_b y is added to its lane's partial sum
// p as fma(m_b, y, p); for any other q (0, tiny, infinite) p + m_b / sqrt(q), and bodies
// at the same place (q = 0) leave W not finite. Term b goes to lane
// (b - a - 1) mod kPotentialLanes; each time a lane's partial sum holds kPotentialChunk
// terms, and at the row's end, it is added to the lane's running sum by Knuth's two-sum,
// which keeps the sum of the rounding errors beside it, and starts again from 0. The row
// is the compensated (Neumaier) sum of lane 0's sum, lane 0's errors, lane 1's sum, ...
// in that order, and W the compensated sum of -m_a times the row over the rows in order.
// The rows are shared out among the threads; each row's value does not depend on which
// thread computes it. Every KernelPath gives the same bits; kGeneric adds the terms one
// by one.
double potential_energy(const BodyPlaces& bodies, KernelPath path = KernelPath::kAuto);

}  // namespace korvane2::inspect
