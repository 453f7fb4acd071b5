// The pair test in closed form (the closest point of a linear relative motion), and a
// pairwise walk over a tree of the chords (built over their order along a Z-order curve):
// each node bounds its chords' start and end points, and two nodes whose relative motion
// cannot come within reach are pruned.
#include "inspect/judge/chord_approaches.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>

namespace korvane2::inspect {

namespace {

constexpr int kLeafChords = 8;
constexpr int kCurveBits = 10;

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A chord as the tree holds it: its six coordinates (start x, y, z, end x, y, z) side
// by side, its radius and its index in the piece.
struct Item {
  std::array<double, 6> p{};
  double radius = 0.0;
  std::uint64_t code = 0;  // place on the curve of sort_along_a_curve
  int chord = 0;
};

// A group of chords, items[begin, end), with the bounds of their coordinates and radii.
struct Node {
  int begin = 0, end = 0;
  int left = -1, right = -1;  // children, -1 in a leaf
  std::array<double, 6> lo{}, hi{};
  double largestRadius = 0.0;
  bool radiusZero = false;  // holds a chord of radius 0
  int size() const { return end - begin; }
  bool leaf() const { return left < 0; }
};

class ChordTree {
 public:
  explicit ChordTree(const ChordPiece& piece) : piece_(piece) {
    const std::size_t n = piece.from.size();
    items_.resize(n);
    double scale = 0.0, farthest = 0.0;
    for (std::size_t c = 0; c < n; ++c) {
      const Vec3& f = piece.from[c];
      const Vec3& t = piece.to[c];
      items_[c] = Item{{f[0], f[1], f[2], t[0], t[1], t[2]}, piece.radius[c], 0, static_cast<int>(c)};
      for (double x : items_[c].p) scale = std::max(scale, std::fabs(x));
      const Vec3 df{f[0] - piece.centreFrom[0], f[1] - piece.centreFrom[1], f[2] - piece.centreFrom[2]};
      const Vec3 dt{t[0] - piece.centreTo[0], t[1] - piece.centreTo[1], t[2] - piece.centreTo[2]};
      farthest = std::max({farthest, std::sqrt(dot(df, df)), std::sqrt(dot(dt, dt))});
    }
    // The midpoint of two chords is never farther from the central body than the farther
    // of the two, and a chord's distance from it is largest at an end.
    zeroRadiusReach_ = kZeroRadiusReach * farthest;
    // Room for the rounding of the bounds against the pair test's own rounding.
    slack_ = 64.0 * DBL_EPSILON * scale;
    sort_along_a_curve();
    nodes_.reserve(2 * n / kLeafChords + 2);
    if (n > 0) build(0, static_cast<int>(n));
  }

  void search(std::vector<ChordApproach>& found) {
    if (!nodes_.empty()) visit(0, found);
  }

 private:
  // Orders the chords along a Z-order curve of their six coordinates (kCurveBits bits
  // each, on one scale for all six): chords near in all six end up near in the order, so
  // that runs of the order make compact groups.
  void sort_along_a_curve() {
    std::array<double, 6> lo, hi;
    lo.fill(INFINITY);
    hi.fill(-INFINITY);
    for (const Item& item : items_)
      for (std::size_t k = 0; k < 6; ++k) {
        lo[k] = std::min(lo[k], item.p[k]);
        hi[k] = std::max(hi[k], item.p[k]);
      }
    double extent = 0.0;
    for (std::size_t k = 0; k < 6; ++k) extent = std::max(extent, hi[k] - lo[k]);
    const double cells = extent > 0.0 ? ((1 << kCurveBits) - 1) / extent : 0.0;
    // The bits of a coordinate spread six apart, so that the six interleave.
    static const std::array<std::uint64_t, 1 << kCurveBits> spread = [] {
      std::array<std::uint64_t, 1 << kCurveBits> table{};
      for (std::size_t q = 0; q < table.size(); ++q)
        for (int bit = 0; bit < kCurveBits; ++bit) table[q] |= static_cast<std::uint64_t>((q >> bit) & 1u) << (6 * bit);
      return table;
    }();
    std::vector<std::pair<std::uint64_t, int>> codes(items_.size());
    for (std::size_t a = 0; a < items_.size(); ++a) {
      std::uint64_t code = 0;
      for (std::size_t k = 0; k < 6; ++k)
        code |= spread[cell((items_[a].p[k] - lo[k]) * cells)] << (5 - k);
      codes[a] = {code, static_cast<int>(a)};
    }
    std::sort(codes.begin(), codes.end());
    std::vector<Item> sorted(items_.size());
    for (std::size_t a = 0; a < codes.size(); ++a) {
      sorted[a] = items_[static_cast<std::size_t>(codes[a].second)];
      sorted[a].code = codes[a].first;
    }
    items_ = std::move(sorted);
  }

  // A cell of the curve's grid; a coordinate that is not finite goes to cell 0.
  static std::size_t cell(double q) {
    return q >= 0.0 ? static_cast<std::size_t>(std::min(q, static_cast<double>((1 << kCurveBits) - 1))) : 0;
  }

  // Splits items[begin, end) where the highest bit in which its first and last codes
  // differ turns from 0 to 1 (in the middle when they are equal), and bounds each node by
  // its children.
  int split_point(int begin, int end) const {
    const std::uint64_t first = items_[static_cast<std::size_t>(begin)].code;
    const std::uint64_t last = items_[static_cast<std::size_t>(end - 1)].code;
    if (first == last) return begin + (end - begin) / 2;
    const int common = std::countl_zero(first ^ last);
    int lo = begin, hi = end - 1;  // the code at lo shares more than `common` bits, at hi not
    while (hi - lo > 1) {
      const int mid = lo + (hi - lo) / 2;
      if (std::countl_zero(first ^ items_[static_cast<std::size_t>(mid)].code) > common) lo = mid;
      else hi = mid;
    }
    return hi;
  }

  int build(int begin, int end) {
    const int id = static_cast<int>(nodes_.size());
    nodes_.push_back(Node{});
    Node node;
    node.begin = begin;
    node.end = end;
    if (end - begin > kLeafChords) {
      const int mid = split_point(begin, end);
      node.left = build(begin, mid);
      node.right = build(mid, end);
      const Node& l = nodes_[static_cast<std::size_t>(node.left)];
      const Node& r = nodes_[static_cast<std::size_t>(node.right)];
      for (std::size_t k = 0; k < 6; ++k) {
        node.lo[k] = std::min(l.lo[k], r.lo[k]);
        node.hi[k] = std::max(l.hi[k], r.hi[k]);
      }
      node.largestRadius = std::max(l.largestRadius, r.largestRadius);
      node.radiusZero = l.radiusZero || r.radiusZero;
    } else {
      node.lo.fill(INFINITY);
      node.hi.fill(-INFINITY);
      for (int a = begin; a < end; ++a) {
        const Item& item = items_[static_cast<std::size_t>(a)];
        for (std::size_t k = 0; k < 6; ++k) {
          node.lo[k] = std::min(node.lo[k], item.p[k]);
          node.hi[k] = std::max(node.hi[k], item.p[k]);
        }
        node.largestRadius = std::max(node.largestRadius, item.radius);
        node.radiusZero = node.radiusZero || item.radius == 0.0;
      }
    }
    nodes_[static_cast<std::size_t>(id)] = node;
    return id;
  }

  // Whether no chord of a can come within reach of a chord of b. The relative position
  // of two chords moves from their start difference to their end difference, each inside
  // the difference of the nodes' bounds: it is ruled out on one axis, or by its distance
  // from a line through the middles of those bounds.
  bool apart(const Node& a, const Node& b) const {
    double reach = a.largestRadius + b.largestRadius;
    if (a.radiusZero && b.radiusZero) reach = std::max(reach, zeroRadiusReach_);
    reach += slack_;
    Vec3 start{}, end{}, spread{};
    for (std::size_t k = 0; k < 3; ++k) {
      const double loStart = a.lo[k] - b.hi[k], hiStart = a.hi[k] - b.lo[k];
      const double loEnd = a.lo[k + 3] - b.hi[k + 3], hiEnd = a.hi[k + 3] - b.lo[k + 3];
      if ((loStart > reach && loEnd > reach) || (hiStart < -reach && hiEnd < -reach)) return true;
      start[k] = 0.5 * (loStart + hiStart);
      end[k] = 0.5 * (loEnd + hiEnd);
      spread[k] = std::max(0.5 * (hiStart - loStart), 0.5 * (hiEnd - loEnd));
    }
    const Vec3 along{end[0] - start[0], end[1] - start[1], end[2] - start[2]};
    const double length2 = dot(along, along);
    const double s = length2 > 0.0 ? std::clamp(-dot(start, along) / length2, 0.0, 1.0) : 0.0;
    const Vec3 nearest{start[0] + s * along[0], start[1] + s * along[1], start[2] + s * along[2]};
    return std::sqrt(dot(nearest, nearest)) > std::sqrt(dot(spread, spread)) + reach;
  }

  void test(int a, int b, std::vector<ChordApproach>& found) const {
    ChordApproach approach;
    if (chord_approach(piece_, items_[static_cast<std::size_t>(a)].chord, items_[static_cast<std::size_t>(b)].chord,
                       approach))
      found.push_back(approach);
  }

  void visit(int id, std::vector<ChordApproach>& found) {
    const Node& n = nodes_[static_cast<std::size_t>(id)];
    if (n.leaf()) {
      for (int a = n.begin; a < n.end; ++a)
        for (int b = a + 1; b < n.end; ++b) test(a, b, found);
      return;
    }
    visit(n.left, found);
    visit(n.right, found);
    visit(n.left, n.right, found);
  }

  void visit(int ia, int ib, std::vector<ChordApproach>& found) {
    const Node& a = nodes_[static_cast<std::size_t>(ia)];
    const Node& b = nodes_[static_cast<std::size_t>(ib)];
    if (apart(a, b)) return;
    if (a.leaf() && b.leaf()) {
      for (int i = a.begin; i < a.end; ++i)
        for (int j = b.begin; j < b.end; ++j) test(i, j, found);
    } else if (a.leaf() || (!b.leaf() && b.size() > a.size())) {
      visit(ia, b.left, found);
      visit(ia, b.right, found);
    } else {
      visit(a.left, ib, found);
      visit(a.right, ib, found);
    }
  }

  const ChordPiece& piece_;
  std::vector<Item> items_;
  std::vector<Node> nodes_;
  double zeroRadiusReach_ = 0.0;
  double slack_ = 0.0;
};

}  // namespace

bool chord_approach(const ChordPiece& piece, int a, int b, ChordApproach& found) {
  if (piece.body[static_cast<std::size_t>(a)] > piece.body[static_cast<std::size_t>(b)]) std::swap(a, b);
  const std::size_t i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b);
  const Vec3 &fa = piece.from[i], &ta = piece.to[i], &fb = piece.from[j], &tb = piece.to[j];
  // The relative position moves linearly from d0 (s = 0) to d0 + dd (s = 1); its closest
  // point to 0 is at s = -d0.dd / dd.dd, kept within the piece.
  const Vec3 d0{fb[0] - fa[0], fb[1] - fa[1], fb[2] - fa[2]};
  const Vec3 dd{(tb[0] - ta[0]) - d0[0], (tb[1] - ta[1]) - d0[1], (tb[2] - ta[2]) - d0[2]};
  const double dd2 = dot(dd, dd);
  const double s = dd2 > 0.0 ? std::clamp(-dot(d0, dd) / dd2, 0.0, 1.0) : 0.0;
  const Vec3 rel{d0[0] + s * dd[0], d0[1] + s * dd[1], d0[2] + s * dd[2]};
  const double distance = std::sqrt(dot(rel, rel));
  double reach = piece.radius[i] + piece.radius[j];
  if (reach == 0.0) {
    Vec3 offset{};
    for (std::size_t k = 0; k < 3; ++k) {
      const double centre = piece.centreFrom[k] + s * (piece.centreTo[k] - piece.centreFrom[k]);
      const double middle = 0.5 * ((fa[k] + s * (ta[k] - fa[k])) + (fb[k] + s * (tb[k] - fb[k])));
      offset[k] = middle - centre;
    }
    reach = kZeroRadiusReach * std::sqrt(dot(offset, offset));
  }
  if (!(distance < reach)) return false;
  found = ChordApproach{piece.body[i], piece.body[j], s, distance, reach, piece.radius[i] + piece.radius[j] > 0.0};
  return true;
}

std::vector<ChordApproach> chord_approaches(const ChordPiece& piece) {
  std::vector<ChordApproach> found;
  ChordTree(piece).search(found);
  std::sort(found.begin(), found.end(),
            [](const ChordApproach& x, const ChordApproach& y) { return std::tie(x.i, x.j) < std::tie(y.i, y.j); });
  return found;
}

}  // namespace korvane2::inspect
