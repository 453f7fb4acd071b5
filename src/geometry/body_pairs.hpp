// Pairs of bodies of positive mass (a body of mass 0 is a tracer: it takes part in no
// pair): bodies at the same place, bodies closer than the sum of their radii, and the
// closest pair. Each search sorts the bodies along the axis on which they spread most
// and sweeps them (geometry/axis_sweep.hpp), so that only pairs near each other on that
// axis are measured.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "geometry/vec3.hpp"

namespace korvane2 {

// Bodies in the frame of their barycentre; body k (1..) is element k - 1 of each span.
struct BodyPlaces {
  std::span<const Vec3> position;
  std::span<const double> mass;
  std::span<const double> radius;
};

struct BodyPairs {
  std::int64_t count = 0;  // pairs found; a search that stops counting gives its limit + 1
  int i = 0, j = 0;        // the pair shown, body numbers i < j; 0 when none was found
  double distance = 0.0;   // their distance
};

// The distance of two bodies, by hypot, so that neither tiny nor huge coordinates
// underflow or overflow in a square.
double body_distance(const Vec3& a, const Vec3& b);

// Two bodies are at the same place when their distance is at most kSamePlace times the
// larger of their distances from the barycentre: rounding apart, not apart in fact.
inline constexpr double kSamePlace = 1e-9;
inline bool at_same_place(double distance, double fromBarycentreA, double fromBarycentreB) {
  return distance <= kSamePlace * std::max(fromBarycentreA, fromBarycentreB);
}

// Two bodies overlap when they are closer than the sum of their radii.
inline bool overlap(double distance, double radiusA, double radiusB) { return distance < radiusA + radiusB; }

// Every pair at the same place; the pair shown is the first in body order. The distance
// from the barycentre is the distance from the origin of the frame.
BodyPairs find_same_place_pairs(const BodyPlaces& b);

// The pairs at the same place as the program's warning and the inspector's finding name
// them: "3 pairs of bodies at the same place (apart by at most 1e-09 of their distance
// from the barycentre), for instance bodies 2 and 5 of the initial-data file at distance
// 0"; `p` has a pair.
std::string same_place_text(const BodyPairs& p);

// Which overlapping pair is shown: the closest, or the deepest (the smallest distance
// over the sum of radii); of equal ones the first in body order.
enum class ShownOverlap { kClosest, kDeepest };

// Overlapping pairs are counted up to this many; a count past it is told as "more than".
inline constexpr std::int64_t kOverlapCountLimit = 1000000;

// Pairs that overlap, counted up to `countLimit` (the search stops at the next one).
BodyPairs find_overlapping_pairs(const BodyPlaces& b, std::int64_t countLimit, ShownOverlap shown);

// The pair of smallest distance (of equal distances the first in body order), with
// count 1; count 0 when there are fewer than two bodies of positive mass.
BodyPairs find_closest_pair(const BodyPlaces& b);

}  // namespace korvane2
