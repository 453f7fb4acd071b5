// Ring start and ring quantities. Every formula is evaluated in the order written, one
// IEEE double operation at a time; the force sum is added term by term.
#include "rings/ring_quantities.hpp"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "rings/memory_check.hpp"
#include "rings/refusal.hpp"

namespace korvane2 {

void start_ring_loop(const Parameters& par, const GlobalQuantities& glob, RingLoop& loop) {
  loop.N3 = par.N30;
  loop.NB = 1;
  loop.NBprev = 0;
  loop.Mbr = glob.Mrng / static_cast<double>(loop.N3);
  loop.Mint = glob.Mcen;
  loop.Rminn = 1e99;
  loop.Irtb = 1;
  loop.Ctilt = par.Ctilt;
}

void start_ring(const Parameters& par, const Constants& con, const GlobalQuantities& glob, int Iring, RingLoop& loop,
                Ring& ring) {
  ring.okf = par.okf0;
  ring.Fi = static_cast<double>(Iring - 1) * glob.dFi;
  ring.CFi = std::cos(ring.Fi);
  ring.SFi = std::sin(ring.Fi);
  ring.Rring = ((static_cast<double>(Iring - 1) * par.dRr + 1.0) * par.R1au) * con.AU;
  loop.N3p = loop.N3;
  loop.Mbp = loop.Mbr;
  // N3 grows with the semi-major axis: trunc((Rring / R1) * N30 * FN3).
  double count = ((ring.Rring / glob.R1) * static_cast<double>(par.N30)) * par.FN3;
  if (!(count > -2147483649.0 && count < 2147483648.0)) {
    char value[40];
    std::snprintf(value, sizeof value, "%.17g", count);
    refuse_ring(Iring, std::string("the body count (Rring / R1) * N30 * FN3 = ") + value +
                           " from Korvane2.dat does not fit a 32-bit integer");
  }
  loop.N3 = static_cast<std::int32_t>(count);
}

void compute_ring_quantities(const Constants& con, const GlobalQuantities& glob, int Iring, RingLoop& loop, Ring& ring) {
  if (loop.N3 < 1)
    refuse_ring(Iring, "the body count N3 = " + std::to_string(loop.N3) + " (from " +
                           (ring.ringN3FromTable ? "the ring table rngtbinp.dat" : "Korvane2.dat") +
                           ") is below 1; a ring needs at least one body");
  // The body total and the ring's column numbers (up to N3 + 2) must fit 32 bits.
  if (static_cast<std::int64_t>(loop.NB) + loop.N3 + 2 > std::numeric_limits<std::int32_t>::max())
    refuse_ring(Iring, "the body total NB = " + std::to_string(loop.NB) + " + N3 = " + std::to_string(loop.N3) +
                           " does not fit a 32-bit integer");

  // Conic points (4 rows), ring states (6 rows) and the structure arrays that grow with
  // the ring (about 20 doubles per body), checked before any work on the ring.
  check_memory_for(30.0 * 8.0 * (static_cast<double>(loop.N3) + 3.0) +
                   20.0 * 8.0 * (static_cast<double>(loop.NB) + static_cast<double>(loop.N3)));

  if (Iring != 1) loop.NBprev = loop.NB;
  loop.NB = loop.NB + loop.N3;
  if (Iring != 1) loop.Mint = static_cast<double>(loop.N3p) * loop.Mbp + loop.Mint;
  ring.okf2 = con.Zero;
  ring.res2 = con.Zero;

  const double n3 = static_cast<double>(loop.N3);
  ring.Delta = con.Pi2 / n3;
  // Force sum of a regular polygon: sum over m = 1..N3-1 of 1 / (4 sin(m pi / N3)).
  ring.Fsum = con.Zero;
  for (std::int32_t k = 2; k <= loop.N3; ++k)
    ring.Fsum = ring.Fsum + 0.25 / std::sin((static_cast<double>(k - 1) * con.Pi) / n3);
  // r_p = a (1 - e), written with Qe = -1 / (1 + e).
  ring.Rper = ((glob.Qe * 2.0 + 1.0) * ring.Rring) / glob.Qe;
  ring.Gmu = -((ring.Fsum * loop.Mbr + loop.Mint) * con.G);
  // vis-viva at pericentre: v^2 = GM (1 + e) / r_p.
  ring.Vper = std::sqrt(ring.Gmu / (glob.Qe * ring.Rper));
  ring.Work = std::pow(-(glob.Qe * 2.0) - 1.0, con.Pw32) * ring.Vper;
  // T = 2 pi sqrt(a^3 / GM).
  ring.Tper = -(((glob.Qe * con.Pi2) * ring.Rper) / ring.Work);
  if (Iring == 1) loop.Tper1 = ring.Tper;
  ring.Tyear = ring.Tper / (con.Day * con.Ysid);
}

}  // namespace korvane2
