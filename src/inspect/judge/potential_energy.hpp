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

// W = -sum over the pairs a < b of bodies of positive mass of m_a m_b / r_ab (G = 1), the
// bodies of positive mass taken in body order, computed in plain IEEE double operations
// (none fused) in the order written here. The terms of row a are those of the bodies b >
// a, with the square of their distance q = (dx dx + dy dy) + dz dz, d = x_a - x_b by
// component. For q from FLT_MIN to FLT_MAX, 1/sqrt(q) starts from the float s = 1.0f /
// sqrt(float(q)) (float(q) the float nearest q; the square root and the quotient
// correctly rounded floats), and with t = q (s s) (s s exact) it is y = s (1.875 + t
// (0.375 t - 1.25)), the series of 1/sqrt(t) at t = 1 to its square term (within 2.8
// units in the last place of 1/sqrt(q) in 1e8 random squares, m_b y within 3.6 of m_b /
// sqrt(q)), and the term goes into its lane's partial sum p as p + m_b y; for any other q
// (0, tiny, huge, infinite) as p + m_b / sqrt(q), and bodies at the same place (q = 0)
// leave W not finite. Term b goes to lane (b - a - 1) mod kPotentialLanes; each time a
// lane's partial sum holds kPotentialChunk terms, and at the row's end, it is added to
// the lane's running sum by Knuth's two-sum, which keeps the sum of the rounding errors
// beside it, and starts again from 0. The row is the compensated (Neumaier) sum of lane
// 0's sum, lane 0's errors, lane 1's sum, ... in that order, and W the compensated sum of
// -m_a times the row over the rows in order. The rows are shared out among the threads;
// each row's value does not depend on which thread computes it. Every KernelPath gives
// the same bits; kGeneric adds the terms one by one.
double potential_energy(const BodyPlaces& bodies, KernelPath path = KernelPath::kAuto);

}  // namespace korvane2::inspect
