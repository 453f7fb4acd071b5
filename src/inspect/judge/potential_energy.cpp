// A row's lanes are one vector of eight doubles (AVX-512), two of four (AVX2) or eight
// single doubles (generic); every lane performs exactly the scalar operations of the
// definition, and the last terms of a row, fewer than a lane group, are added one by one
// the same way. 1/r starts from the float 1/sqrt(q), whose square root and division the
// vector units do on eight floats (AVX-512) or four (AVX2) at once, far cheaper than on
// doubles, and one step of the series in plain multiplications and additions (none
// fused) makes it good to rounding; unless no square can leave float's range, a row that
// meets one outside it is done again term by term.
#include "inspect/judge/potential_energy.hpp"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include <immintrin.h>

#include "inspect/judge/compensated_sum.hpp"

namespace korvane2::inspect {

namespace {

typedef double v4d __attribute__((vector_size(32)));
typedef double v8d __attribute__((vector_size(64)));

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

// Whether the float seed takes the square q: q a normal float, so that its float square
// root and the quotient are normal floats too.
inline __attribute__((always_inline)) bool seeded_square(double q) { return q >= FLT_MIN && q <= FLT_MAX; }

// The float 1/sqrt(q) of the float nearest q, as a double: the square root and the
// quotient are correctly rounded, so every path gives the same bits.
inline __attribute__((always_inline)) double float_seed(double q) {
  return static_cast<double>(1.0f / std::sqrt(static_cast<float>(q)));
}

// The same for vectors of four and eight doubles, and for two such vectors: the square
// root and the division each one instruction on four or eight floats. (Not forced
// inline: the compiler inlines them into the kernels of their own instruction sets.)
__attribute__((target("avx2"))) inline void float_seed(const v4d& q, v4d& y) {
  const __m128 f = _mm256_cvtpd_ps(__m256d(q));
  y = v4d(_mm256_cvtps_pd(_mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(f))));
}
__attribute__((target("avx2"))) inline void float_seeds(const v4d& q0, const v4d& q1, v4d& y0, v4d& y1) {
  float_seed(q0, y0);
  float_seed(q1, y1);
}
__attribute__((target("avx512f"))) inline void float_seed(const v8d& q, v8d& y) {
  // Every lane taken (the masked forms: the unmasked ones leave GCC 12 warning of their
  // undefined pass-through).
  constexpr __mmask8 kAll = 0xFF;
  const __m256 f = _mm512_maskz_cvtpd_ps(kAll, __m512d(q));
  y = v8d(_mm512_maskz_cvtps_pd(kAll, _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_sqrt_ps(f))));
}
__attribute__((target("avx512f"))) inline void float_seeds(const v8d& q0, const v8d& q1, v8d& y0, v8d& y1) {
  float_seed(q0, y0);
  float_seed(q1, y1);
}

// 1/sqrt(q) from its float seed y: with t = q y^2 (y^2 exact, y having a float's 24
// bits), 1/sqrt(q) = y / sqrt(t) and 1/sqrt(t) = 15/8 - 5/4 t + 3/8 t^2 + O((1 - t)^3), the
// series at t = 1 to its square term; |1 - t| < 4e-7 leaves 2e-20 out.
template <class T>
inline __attribute__((always_inline)) void refine_seed(const T& q, T& y) {
  const T t = q * (y * y);
  y = y * (1.875 + t * (0.375 * t - 1.25));
}

// Adds m / sqrt(q) to `part`: m y, y = 1/sqrt(q) from the float seed, when the seed takes
// q, else the quotient exactly.
inline __attribute__((always_inline)) void add_term_of_square(double& part, double m, double q) {
  if (!seeded_square(q)) {
    part += m / std::sqrt(q);
    return;
  }
  double y = float_seed(q);
  refine_seed(q, y);
  part += m * y;
}

// Terms b0, b0 + 1, ... < n one by one, the first into lane 0.
inline __attribute__((always_inline)) void add_terms(const Columns& c, std::size_t a, std::size_t b0, RowLanes& l) {
  const std::size_t n = c.m.size();
  const double xa = c.x[a], ya = c.y[a], za = c.z[a];
  for (std::size_t b = b0, k = 0; b < n; ++b, k = (k + 1) % kLanes) {
    const double dx = xa - c.x[b], dy = ya - c.y[b], dz = za - c.z[b];
    const double q = (dx * dx + dy * dy) + dz * dz;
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

// The squares of the distances of bodies at..at + W - 1 from body a's place (xa, ya, za),
// with the smallest and the largest met so far (a square that is not a number the
// largest) unless kInRange.
template <class V, bool kInRange>
inline __attribute__((always_inline)) void squares(const Columns& c, std::size_t at, const V (&xa)[3], V& q,
                                                   V& smallest, V& largest) {
  V xb, yb, zb;
  load(xb, c.x.data() + at);
  load(yb, c.y.data() + at);
  load(zb, c.z.data() + at);
  const V dx = xa[0] - xb, dy = xa[1] - yb, dz = xa[2] - zb;
  q = (dx * dx + dy * dy) + dz * dz;
  if constexpr (!kInRange) {
    smallest = q < smallest ? q : smallest;
    largest = q <= largest ? largest : q;
  }
}

// The squares and the float seeds of the two vectors of terms from b on, of which
// `vectors` (1 or 2) are wanted: the second a copy of the first when only one is.
template <class V, bool kInRange>
inline __attribute__((always_inline)) void squares_and_seeds(const Columns& c, const V (&xa)[3], std::size_t b,
                                                             std::size_t vectors, V (&q)[2], V (&t)[2], V& smallest,
                                                             V& largest) {
  for (std::size_t v = 0; v < 2; ++v)
    squares<V, kInRange>(c, b + (v < vectors ? v : 0) * sizeof(V) / sizeof(double), xa, q[v], smallest, largest);
  float_seeds(q[0], q[1], t[0], t[1]);
}

// Whole groups of kLanes terms in vectors of V of W doubles, the rest one by one, two
// vectors at a time: the two of a group when a group has two, else two groups in a row
// (the last group alone, beside a copy of itself). The squares and seeds of the next
// vectors are started before the series steps of these, so that the processor has two
// seeds under way and work beside their long wait. Unless the squares are known to be in
// the seed's range (kInRange), a row that meets one outside it is done again term by
// term, as the definition has it.
template <class V, bool kInRange>
inline __attribute__((always_inline)) void row_vectors(const Columns& c, std::size_t a, RowLanes& l) {
  constexpr std::size_t W = sizeof(V) / sizeof(double), G = kLanes / W, kGroupsAtOnce = G == 1 ? 2 : 1;
  static_assert(G * kGroupsAtOnce == 2 && kPotentialChunk % kGroupsAtOnce == 0);
  const std::size_t n = c.m.size();
  const double* m = c.m.data();
  const V xa[3] = {V{} + c.x[a], V{} + c.y[a], V{} + c.z[a]};
  V part[G] = {}, sum[G] = {}, carry[G] = {};
  // The smallest and the largest square met (a square that is not a number the largest).
  V smallest = V{} + 1.0, largest = V{} + 1.0;
  int count = 0;
  // The groups taken at b: two, the last one alone, or none (fewer than kLanes terms left).
  const auto groups_at = [n](std::size_t b) -> std::size_t {
    return b + kGroupsAtOnce * kLanes <= n ? kGroupsAtOnce : b + kLanes <= n ? 1 : 0;
  };
  std::size_t b = a + 1, groups = groups_at(b);
  V q[2], t[2];
  if (groups > 0) squares_and_seeds<V, kInRange>(c, xa, b, groups * G, q, t, smallest, largest);
  while (groups > 0) {
    const std::size_t next = b + groups * kLanes, nextGroups = groups_at(next);
    V nextQ[2] = {}, nextT[2] = {};
    if (nextGroups > 0)
      squares_and_seeds<V, kInRange>(c, xa, next, nextGroups * G, nextQ, nextT, smallest, largest);
    for (std::size_t v = 0; v < groups * G; ++v) {
      V mb;
      load(mb, m + b + v * W);
      refine_seed(q[v], t[v]);
      part[v % G] = part[v % G] + mb * t[v];
    }
    count += static_cast<int>(groups);
    if (count == kPotentialChunk) {
      for (std::size_t g = 0; g < G; ++g) {
        two_sum_add(sum[g], carry[g], part[g]);
        part[g] = V{};
      }
      count = 0;
    }
    b = next;
    groups = nextGroups;
    for (std::size_t v = 0; v < 2; ++v) {
      q[v] = nextQ[v];
      t[v] = nextT[v];
    }
  }
  bool inRange = true;
  for (std::size_t k = 0; k < W; ++k) inRange = inRange && seeded_square(smallest[k]) && seeded_square(largest[k]);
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
__attribute__((target("avx2"))) void row_avx2(const Columns& c, std::size_t a, RowLanes& l) {
  row_vectors<v4d, kInRange>(c, a, l);
}
template <bool kInRange>
__attribute__((target("avx512f"))) void row_avx512(const Columns& c, std::size_t a, RowLanes& l) {
  row_vectors<v8d, kInRange>(c, a, l);
}

using Row = void (*)(const Columns&, std::size_t, RowLanes&);

Row row_kernel(KernelPath path, bool inRange) {
  switch (resolved_kernel_path(path)) {
    case KernelPath::kAvx512: return inRange ? row_avx512<true> : row_avx512<false>;
    case KernelPath::kAvx2: return inRange ? row_avx2<true> : row_avx2<false>;
    default: return row_generic;
  }
}

// Whether every square of a distance is in the float seed's range: no coordinate beyond
// 1e18 (a square at most 3 (2e18)^2 = 1.2e37, below FLT_MAX), and no pair closer than
// 1e-18 (a square of about 1e-36 at least, above FLT_MIN = 1.2e-38).
bool squares_in_seed_range(const BodyPlaces& bodies) {
  for (std::size_t k = 0; k < bodies.mass.size(); ++k)
    for (double v : bodies.position[k])
      if (bodies.mass[k] > 0.0 && !(std::fabs(v) <= 1e18)) return false;
  const BodyPairs closest = find_closest_pair(bodies);
  return closest.count == 0 || closest.distance >= 1e-18;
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
  const Row row = row_kernel(path, squares_in_seed_range(bodies));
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
