// Pairs of bodies on collision course: every body followed on its Kepler orbit about the
// central body over a short horizon, and the pairs apart at the start whose closest
// approach within it falls below their reach (the sum of their radii).
#pragma once

#include <cstdint>

#include "inspect/judge/chord_approaches.hpp"
#include "inspect/judge/initial_data_reader.hpp"

namespace korvane2::inspect {

// The horizon is this fraction of the shortest period: a regular ring of N3 bodies brings
// each pair of bodies to the place of the next pair within 1/N3 of its period, so any
// meeting its pattern holds shows within the horizon for N3 >= 20.
constexpr int kHorizonPerPeriod = 20;
// The orbits are followed as chords between their exact points, each chord this fraction
// of the shortest period long.
constexpr int kChordsPerPeriod = 100;
constexpr int kChordsPerHorizon = kChordsPerPeriod / kHorizonPerPeriod;
// Ring 1's period in time units: the time unit of the file is 100 periods of ring 1.
constexpr double kRingOnePeriod = 0.01;

struct CollisionCourses {
  double period = 0.0;    // the shortest period, time units
  int periodBody = -1;    // 0-based body of that period; -1: no body is bound, ring 1's period
  double horizon = 0.0;   // period / kHorizonPerPeriod
  int bodies = 0;         // bodies followed: those of positive mass
  std::int64_t pairs = 0; // pairs apart at the start whose closest approach falls below their reach
  // Of those, the pair whose closest approach comes first (then by bodies): when, in time
  // units, how close and its reach. first.i is -1 when there is none.
  ChordApproach first;
  double firstTime = 0.0;
};

// Body 1 moves on a straight line; every other body of positive mass on its two-body
// Kepler orbit about body 1 (G = 1), followed as chords between exact points of the
// orbit. Bodies of mass 0 have no computed state and are left out.
CollisionCourses find_collision_courses(const InitialData& data);

}  // namespace korvane2::inspect
