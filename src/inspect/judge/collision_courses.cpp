// The orbits relative to body 1, their points at the ends of the chords (in parallel, one
// body per iteration), the chord approaches of every piece of the horizon and their
// union: one closest approach per pair, pairs that overlap at the start left to the
// overlap check, the earliest pair first.
#include "inspect/judge/collision_courses.hpp"

#include <algorithm>
#include <tuple>
#include <vector>

#include "inspect/judge/kepler_orbit.hpp"

namespace korvane2::inspect {

namespace {

// Fewer bodies than this are followed on one thread.
constexpr int kParallelBodies = 2048;

struct TimedApproach {
  ChordApproach approach;
  double time = 0.0;
};

}  // namespace

CollisionCourses find_collision_courses(const InitialData& data) {
  CollisionCourses result;
  std::vector<int> followed;
  for (std::size_t j = 0; j < data.bodies.size(); ++j)
    if (data.bodies[j].mass() > 0.0) followed.push_back(static_cast<int>(j));
  result.bodies = static_cast<int>(followed.size());

  // Body 1: position, velocity and mass; a file without bodies has none.
  Vec3 x1{}, v1{};
  double m1 = 0.0;
  if (!data.bodies.empty()) {
    const BodyRecord& c = data.bodies.front();
    x1 = {c.x(0), c.x(1), c.x(2)};
    v1 = {c.v(0), c.v(1), c.v(2)};
    m1 = c.mass();
  }
  std::vector<KeplerOrbit> orbits(followed.size());
  result.period = kRingOnePeriod;
  for (std::size_t a = 0; a < followed.size(); ++a) {
    const BodyRecord& b = data.bodies[static_cast<std::size_t>(followed[a])];
    if (followed[a] == 0) continue;  // body 1 itself: no force, its own straight line
    orbits[a] = KeplerOrbit{{b.x(0) - x1[0], b.x(1) - x1[1], b.x(2) - x1[2]},
                            {b.v(0) - v1[0], b.v(1) - v1[1], b.v(2) - v1[2]},
                            m1 + b.mass()};
    if (!orbits[a].bound()) continue;
    const double period = orbits[a].period();
    if (result.periodBody < 0 || period < result.period) {
      result.period = period;
      result.periodBody = followed[a];
    }
  }
  result.horizon = result.period / kHorizonPerPeriod;
  if (followed.size() < 2) return result;

  // The points of every body at the ends of the chords, t = k horizon / kChordsPerHorizon.
  const int n = static_cast<int>(followed.size());
  std::vector<std::vector<Vec3>> points(kChordsPerHorizon + 1, std::vector<Vec3>(followed.size()));
  std::vector<Vec3> centre(kChordsPerHorizon + 1);
  auto time_of = [&](int k) { return result.horizon * k / kChordsPerHorizon; };
  for (int k = 0; k <= kChordsPerHorizon; ++k)
    for (int c = 0; c < 3; ++c) centre[k][c] = x1[c] + v1[c] * time_of(k);
#pragma omp parallel for schedule(static) if (n >= kParallelBodies)
  for (int a = 0; a < n; ++a) {
    const std::size_t i = static_cast<std::size_t>(a);
    for (int k = 0; k <= kChordsPerHorizon; ++k) {
      const Vec3 r = orbits[i].position_after(time_of(k));
      for (int c = 0; c < 3; ++c) points[k][i][c] = centre[k][c] + r[c];
    }
  }

  std::vector<std::vector<TimedApproach>> perPiece(kChordsPerHorizon);
#pragma omp parallel for schedule(dynamic, 1) if (n >= kParallelBodies)
  for (int k = 0; k < kChordsPerHorizon; ++k) {
    ChordPiece piece;
    piece.body = followed;
    piece.from = points[k];
    piece.to = points[k + 1];
    piece.radius.reserve(followed.size());
    for (int j : followed) piece.radius.push_back(data.bodies[static_cast<std::size_t>(j)].radius());
    piece.centreFrom = centre[k];
    piece.centreTo = centre[k + 1];
    for (const ChordApproach& found : chord_approaches(piece))
      perPiece[k].push_back(TimedApproach{found, time_of(k) + found.s * (time_of(k + 1) - time_of(k))});
  }

  // A pair within reach already at the start is an overlap, which the overlap check
  // reports: the same test on chords that stand still at the start.
  std::vector<int> slot(data.bodies.size(), -1);
  for (std::size_t a = 0; a < followed.size(); ++a) slot[static_cast<std::size_t>(followed[a])] = static_cast<int>(a);
  auto overlap_at_start = [&](const ChordApproach& found) {
    ChordPiece start;
    for (int j : {found.i, found.j}) {
      const std::size_t a = static_cast<std::size_t>(slot[static_cast<std::size_t>(j)]);
      start.body.push_back(j);
      start.from.push_back(points[0][a]);
      start.radius.push_back(data.bodies[static_cast<std::size_t>(j)].radius());
    }
    start.to = start.from;
    start.centreFrom = start.centreTo = centre[0];
    ChordApproach still;
    return chord_approach(start, 0, 1, still);
  };

  // One closest approach per pair: the nearest of its pieces, the earlier on a tie.
  std::vector<TimedApproach> all;
  for (const auto& piece : perPiece) all.insert(all.end(), piece.begin(), piece.end());
  std::stable_sort(all.begin(), all.end(), [](const TimedApproach& x, const TimedApproach& y) {
    return std::tie(x.approach.i, x.approach.j, x.approach.distance) <
           std::tie(y.approach.i, y.approach.j, y.approach.distance);
  });
  const TimedApproach* first = nullptr;
  for (std::size_t p = 0; p < all.size(); ++p) {
    if (p > 0 && all[p].approach.i == all[p - 1].approach.i && all[p].approach.j == all[p - 1].approach.j) continue;
    if (overlap_at_start(all[p].approach)) continue;
    ++result.pairs;
    const TimedApproach& t = all[p];
    if (first == nullptr || t.time < first->time) first = &t;
  }
  if (first != nullptr) {
    result.first = first->approach;
    result.firstTime = first->time;
  }
  return result;
}

}  // namespace korvane2::inspect
