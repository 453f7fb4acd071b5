// Kepler propagation in the universal variable chi (Stumpff functions C and S), solved by
// Newton's method: one formula for every conic, exact in the two-body problem.
#include "inspect/judge/kepler_orbit.hpp"

#include <cmath>

namespace korvane2::inspect {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kNewtonSteps = 60;
constexpr double kSettledStep = 1e-9;
// Below this |z| the Stumpff functions are summed as series: the closed forms lose
// digits to cancellation near z = 0.
constexpr double kSeriesBelow = 0.1;

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// C(z) = (1 - cos sqrt z) / z, continued to z <= 0 by cosh.
double stumpff_c(double z) {
  if (std::fabs(z) < kSeriesBelow)
    return 1.0 / 2.0 - z * (1.0 / 24.0 - z * (1.0 / 720.0 - z * (1.0 / 40320.0 - z / 3628800.0)));
  if (z > 0.0) return (1.0 - std::cos(std::sqrt(z))) / z;
  return (std::cosh(std::sqrt(-z)) - 1.0) / -z;
}

// S(z) = (sqrt z - sin sqrt z) / sqrt(z)^3, continued to z <= 0 by sinh.
double stumpff_s(double z) {
  if (std::fabs(z) < kSeriesBelow)
    return 1.0 / 6.0 - z * (1.0 / 120.0 - z * (1.0 / 5040.0 - z * (1.0 / 362880.0 - z / 39916800.0)));
  if (z > 0.0) {
    const double q = std::sqrt(z);
    return (q - std::sin(q)) / (q * q * q);
  }
  const double q = std::sqrt(-z);
  return (std::sinh(q) - q) / (q * q * q);
}

// 1/a = 2/r - v^2/mu (vis-viva).
double inverse_semi_major_axis(const KeplerOrbit& o) {
  return 2.0 / std::sqrt(dot(o.r0, o.r0)) - dot(o.v0, o.v0) / o.mu;
}

}  // namespace

bool KeplerOrbit::bound() const {
  return mu > 0.0 && dot(r0, r0) > 0.0 && inverse_semi_major_axis(*this) > 0.0;
}

double KeplerOrbit::period() const {
  const double a = 1.0 / inverse_semi_major_axis(*this);
  return kTwoPi * std::sqrt(a * a * a / mu);
}

Vec3 KeplerOrbit::position_after(double t) const {
  const double r = std::sqrt(dot(r0, r0));
  if (!(mu > 0.0) || r == 0.0 || t == 0.0) return Vec3{r0[0] + v0[0] * t, r0[1] + v0[1] * t, r0[2] + v0[2] * t};
  const double alpha = inverse_semi_major_axis(*this);
  const double sqrtMu = std::sqrt(mu);
  const double radial = dot(r0, v0) / sqrtMu;  // r0 . v0 / sqrt(mu)
  // Universal Kepler equation: sqrt(mu) t = radial chi^2 C + (1 - alpha r) chi^3 S + r chi.
  // Its right side grows with chi (its derivative is the distance at time t), so the root
  // is kept in a bracket, and a Newton step that leaves the bracket is replaced by halving.
  const double target = sqrtMu * t;
  auto excess = [&](double x, double c, double s) {
    return radial * x * x * c + (1.0 - alpha * r) * x * x * x * s + r * x - target;
  };
  // Start from the first two terms in chi: sqrt(mu) t = r chi + radial chi^2 / 2.
  const double first = target / r;
  double chi = first * (1.0 - 0.5 * radial * first / r);
  if (!(chi * first > 0.0)) chi = first;
  double lo = 0.0, hi = 0.0;  // excess < 0 at lo, > 0 at hi
  double reach = chi;
  for (int step = 0; step < kNewtonSteps; ++step, reach *= 2.0) {
    const double z = alpha * reach * reach;
    const double e = excess(reach, stumpff_c(z), stumpff_s(z));
    if (t > 0.0 ? !(e < 0.0) : e < 0.0) {
      (t > 0.0 ? hi : lo) = reach;
      break;
    }
    (t > 0.0 ? lo : hi) = reach;
  }
  for (int step = 0; step < kNewtonSteps; ++step) {
    const double z = alpha * chi * chi;
    const double c = stumpff_c(z), s = stumpff_s(z);
    const double f = excess(chi, c, s);
    if (f == 0.0) break;
    const double df = radial * chi * (1.0 - z * s) + (1.0 - alpha * r) * chi * chi * c + r;
    if (f < 0.0) lo = chi;
    else hi = chi;
    double next = chi - f / df;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    // Newton's error squares each step: after a step below 1e-9 of chi it is far below
    // the rounding of chi.
    const bool settled = std::fabs(next - chi) <= kSettledStep * std::fabs(next);
    chi = next;
    if (settled) break;
  }
  // Lagrange coefficients: r(t) = f r0 + g v0.
  const double z = alpha * chi * chi;
  const double f = 1.0 - chi * chi / r * stumpff_c(z);
  const double g = t - chi * chi * chi / sqrtMu * stumpff_s(z);
  return Vec3{f * r0[0] + g * v0[0], f * r0[1] + g * v0[1], f * r0[2] + g * v0[2]};
}

}  // namespace korvane2::inspect
