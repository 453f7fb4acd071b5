// The pairs of bodies that come closer than their reach while each moves along a straight
// chord from one point to another in the same time: the pair test, and the search over
// all pairs by a tree of the bodies' chords that never tests most pairs.
#pragma once

#include <vector>

#include "geometry/vec3.hpp"

namespace korvane2::inspect {

// Factor of the distance from the central body that is the reach of two bodies of radius 0.
constexpr double kZeroRadiusReach = 1e-6;

// One piece of time: every body moves along its chord from `from` to `to` at constant
// speed, s = 0 .. 1; the central body along its own chord.
struct ChordPiece {
  std::vector<int> body;  // the body (0-based in the file) of each chord
  std::vector<Vec3> from, to;
  std::vector<double> radius;
  Vec3 centreFrom{}, centreTo{};
};

// The closest approach of two chords of a piece, found closer than their reach.
struct ChordApproach {
  int i = -1, j = -1;     // bodies, 0-based, i < j
  double s = 0.0;         // when, as a fraction of the piece
  double distance = 0.0;  // how close
  double reach = 0.0;     // the sum of their radii, or with radii 0, kZeroRadiusReach times
                          // the distance of their midpoint from the central body then
  bool radii = true;      // whether the reach is the sum of their radii
};

// The closest approach of chords a and b (indices into the piece) when it falls below
// their reach. The pair is taken in body order, so that the result does not depend on
// the order in which a search meets the two.
bool chord_approach(const ChordPiece& piece, int a, int b, ChordApproach& found);

// Every pair whose chords come closer than their reach, sorted by bodies. A tree of the
// chords (groups near in their start and end points) is walked pairwise,
// and two groups are left alone when no chord of one can come within reach of a chord
// of the other: chords that run side by side, however long, are never compared.
std::vector<ChordApproach> chord_approaches(const ChordPiece& piece);

}  // namespace korvane2::inspect
