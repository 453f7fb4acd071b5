// Run-state records prepared for direct calls of the ring and structure phases.
#include "support/structure_setup.hpp"

#include "parameters/parameters.hpp"
#include "rings/ring_quantities.hpp"

namespace korvane2::testing {

// Only these parameter fields are copied, and the rest keep the defaults of Parameters. The
// constants, the global quantities and the ring loop's start follow in that order, each reading
// what the earlier steps set.
RunState structure_state(const StructureParameters& p) {
  RunState s;
  Parameters& par = s.par;
  par.NRing = p.NRing;
  par.N30 = p.N30;
  par.Mstr = p.Mstr;
  par.Fcen = p.Fcen;
  par.R1au = p.R1au;
  par.Ecc = p.Ecc;
  par.dRr = p.dRr;
  par.FN3 = p.FN3;
  par.okf0 = p.okf0;
  par.Ctilt = p.Ctilt;
  par.EPS = p.EPS;
  par.Irot = p.Irot;
  set_constants(s.con);
  derive_global_quantities(s.par, s.con, s.glob);
  start_ring_loop(s.par, s.glob, s.loop);
  return s;
}

RunState first_ring_state(const StructureParameters& p) {
  RunState s = structure_state(p);
  // Ring 1 must be started before its quantities are computed; both calls take ring index 1.
  start_ring(s.par, s.con, s.glob, 1, s.loop, s.ring);
  compute_ring_quantities(s.con, s.glob, 1, s.loop, s.ring);
  return s;
}

}  // namespace korvane2::testing
