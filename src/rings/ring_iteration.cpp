// Ring iteration. A step's residual is the closing point alone: conic point N3+1 turned
// N3 times by the step rotation, the same operations in the same order as a full sweep
// of the ring performs for that column. Only the coefficient that ends the iteration has
// every ring state built, once.
#include "rings/ring_iteration.hpp"

#include <cmath>

#include "rings/conic_points.hpp"
#include "runtime/arithmetic_faults.hpp"

namespace korvane2 {

namespace {

// The single-precision value of 1.05, widened to double.
constexpr double kFirstStepFactor = 1.0499999523162842;

void build_ring_states(const RingLoop& loop, Ring& ring, const ConicPoints& conic, const StepRotation& R, KernelPath path,
                       runtime::ProgressLine* progress) {
  const int N3 = loop.N3;
  for (RowPair* a : {&ring.Xr, &ring.Yr, &ring.Zr}) a->resize(static_cast<std::size_t>(N3) + 2);
  RingStateRows out{{ring.Xr.row[0].data(), ring.Xr.row[1].data()},
                    {ring.Yr.row[0].data(), ring.Yr.row[1].data()},
                    {ring.Zr.row[0].data(), ring.Zr.row[1].data()}};
  build_ring_chains(conic, N3, R, out, path, progress);
  // Column 1 is the ring's centre; column 2 is body 1 at the pericentre, exactly.
  for (int row = 1; row <= 2; ++row) ring.Xr(row, 1) = ring.Yr(row, 1) = ring.Zr(row, 1) = 0.0;
  ring.Xr(1, 2) = ring.Rper, ring.Yr(1, 2) = 0.0, ring.Zr(1, 2) = 0.0;
  ring.Xr(2, 2) = 0.0, ring.Yr(2, 2) = ring.Vper, ring.Zr(2, 2) = 0.0;
}

}  // namespace

StepRotation step_rotation(double okf, double Delta, double Ctilt) {
  const double angZ = okf * Delta;
  const double angX = Delta * Ctilt;
  return StepRotation{std::cos(angZ), std::sin(angZ), std::cos(angX), std::sin(angX)};
}

double relative_change(double okf2, double okf1) { return std::fabs(okf2 - okf1) / okf2; }

double secant_coefficient(double okf2, double okf1, double res2, double res1) {
  return okf2 - ((okf2 - okf1) * res2) / (res2 - res1);
}

bool iterate_ring(const Parameters& par, const GlobalQuantities& glob, const RingLoop& loop, Ring& ring,
                  KernelPath path, runtime::ProgressLine* progress) {
  ConicPoints conic;
  compute_conic_points(loop.N3, ring.Delta, glob.Qe, ring.Rper, ring.Vper, conic);

  StepRotation R{};
  IterationVerdict& verdict = ring.verdict;
  verdict = IterationVerdict{};
  // Fault flags raised before the iteration are its caller's.
  const int earlierFaults = fetestexcept(runtime::kArithmeticFaults);
  auto faulted = [earlierFaults] { return (fetestexcept(runtime::kArithmeticFaults) & ~earlierFaults) != 0; };
  for (int I = 1; I <= kMaxSteps; ++I) {
    ring.I1m = I;
    R = step_rotation(ring.okf, ring.Delta, loop.Ctilt);
    double residual = closing_residual(conic, loop.N3, R);

    // A step that raised an arithmetic fault ends the iteration; the run's checkpoint
    // after it reports the fault.
    if (faulted()) return true;
    ring.okf1 = ring.okf2;
    ring.okf2 = ring.okf;
    ring.res1 = ring.res2;
    ring.res2 = residual;
    if (I == 1) {
      ring.okf = ring.okf * kFirstStepFactor;
      continue;
    }
    if (ring.okf2 == 0.0) return false;
    ring.dokf = relative_change(ring.okf2, ring.okf1);
    if (ring.dokf <= par.EPS) {
      verdict.endedOnTest = true;
      break;
    }
    ring.okf = secant_coefficient(ring.okf2, ring.okf1, ring.res2, ring.res1);
    if (faulted()) return true;
  }
  // The iteration's own test divides by okf2 with its sign, so a negative okf2 passes it
  // however far the ring is from closing; the ring is closed only when the unsigned change
  // is within EPS too. okf2 is not zero after a completed iteration.
  verdict.lastStepReached = ring.I1m == kMaxSteps;
  verdict.change = std::fabs(ring.okf2 - ring.okf1) / std::fabs(ring.okf2);
  verdict.closed = verdict.endedOnTest && verdict.change <= par.EPS;
  verdict.seam = std::fabs(ring.res2) / ring.Rper;
  build_ring_states(loop, ring, conic, R, path, progress);
  return true;
}

}  // namespace korvane2
