// A ring the iteration did not close (its verdict says why): its last body does not come
// back to the x-z plane and the structure is not the one asked for. A loose EPS (step 2
// always changes okf by 4.76 %) passes the test far from a root: the ring then closes
// with a seam, which the same steps carried on with a smaller EPS would close.
#include "rings/ring_closure.hpp"

#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

#include "rings/conic_points.hpp"
#include "rings/ring_iteration.hpp"
#include "runtime/warning.hpp"

namespace korvane2 {

namespace {

constexpr int kSmallestTolerancePower = -16;

std::string ring_place(int Iring, const RingLoop& loop) {
  return "ring " + std::to_string(Iring) + " (bodies " + std::to_string(loop.NB - loop.N3 + 1) + " to " +
         std::to_string(loop.NB) + " of the initial-data file)";
}

void warn_not_closed(runtime::Warnings& warnings, const Parameters& par, const Ring& ring, int Iring,
                     const RingLoop& loop) {
  using runtime::warning_number;
  const IterationVerdict& verdict = ring.verdict;
  const double change = verdict.change;
  const std::string how =
      verdict.endedOnTest ? "the iteration stopped at step " + std::to_string(ring.I1m) + " on the negative coefficient okf2 = " +
                          warning_number(ring.okf2, 6) + ", whose relative change " + warning_number(change) +
                          " exceeds EPS = " + warning_number(par.EPS)
                    : "the iteration ran all " + std::to_string(ring.I1m) + " steps without its relative change of okf " +
                          "coming within EPS = " + warning_number(par.EPS) + " (last change " +
                          warning_number(change) + ")";
  const std::string advice = verdict.endedOnTest ? "start okf0 (line 9, or the ring table) near a positive root"
                                           : "start okf0 (line 9, or the ring table) nearer a root or raise EPS (line 11)";
  warnings.warn(ring_place(Iring, loop) + " is not closed: " + how + "; its closing point is " +
                warning_number(verdict.seam) + " Rper off the x-z plane; " + advice);
}

void warn_seam(runtime::Warnings& warnings, const Parameters& par, const GlobalQuantities& glob, const Ring& ring, int Iring, const RingLoop& loop,
               double spacing, double bound) {
  using runtime::warning_number;
  const ClosingTolerance closing = find_closing_tolerance(glob, loop, ring, bound);
  const std::string advice =
      closing.found ? "EPS = " + warning_number(closing.EPS) + " (line 11) closes it at step " + std::to_string(closing.step)
                    : "no EPS down to 1e-16 closes it within " + std::to_string(kMaxSteps) +
                          " steps from this start; start okf0 (line 9, or the ring table) nearer a root";
  const double seam = std::fabs(ring.res2);
  warnings.warn(ring_place(Iring, loop) + " met EPS = " + warning_number(par.EPS) + " at step " +
               std::to_string(ring.I1m) + ", but its closing point is " + warning_number(seam / std::fabs(ring.Rper)) +
               " Rper off the x-z plane, " + warning_number(seam / spacing) +
               " times the spacing of its bodies (2 pi Rper / N3; a closed ring stays within 0.01 of it): a seam; " +
               advice);
}

}  // namespace

double seam_bound(const Constants& con, double Rper, std::int32_t N3) {
  return ((0.01 * con.Pi2) * std::fabs(Rper)) / static_cast<double>(N3);
}

ClosingTolerance find_closing_tolerance(const GlobalQuantities& glob, const RingLoop& loop, const Ring& ring,
                                        double bound) {
  struct Step {
    double change, seam;
  };
  std::vector<Step> later;  // steps ring.I1m + 1, ...
  ConicPoints conic;
  compute_conic_points(loop.N3, ring.Delta, glob.Qe, ring.Rper, ring.Vper, conic);
  // Steps that the run never takes must not end it: the fault flags they raise are set
  // aside with the environment (no trap is enabled, and the run's own flags come back
  // when it is restored), and a step whose values are not finite ends them instead.
  std::fenv_t held;
  std::feholdexcept(&held);
  double okf1 = ring.okf1, okf2 = ring.okf2, res1 = ring.res1, res2 = ring.res2;
  for (std::int32_t I = ring.I1m + 1; I <= kMaxSteps && res2 != res1; ++I) {
    const double okf = secant_coefficient(okf2, okf1, res2, res1);
    if (!std::isfinite(okf) || okf == 0.0) break;
    const double residual = closing_residual(conic, loop.N3, step_rotation(okf, ring.Delta, loop.Ctilt));
    okf1 = okf2, okf2 = okf, res1 = res2, res2 = residual;
    const double change = relative_change(okf2, okf1);
    if (!std::isfinite(residual) || !std::isfinite(change)) break;
    later.push_back(Step{change, std::fabs(residual)});
  }
  std::fesetenv(&held);

  // An EPS below the change of the step that met EPS passes that step (and the earlier
  // ones, whose changes exceeded EPS) and stops at the first later step within it. A
  // change of 0 or less stops the iteration whatever EPS.
  if (!(ring.dokf > 0.0)) return {};
  for (int k = static_cast<int>(std::floor(std::log10(ring.dokf))); k >= kSmallestTolerancePower; --k) {
    const double EPS = std::pow(10.0, k);
    if (!(EPS < ring.dokf)) continue;
    std::size_t stop = 0;
    while (stop < later.size() && later[stop].change > EPS) ++stop;
    if (stop == later.size()) break;
    if (later[stop].seam <= bound) return ClosingTolerance{true, EPS, ring.I1m + 1 + static_cast<std::int32_t>(stop)};
  }
  return {};
}

void check_ring_closure(runtime::Warnings& warnings, const Parameters& par, const Constants& con,
                        const GlobalQuantities& glob, const Ring& ring, int Iring, RingLoop& loop) {
  if (!ring.verdict.closed) {
    ++loop.ringsNotClosed;
    warn_not_closed(warnings, par, ring, Iring, loop);
    return;
  }
  const double bound = seam_bound(con, ring.Rper, loop.N3);
  if (std::fabs(ring.res2) > bound)
    warn_seam(warnings, par, glob, ring, Iring, loop, (con.Pi2 * std::fabs(ring.Rper)) / static_cast<double>(loop.N3),
              bound);
}

}  // namespace korvane2
