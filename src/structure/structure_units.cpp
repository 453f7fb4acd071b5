// Mtot, Tinv, Runit, Vfac and RHOu in their written order, then every body converted in
// place: masses divided by Mtot, coordinates by Runit, velocities multiplied by Vfac.
#include "structure/structure_units.hpp"

#include <cmath>

namespace korvane2 {

void convert_to_structure_units(const Parameters& par, const Constants& con, const GlobalQuantities& glob,
                                const RingLoop& loop, Structure& str) {
  str.Mtot = static_cast<double>(loop.N3) * loop.Mbr + loop.Mint;
  str.Tinv = 1.0 / (loop.Tper1 * 100.0);
  str.Mb[1] = glob.Mcen / str.Mtot;
  // Runit^3 = G Mtot / Tinv^2, with the general power function.
  str.Runit = std::pow((con.G * str.Mtot) / (str.Tinv * str.Tinv), con.Pw13);
  str.Vfac = 1.0 / (str.Runit * str.Tinv);
  str.RHOu = (((par.Rho * str.Runit) * str.Runit) * str.Runit) / str.Mtot;
  for (int j = 1; j <= loop.NB; ++j) {
    if (j != 1) str.Mb[j] = str.Mb[j] / str.Mtot;
    str.Xb[j] = str.Xb[j] / str.Runit;
    str.Yb[j] = str.Yb[j] / str.Runit;
    str.Zb[j] = str.Zb[j] / str.Runit;
    str.VXb[j] = str.VXb[j] * str.Vfac;
    str.VYb[j] = str.VYb[j] * str.Vfac;
    str.VZb[j] = str.VZb[j] * str.Vfac;
  }
}

}  // namespace korvane2
