// What the body records say about the structure as a whole: total mass, barycentre,
// momentum, angular momentum, energies, radii, the closest pair, overlapping bodies and
// pairs on collision course.
#pragma once

#include <cstdint>
#include <optional>

#include "inspect/judge/collision_courses.hpp"
#include "inspect/judge/initial_data_reader.hpp"
#include "geometry/vec3.hpp"
#include "inspect/judge/pair_measures.hpp"

namespace korvane2::inspect {

struct StructureMeasures {
  int bodies = 0;
  int massless = 0;  // bodies of mass 0, left out of the pair quantities

  double totalMass = 0.0;
  Vec3 massMoment{};        // sum of m x
  Vec3 barycentre{};        // massMoment / totalMass
  Vec3 momentum{};          // sum of m v
  Vec3 angularMomentum{};   // sum of m (x cross v)
  double largestMassMoment = 0.0;      // largest |m x_k| of any body and component
  double largestMomentum = 0.0;        // largest |m v_k|
  double angularMomentumScale = 0.0;   // sum of |m (x cross v)|

  double kinetic = 0.0;    // T = 1/2 sum of m v^2
  std::optional<double> potential;  // W, G = 1; none when bodies are at the same place
  std::optional<double> virial;     // 2T / |W|; none without W, 0 when W is 0

  int smallestRadiusBody = -1, largestRadiusBody = -1;  // 0-based
  double smallestRadius = 0.0, largestRadius = 0.0;

  PairMeasures pairs;  // the closest pair, pairs at the same place, overlaps, W
  CollisionCourses collisions;
};

StructureMeasures measure_structure(const InitialData& data);

}  // namespace korvane2::inspect
