// Bodies at the same place make the integration's forces infinite; overlapping bodies
// collide at its first step. Either is worth telling before days are spent on it, with
// the cause that the rings' outlines show and advice that can mend it.
#include "structure/structure_warnings.hpp"

#include <span>
#include <string>

#include "geometry/body_pairs.hpp"

#include "runtime/arithmetic_faults.hpp"
#include "runtime/warning.hpp"

namespace korvane2 {

namespace {

// Names the pair by its body numbers i and j, which count the bodies in the initial-data file's
// order.
std::string bodies_text(const BodyPairs& p) {
  return "bodies " + std::to_string(p.i) + " and " + std::to_string(p.j) + " of the initial-data file";
}

// The ring (1..) that holds body j of the structure, 0 for the central body.
int ring_of(const Structure& str, int j) {
  // Scans the placed rings in order; a ring with firstBody 2 and N3 6 holds bodies 2..7, so body 7
  // gives that ring and body 8 does not.
  for (std::size_t r = 0; r < str.rings.size(); ++r) {
    const PlacedRing& p = str.rings[r];
    if (j >= p.firstBody && j < p.firstBody + p.N3) return static_cast<int>(r) + 1;
  }
  // No placed ring holds body j, which is how the central body is recognised.
  return 0;
}

std::string real(double v) { return runtime::warning_number(v, 6); }

}  // namespace

// Picks one cause from the rings holding bodies i and j, testing in turn: the central body
// involved, a flat ring meeting itself, any ring meeting itself, two rings built alike, two rings
// sharing a semi-major axis, then any other pair of rings.
std::string same_place_cause(const Parameters& par, const Structure& str, int i, int j) {
  const int a = ring_of(str, i), b = ring_of(str, j);
  if (a == 0 || b == 0) return "change the rings so that no ring body sits on the central body";
  const PlacedRing& A = str.rings[static_cast<std::size_t>(a - 1)];
  const PlacedRing& B = str.rings[static_cast<std::size_t>(b - 1)];
  const std::string ringA = "ring " + std::to_string(a), ringB = "ring " + std::to_string(b);
  // The flat-ring case must come before the general same-ring case below, which would also match
  // it.
  if (a == b && A.Ctilt == 0.0)
    return ringA + " has Ctilt 0, so its " + std::to_string(A.N3) + " bodies lie in one plane and, closed at okf = " +
           real(A.okf) + " (Ecc " + real(par.Ecc) + "), it winds over its own places again: give " + ringA +
           " a Ctilt other than 0 (line 10, or the ring table)";
  if (a == b)
    return ringA + " (" + std::to_string(A.N3) + " bodies, Ctilt " + real(A.Ctilt) + ", Ecc " + real(par.Ecc) +
           ") brings two of its bodies together at okf = " + real(A.okf) +
           ": start okf0 (line 9, or the ring table) near another root";
  // All four built values are compared exactly before the semi-major axis alone, so identical
  // rings get the repeat advice rather than the shared-pericentre advice.
  if (A.Rring == B.Rring && A.N3 == B.N3 && A.Ctilt == B.Ctilt && A.okf == B.okf)
    return ringB + " repeats " + ringA + ": the same body count, okf, Ctilt and semi-major axis (dRr 0 gives every "
           "ring the semi-major axis of ring 1, and a ring table shorter than NRing repeats its last record): change "
           "dRr (line 7) or give every ring its own record";
  if (A.Rring == B.Rring)
    return "rings " + std::to_string(a) + " and " + std::to_string(b) + " have the same semi-major axis " + real(A.Rring) +
           " m (dRr 0, or the ring table), so their first bodies share the pericentre on the x axis, which Irot does "
           "not move: change dRr (line 7) or the ring table";
  return "bodies of " + ringA + " and " + ringB + " meet: change the semi-major axis, okf0 or Ctilt of one of them";
}

void warn_about_structure(runtime::Warnings& warnings, const Parameters& par, const RingLoop& loop, Structure& str) {
  using runtime::warning_number;
  // The spans drop slot 0 of each 1-based array, so the searches see bodies 1..NB only.
  const std::size_t NB = static_cast<std::size_t>(loop.NB);
  const BodyPlaces bodies{std::span(str.Xs.v).subspan(1, NB), std::span(str.Mb).subspan(1, NB),
                          std::span(str.Rad).subspan(1, NB)};

  const BodyPairs same = find_same_place_pairs(bodies);
  const BodyPairs overlaps = find_overlapping_pairs(bodies, kOverlapCountLimit, ShownOverlap::kClosest);
  // Distances that met an arithmetic fault are not told about.
  runtime::check_arithmetic("the search for bodies at the same place or overlapping", 0);
  // The same-place count is stored in the structure even when it is zero.
  str.samePlacePairs = same.count;
  if (same.count > 0)
    warnings.warn(same_place_text(same) + ": " + same_place_cause(par, str, same.i, same.j));

  if (overlaps.count > 0) {
    // A count above the limit means the search stopped counting, so only a lower bound ("more
    // than") is told.
    const std::string count = overlaps.count > kOverlapCountLimit
                                  ? "more than " + std::to_string(kOverlapCountLimit) + " pairs"
                                  : std::to_string(overlaps.count) + (overlaps.count == 1 ? " pair" : " pairs");
    std::string advice;
    // The advice weighs coincidences against overlaps: with at least as many coinciding pairs as
    // overlapping ones, only the coincidence is worth mending; with fewer, a denser Rho may part
    // the remaining pairs.
    if (same.count >= overlaps.count)
      advice = overlaps.count == 1 ? "the pair coincides (the warning above), and no density separates it: mend that"
                                   : "the pairs coincide (the warning above), and no density separates them: mend that";
    else if (same.count > 0)
      advice = std::to_string(same.count) + " of them coincide (the warning above), which no density separates; for "
               "the others raise the density Rho (line 15) or spread the bodies further apart";
    else
      advice = "raise the density Rho (line 15) or spread the bodies further apart";
    // The radii sum shown is the threshold that the closest pair's distance fell under, both in
    // the file's length units.
    warnings.warn(count + " of bodies closer than the sum of their radii, the closest found " + bodies_text(overlaps) +
                 " at distance " + warning_number(overlaps.distance) + " with radii adding up to " +
                 warning_number(str.Rad[overlaps.i] + str.Rad[overlaps.j]) + " (length units of the file); " + advice);
  }
}

}  // namespace korvane2
