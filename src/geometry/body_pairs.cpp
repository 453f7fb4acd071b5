// The searches run with the floating-point traps held: they judge the bodies and must
// not be stopped by them.
#include "geometry/body_pairs.hpp"

#include <cfenv>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "geometry/axis_sweep.hpp"
#include "runtime/warning.hpp"

namespace korvane2 {

namespace {

// Holds the floating-point traps of the run for the life of the object.
class TrapHold {
 public:
  TrapHold() { std::feholdexcept(&saved_); }
  ~TrapHold() { std::fesetenv(&saved_); }
  TrapHold(const TrapHold&) = delete;
  TrapHold& operator=(const TrapHold&) = delete;

 private:
  std::fenv_t saved_;
};

// The body numbers (1..) of the bodies of positive mass, sorted along the axis of widest
// spread by key(k), with that axis.
struct SweepOrder {
  int axis;
  std::vector<int> order;
};

template <class Key>
SweepOrder sweep_order(const BodyPlaces& b, Key key) {
  std::vector<int> bodies;
  for (std::size_t k = 0; k < b.mass.size(); ++k)
    if (b.mass[k] > 0.0) bodies.push_back(static_cast<int>(k) + 1);
  const auto at = [&](int body) -> const Vec3& { return b.position[static_cast<std::size_t>(body - 1)]; };
  const int axis = widest_axis(bodies, [&](int body, int k) { return at(body)[static_cast<std::size_t>(k)]; });
  return {axis, sorted_along(std::move(bodies), [&](int body) { return key(body, axis); })};
}

const Vec3& place(const BodyPlaces& b, int body) { return b.position[static_cast<std::size_t>(body - 1)]; }
double radius(const BodyPlaces& b, int body) { return b.radius[static_cast<std::size_t>(body - 1)]; }
double along(const BodyPlaces& b, int body, int axis) { return place(b, body)[static_cast<std::size_t>(axis)]; }

// Counts a pair and shows it when its rank is below that of the pair shown, or equal to
// it and the pair comes first in body order.
void note_pair(BodyPairs& found, double& shownRank, int a, int c, double d, double rank) {
  const int i = std::min(a, c), j = std::max(a, c);
  const bool shown =
      found.count == 0 || rank < shownRank || (rank == shownRank && std::tie(i, j) < std::tie(found.i, found.j));
  ++found.count;
  if (shown) found.i = i, found.j = j, found.distance = d, shownRank = rank;
}

}  // namespace

double body_distance(const Vec3& a, const Vec3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

BodyPairs find_same_place_pairs(const BodyPlaces& b) {
  TrapHold hold;
  const auto from_barycentre = [&](int body) {
    const Vec3& x = place(b, body);
    return std::hypot(x[0], x[1], x[2]);
  };
  const SweepOrder s = sweep_order(b, [&](int body, int axis) { return along(b, body, axis); });

  BodyPairs found;
  double shownRank = 0.0;
  for (std::size_t p = 0; p < s.order.size(); ++p) {
    const int a = s.order[p];
    const double ra = from_barycentre(a), xa = along(b, a, s.axis);
    // For a pair at the same place, |r_a - r_c| <= d <= kSamePlace max(r_a, r_c), so the
    // gap along the axis is below kSamePlace r_a (1 + 1.1e-9): twice that bounds the sweep.
    const double reach = 2.0 * kSamePlace * ra;
    sweep_from(
        s.order, p, [&](int c) { return along(b, c, s.axis) - xa <= reach; },
        [&](int c) {
          const double d = body_distance(place(b, a), place(b, c));
          if (at_same_place(d, ra, from_barycentre(c)))
            note_pair(found, shownRank, a, c, d, 0.0);
        });
  }
  return found;
}

std::string same_place_text(const BodyPairs& p) {
  return std::to_string(p.count) + (p.count == 1 ? " pair" : " pairs") +
         " of bodies at the same place (apart by at most " + runtime::warning_number(kSamePlace) +
         " of their distance from the barycentre), for instance bodies " + std::to_string(p.i) + " and " +
         std::to_string(p.j) + " of the initial-data file at distance " + runtime::warning_number(p.distance);
}

BodyPairs find_overlapping_pairs(const BodyPlaces& b, std::int64_t countLimit, ShownOverlap shown) {
  TrapHold hold;
  // Each body spans [x - Rad, x + Rad] on the axis; two bodies can overlap only when their
  // spans do, and rounding is monotonic, so comparing the rounded ends misses none.
  const SweepOrder s = sweep_order(b, [&](int body, int axis) { return along(b, body, axis) - radius(b, body); });
  BodyPairs found;
  double shownRank = 0.0;
  for (std::size_t p = 0; p < s.order.size(); ++p) {
    const int a = s.order[p];
    const double end = along(b, a, s.axis) + radius(b, a);
    bool full = false;
    sweep_from(
        s.order, p, [&](int c) { return !full && along(b, c, s.axis) - radius(b, c) <= end; },
        [&](int c) {
          const double d = body_distance(place(b, a), place(b, c));
          if (!overlap(d, radius(b, a), radius(b, c))) return;
          const double sum = radius(b, a) + radius(b, c);
          note_pair(found, shownRank, a, c, d, shown == ShownOverlap::kClosest ? d : d / sum);
          full = found.count > countLimit;
        });
    if (full) break;
  }
  return found;
}

BodyPairs find_closest_pair(const BodyPlaces& b) {
  TrapHold hold;
  const SweepOrder s = sweep_order(b, [&](int body, int axis) { return along(b, body, axis); });
  BodyPairs found;
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t p = 0; p < s.order.size(); ++p) {
    const int a = s.order[p];
    const double xa = along(b, a, s.axis);
    // The distance is never below the gap along the axis.
    sweep_from(
        s.order, p, [&](int c) { return along(b, c, s.axis) - xa <= best; },
        [&](int c) {
          const double d = body_distance(place(b, a), place(b, c));
          const int i = std::min(a, c), j = std::max(a, c);
          if (found.count == 0 || d < best || (d == best && std::tie(i, j) < std::tie(found.i, found.j))) {
            found = BodyPairs{1, i, j, d};
            best = d;
          }
        });
  }
  return found;
}

}  // namespace korvane2
