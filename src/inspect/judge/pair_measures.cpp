// The potential energy is summed only when no bodies are at the same place: their terms
// would be infinite or meaningless.
#include "inspect/judge/pair_measures.hpp"

#include "inspect/judge/potential_energy.hpp"

namespace korvane2::inspect {

namespace {

double radius_sum(const BodyPlaces& bodies, const BodyPairs& p) {
  if (p.count == 0) return 0.0;
  return bodies.radius[static_cast<std::size_t>(p.i - 1)] + bodies.radius[static_cast<std::size_t>(p.j - 1)];
}

}  // namespace

PairMeasures measure_pairs(const BodyPlaces& bodies) {
  PairMeasures p;
  p.closest = find_closest_pair(bodies);
  p.closestRadiusSum = radius_sum(bodies, p.closest);
  p.closestOverlap = p.closest.count > 0 && overlap(p.closest.distance, bodies.radius[static_cast<std::size_t>(p.closest.i - 1)],
                                                    bodies.radius[static_cast<std::size_t>(p.closest.j - 1)]);
  p.samePlace = find_same_place_pairs(bodies);
  p.overlaps = find_overlapping_pairs(bodies, kOverlapCountLimit, ShownOverlap::kDeepest);
  p.overlapRadiusSum = radius_sum(bodies, p.overlaps);
  if (p.samePlace.count == 0) p.potential = potential_energy(bodies);
  return p;
}

}  // namespace korvane2::inspect
