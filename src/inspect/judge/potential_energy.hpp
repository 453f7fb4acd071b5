// The potential energy of the bodies, exactly: every pair, on the cores and the vector
// units, in one fixed order of operations, so that neither the number of threads nor
// the vector width changes a bit of it.
#pragma once

#include "geometry/body_pairs.hpp"
#include "runtime/kernel_path.hpp"

namespace korvane2::inspect {

// Running sums of a row of the potential energy, each term going to lane
// (b - a - 1) mod kPotentialLanes.
inline constexpr int kPotentialLanes = 8;

// W = -sum over the pairs a < b of bodies of positive mass of m_a m_b / r_ab (G = 1), the
// bodies of positive mass taken in body order, computed as follows. The terms of row a
// are t_b = m_b / sqrt((dx dx + dy dy) + dz dz), d = x_a - x_b by component, for b > a;
// lane k of the row adds each of its terms by Knuth's two-sum, keeping the sum of the
// rounding errors beside its running sum. The row is the compensated (Neumaier) sum of
// lane 0's sum, lane 0's errors, lane 1's sum, ... in that order, and W the compensated
// sum of -m_a times the row over the rows in order. The rows are shared out among the
// threads; each row's value does not depend on which thread computes it.
// Every KernelPath gives the same bits; kGeneric adds the terms one by one.
double potential_energy(const BodyPlaces& bodies, KernelPath path = KernelPath::kAuto);

}  // namespace korvane2::inspect
