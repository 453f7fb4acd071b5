// A row's lanes are one vector of eight doubles (AVX-512), two of four (AVX2) or eight
// single doubles (generic); every lane performs exactly the scalar operations of the
// definition, and the last terms of a row, fewer than a lane group, are added one by one
// the same way. 1/r comes from Newton's iteration, multiplications and fused
// multiply-adds only, which the vector units do faster than a square root and a division; unless no
// square can leave Newton's range, a row that meets one outside it is done again term by
// term.
#include "inspect/judge/potential_energy.hpp"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "inspect/judge/compensated_sum.hpp"

namespace korvane2::inspect {

namespace {

typedef double v4d __attribute__((vector_size(32)));
typedef double v8d __attribute__((vector_size(64)));
typedef std::uint64_t v4u __attribute__((vector_size(32)));
typedef std::uint64_t v8u __attribute__((vector_size(64)));

// The bits of the starting value of 1/sqrt(q), kRootSeed - (bits of q) / 2, within 3.5 %
// of it for every normal q; four Newton steps make it good to rounding.
constexpr std::uint64_t kRootSeed = 0x5FE6EB50C7B537A9;
constexpr int kNewtonSteps = kPotentialNewtonSteps;

constexpr std::size_t kLanes = kPotentialLanes;
// Rows handed to a thread at a time; fewer bodies than kParallelBodies stay on one thread.
constexpr int kRowsPerChunk = 16;
constexpr int kParallelBodies = 512;

// The bodies of positive mass, one array per component.
struct Columns {
  std::vector<double> x, y, z, m;
};

// The state of a row's lanes: the partial sum of the terms since the last chunk and
// their count, the running sum of the chunks and its carried errors.
struct RowLanes {
  double part[kLanes] = {};
  int count[kLanes] = {};
  double sum[kLanes] = {};
  double carry[kLanes] = {};
};

template <class T>
inline __attribute__((always_inline)) void two_sum_add(T& sum, T& carry, const T& term) {
  const T s = sum + term;
  const T bp = s - sum;
  carry += (sum - (s - bp)) + (term - bp);
  sum = s;
}

// Whether Newton's iteration takes the square q: q / 2 a normal number, q finite.
inline __attribute__((always_inline)) bool newton_square(double q) { return q >= 2.0 * DBL_MIN && q <= DBL_MAX; }

// a b + c rounded once, for a double or, lane by lane, a vector of them (one instruction
// where the processor has it).
inline __attribute__((always_inline)) void fused(double& r, double a, double b, double c) { r = std::fma(a, b, c); }
template <class V>
inline __attribute__((always_inline)) void fused(V& r, const V& a, const V& b, const V& c) {
  for (std::size_t k = 0; k < sizeof(V) / sizeof(double); ++k) r[k] = std::fma(a[k], b[k], c[k]);
}

// The square of the distance of a pair, from its components.
template <class T>
inline __attribute__((always_inline)) void square_of(const T& dx, const T& dy, const T& dz, T& q) {
  fused(q, dy, dy, dx * dx);
  fused(q, dz, dz, q);
}

// y = 1/sqrt(q) by Newton's iteration, for a double or a vector of them (Bits: the
// unsigned integers of the same size).
template <class T, class Bits>
inline __attribute__((always_inline)) void newton_inverse_root(const T& q, T& y) {
  Bits bits;
  std::memcpy(&bits, &q, sizeof bits);
  bits = kRootSeed - (bits >> 1);
  std::memcpy(&y, &bits, sizeof y);
  const T h = 0.5 * q;
  const T threeHalves = T{} + 1.5;
  for (int step = 0; step < kNewtonSteps; ++step) {
    T e;
    fused(e, -(h * y), y, threeHalves);
    y = y * e;
  }
}

// Adds m / sqrt(q) to `part`: m y by Newton's iteration for y = 1/sqrt(q) when it takes
// q, rounded once with the addition, else the quotient exactly.
inline __attribute__((always_inline)) void add_term_of_square(double& part, double m, double q) {
  if (!newton_square(q)) {
    part += m / std::sqrt(q);
    return;
  }
  double y;
  newton_inverse_root<double, std::uint64_t>(q, y);
  fused(part, m, y, part);
}

// Terms b0, b0 + 1, ... < n one by one, the first into lane 0.
inline __attribute__((always_inline)) void add_terms(const Columns& c, std::size_t a, std::size_t b0, RowLanes& l) {
  const std::size_t n = c.m.size();
  const double xa = c.x[a], ya = c.y[a], za = c.z[a];
  for (std::size_t b = b0, k = 0; b < n; ++b, k = (k + 1) % kLanes) {
    double q;
    square_of(xa - c.x[b], ya - c.y[b], za - c.z[b], q);
    add_term_of_square(l.part[k], c.m[b], q);
    if (++l.count[k] == kPotentialChunk) {
      two_sum_add(l.sum[k], l.carry[k], l.part[k]);
      l.part[k] = 0.0;
      l.count[k] = 0;
    }
  }
}

void row_generic(const Columns& c, std::size_t a, RowLanes& l) { add_terms(c, a, a + 1, l); }

template <class V>
inline __attribute__((always_inline)) void load(V& v, const double* p) {
  std::memcpy(&v, p, sizeof v);
}

// Whole groups of kLanes terms in vectors of V, the rest one by one. Unless the squares
// are known to be in Newton's range (kInRange), a row that meets one outside it is done
// again term by term, as the definition has it.
template <class V, class U, bool kInRange>
inline __attribute__((always_inline)) void row_vectors(const Columns& c, std::size_t a, RowLanes& l) {
  constexpr std::size_t W = sizeof(V) / sizeof(double), G = kLanes / W;
  const std::size_t n = c.m.size();
  const double *x = c.x.data(), *y = c.y.data(), *z = c.z.data(), *m = c.m.data();
  const V xa = V{} + x[a], ya = V{} + y[a], za = V{} + z[a];
  V part[G] = {}, sum[G] = {}, carry[G] = {};
  // The smallest and the largest square met (a square that is not a number the largest).
  V smallest = V{} + 1.0, largest = V{} + 1.0;
  int count = 0;
  std::size_t b = a + 1;
  for (; b + kLanes <= n; b += kLanes) {
    for (std::size_t g = 0; g < G; ++g) {
      const std::size_t at = b + g * W;
      V xb, yb, zb, mb, q, t;
      load(xb, x + at);
      load(yb, y + at);
      load(zb, z + at);
      load(mb, m + at);
      square_of<V>(xa - xb, ya - yb, za - zb, q);
      if constexpr (!kInRange) {
        smallest = q < smallest ? q : smallest;
        largest = q <= largest ? largest : q;
      }
      newton_inverse_root<V, U>(q, t);
      V sum_with_term;
      fused(sum_with_term, mb, t, part[g]);
      part[g] = sum_with_term;
    }
    if (++count == kPotentialChunk) {
      for (std::size_t g = 0; g < G; ++g) {
        two_sum_add(sum[g], carry[g], part[g]);
        part[g] = V{};
      }
      count = 0;
    }
  }
  bool inRange = true;
  for (std::size_t k = 0; k < W; ++k) inRange = inRange && newton_square(smallest[k]) && newton_square(largest[k]);
  if (!inRange) {
    l = RowLanes{};
    add_terms(c, a, a + 1, l);
    return;
  }
  std::memcpy(l.part, part, sizeof part);
  std::memcpy(l.sum, sum, sizeof sum);
  std::memcpy(l.carry, carry, sizeof carry);
  for (int& lane : l.count) lane = count;
  add_terms(c, a, b, l);
}

template <bool kInRange>
__attribute__((target("avx2,fma"))) void row_avx2(const Columns& c, std::size_t a, RowLanes& l) {
  row_vectors<v4d, v4u, kInRange>(c, a, l);
}
template <bool kInRange>
__attribute__((target("avx512f"))) void row_avx512(const Columns& c, std::size_t a, RowLanes& l) {
  row_vectors<v8d, v8u, kInRange>(c, a, l);
}

using Row = void (*)(const Columns&, std::size_t, RowLanes&);

Row row_kernel(KernelPath path, bool inRange) {
  switch (resolved_kernel_path(path)) {
    case KernelPath::kAvx512: return inRange ? row_avx512<true> : row_avx512<false>;
    case KernelPath::kAvx2: return inRange ? row_avx2<true> : row_avx2<false>;
    default: return row_generic;
  }
}

// Whether every square of a distance is in Newton's range: no coordinate beyond 1e150
// (a square at most 3 (2e150)^2), and no pair closer than 1e-150 (the largest component
// of the distance at least 1e-150 / sqrt 3, its square far above 2 DBL_MIN).
bool squares_in_newton_range(const BodyPlaces& bodies) {
  for (std::size_t k = 0; k < bodies.mass.size(); ++k)
    for (double v : bodies.position[k])
      if (bodies.mass[k] > 0.0 && !(std::fabs(v) <= 1e150)) return false;
  const BodyPairs closest = find_closest_pair(bodies);
  return closest.count == 0 || closest.distance >= 1e-150;
}

}  // namespace

double potential_energy(const BodyPlaces& bodies, KernelPath path) {
  Columns c;
  for (std::size_t k = 0; k < bodies.mass.size(); ++k) {
    if (!(bodies.mass[k] > 0.0)) continue;
    c.x.push_back(bodies.position[k][0]);
    c.y.push_back(bodies.position[k][1]);
    c.z.push_back(bodies.position[k][2]);
    c.m.push_back(bodies.mass[k]);
  }
  const int n = static_cast<int>(c.m.size());
  const Row row = row_kernel(path, squares_in_newton_range(bodies));
  std::vector<double> rowValue(static_cast<std::size_t>(n), 0.0);

#pragma omp parallel for schedule(dynamic, kRowsPerChunk) if (n >= kParallelBodies)
  for (int a = 0; a < n; ++a) {
    RowLanes l;
    row(c, static_cast<std::size_t>(a), l);
    CompensatedSum s;
    for (std::size_t k = 0; k < kLanes; ++k) {
      two_sum_add(l.sum[k], l.carry[k], l.part[k]);
      s.add(l.sum[k]);
      s.add(l.carry[k]);
    }
    rowValue[static_cast<std::size_t>(a)] = -c.m[static_cast<std::size_t>(a)] * s.value();
  }

  CompensatedSum W;
  for (double v : rowValue) W.add(v);
  return W.value();
}

}  // namespace korvane2::inspect
