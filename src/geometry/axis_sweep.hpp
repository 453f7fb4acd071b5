// The sweep along an axis that every pair search shares: the points sorted by their
// place on one axis (equal places in index order), and from each point the later points
// of that order visited only while the search's reach along the axis still takes them
// in. A pair out of reach on the axis is never measured, and each pair at most once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace korvane2 {

// `indices` in increasing order of key(i), equal keys in increasing index.
template <class Key>
std::vector<int> sorted_along(std::vector<int> indices, Key key) {
  std::sort(indices.begin(), indices.end(), [&](int a, int b) {
    const double ka = key(a), kb = key(b);
    return ka < kb || (ka == kb && a < b);
  });
  return indices;
}

// Visits order[q] for q = p + 1, p + 2, ... as long as in_reach(order[q]) holds. The
// search may narrow its reach from within `visit`.
template <class InReach, class Visit>
void sweep_from(const std::vector<int>& order, std::size_t p, InReach in_reach, Visit visit) {
  for (std::size_t q = p + 1; q < order.size() && in_reach(order[q]); ++q) visit(order[q]);
}

// The component (0..2) along which the points `indices` spread most, coordinate(i, k)
// giving component k of point i; 0 when there are none.
template <class Coordinate>
int widest_axis(const std::vector<int>& indices, Coordinate coordinate) {
  if (indices.empty()) return 0;
  double lo[3], hi[3];
  for (int k = 0; k < 3; ++k) lo[k] = hi[k] = coordinate(indices.front(), k);
  for (int i : indices)
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], coordinate(i, k));
      hi[k] = std::max(hi[k], coordinate(i, k));
    }
  int axis = 0;
  for (int k = 1; k < 3; ++k)
    if (hi[k] - lo[k] > hi[axis] - lo[axis]) axis = k;
  return axis;
}

}  // namespace korvane2
