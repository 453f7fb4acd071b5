// The quantities over pairs of bodies of positive mass: the closest pair, the pairs at
// the same place and the overlapping pairs by the program's own pair searches and
// meanings of "same place" and "overlap" (geometry/body_pairs.hpp), and the potential
// energy over every pair, which bodies at the same place leave without a finite value.
#pragma once

#include <optional>

#include "geometry/body_pairs.hpp"

namespace korvane2::inspect {

struct PairMeasures {
  BodyPairs closest;              // count 1 when there are two bodies of positive mass
  double closestRadiusSum = 0.0;  // the sum of the closest pair's radii
  bool closestOverlap = false;    // whether the closest pair overlaps
  BodyPairs samePlace;            // the first pair in body order shown
  BodyPairs overlaps;             // the deepest shown; counted up to kOverlapCountLimit
  double overlapRadiusSum = 0.0;  // the sum of the radii of the overlapping pair shown
  std::optional<double> potential;  // W, G = 1; none when bodies are at the same place
};

PairMeasures measure_pairs(const BodyPlaces& bodies);

}  // namespace korvane2::inspect
