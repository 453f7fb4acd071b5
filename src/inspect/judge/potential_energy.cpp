// A row's lanes are one vector of eight doubles (AVX-512), two of four (AVX2) or eight
// single doubles (generic); every lane performs exactly the scalar operations of the
// definition, and the last terms of a row, fewer than a lane group, are added one by one
// the same way. This file is compiled without errno for the square root, so that the
// square roots of a vector are one instruction; their values are IEEE's either way.
#include "inspect/judge/potential_energy.hpp"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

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

// The running sums and carried errors of a row's lanes.
struct RowLanes {
  double sum[kLanes] = {};
  double carry[kLanes] = {};
};

inline __attribute__((always_inline)) void two_sum_add(double& sum, double& carry, double term) {
  const double s = sum + term;
  const double bp = s - sum;
  carry += (sum - (s - bp)) + (term - bp);
  sum = s;
}

inline __attribute__((always_inline)) double term(const double* x, const double* y, const double* z,
                                                  const double* m, double xa, double ya, double za, std::size_t b) {
  const double dx = xa - x[b], dy = ya - y[b], dz = za - z[b];
  return m[b] / std::sqrt((dx * dx + dy * dy) + dz * dz);
}

// Terms b0, b0 + 1, ... < n one by one, the first into lane 0.
inline __attribute__((always_inline)) void add_terms(const Columns& c, std::size_t a, std::size_t b0, RowLanes& l) {
  const std::size_t n = c.m.size();
  const double xa = c.x[a], ya = c.y[a], za = c.z[a];
  for (std::size_t b = b0, k = 0; b < n; ++b, k = (k + 1) % kLanes)
    two_sum_add(l.sum[k], l.carry[k], term(c.x.data(), c.y.data(), c.z.data(), c.m.data(), xa, ya, za, b));
}

void row_generic(const Columns& c, std::size_t a, RowLanes& l) { add_terms(c, a, a + 1, l); }

template <class V>
inline __attribute__((always_inline)) void load(V& v, const double* p) {
  std::memcpy(&v, p, sizeof v);
}

// Whole groups of kLanes terms in vectors of V, the rest one by one.
template <class V>
inline __attribute__((always_inline)) void row_vectors(const Columns& c, std::size_t a, RowLanes& l) {
  constexpr std::size_t W = sizeof(V) / sizeof(double), G = kLanes / W;
  const std::size_t n = c.m.size();
  const double *x = c.x.data(), *y = c.y.data(), *z = c.z.data(), *m = c.m.data();
  const V xa = V{} + x[a], ya = V{} + y[a], za = V{} + z[a];
  V sum[G] = {}, carry[G] = {};
  std::size_t b = a + 1;
  for (; b + kLanes <= n; b += kLanes)
    for (std::size_t g = 0; g < G; ++g) {
      const std::size_t at = b + g * W;
      V xb, yb, zb, mb;
      load(xb, x + at);
      load(yb, y + at);
      load(zb, z + at);
      load(mb, m + at);
      const V dx = xa - xb, dy = ya - yb, dz = za - zb;
      V r = (dx * dx + dy * dy) + dz * dz;
      for (std::size_t k = 0; k < W; ++k) r[k] = std::sqrt(r[k]);
      const V t = mb / r;
      const V s = sum[g] + t;
      const V bp = s - sum[g];
      carry[g] += (sum[g] - (s - bp)) + (t - bp);
      sum[g] = s;
    }
  std::memcpy(l.sum, sum, sizeof sum);
  std::memcpy(l.carry, carry, sizeof carry);
  add_terms(c, a, b, l);
}

__attribute__((target("avx2"))) void row_avx2(const Columns& c, std::size_t a, RowLanes& l) {
  row_vectors<v4d>(c, a, l);
}
__attribute__((target("avx512f"))) void row_avx512(const Columns& c, std::size_t a, RowLanes& l) {
  row_vectors<v8d>(c, a, l);
}

using Row = void (*)(const Columns&, std::size_t, RowLanes&);

Row row_kernel(KernelPath path) {
  switch (resolved_kernel_path(path)) {
    case KernelPath::kAvx512: return row_avx512;
    case KernelPath::kAvx2: return row_avx2;
    default: return row_generic;
  }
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
  const Row row = row_kernel(path);
  std::vector<double> rowValue(static_cast<std::size_t>(n), 0.0);

#pragma omp parallel for schedule(dynamic, kRowsPerChunk) if (n >= kParallelBodies)
  for (int a = 0; a < n; ++a) {
    RowLanes l;
    row(c, static_cast<std::size_t>(a), l);
    CompensatedSum s;
    for (std::size_t k = 0; k < kLanes; ++k) {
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
