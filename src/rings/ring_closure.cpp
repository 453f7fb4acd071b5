// A ring the iteration did not close (its verdict says why): its last body does not come
// back to the x-z plane and the structure is not the one asked for.
#include "rings/ring_closure.hpp"

#include <string>

#include "runtime/warning.hpp"

namespace korvane2 {

void check_ring_closure(runtime::Warnings& warnings, const Parameters& par, const Ring& ring, int Iring, RingLoop& loop) {
  const IterationVerdict& verdict = ring.verdict;
  if (verdict.closed) return;
  const double change = verdict.change;
  ++loop.ringsNotClosed;

  using runtime::warning_number;
  const std::string where = "ring " + std::to_string(Iring) + " (bodies " + std::to_string(loop.NB - loop.N3 + 1) +
                            " to " + std::to_string(loop.NB) + " of the initial-data file)";
  const std::string how =
      verdict.endedOnTest ? "the iteration stopped at step " + std::to_string(ring.I1m) + " on the negative coefficient okf2 = " +
                          warning_number(ring.okf2, 6) + ", whose relative change " + warning_number(change) +
                          " exceeds EPS = " + warning_number(par.EPS)
                    : "the iteration ran all " + std::to_string(ring.I1m) + " steps without its relative change of okf " +
                          "coming within EPS = " + warning_number(par.EPS) + " (last change " +
                          warning_number(change) + ")";
  const std::string advice = verdict.endedOnTest ? "start okf0 (line 9, or the ring table) near a positive root"
                                           : "start okf0 (line 9, or the ring table) nearer a root or raise EPS (line 11)";
  warnings.warn(where + " is not closed: " + how + "; its closing point is " +
               warning_number(verdict.seam) + " Rper off the x-z plane; " + advice);
}

}  // namespace korvane2
