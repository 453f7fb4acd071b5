// Ring placement: structure body NBprev + ib takes ring column ib (ring 1) or ib + 1
// (later rings), with the ring's body mass; the ring's outline is kept beside them.
#include "rings/ring_placement.hpp"

namespace korvane2 {

namespace {

void grow_structure(const RingLoop& loop, Structure& str) {
  const std::size_t n = static_cast<std::size_t>(loop.NB) + 1;
  for (std::vector<double>* a : {&str.Mb, &str.Xb, &str.Yb, &str.Zb, &str.VXb, &str.VYb, &str.VZb}) a->resize(n, 0.0);
}

}  // namespace

void place_ring(const Parameters& par, const RingLoop& loop, const Ring& ring, int Iring, Structure& str) {
  grow_structure(loop, str);
  str.rings.push_back(PlacedRing{loop.NB - loop.N3 + 1, loop.N3, loop.Ctilt, ring.okf, ring.Rring});
  const bool turn = par.Irot != 0 && Iring != 1;
  for (int ib = 1; ib <= loop.N3 + 1; ++ib) {
    if (ib == loop.N3 + 1 && Iring != 1) continue;
    const int jb = ib + loop.NBprev;
    const int jl = Iring == 1 ? ib : ib + 1;
    str.Mb[jb] = loop.Mbr;
    str.Xb[jb] = ring.Xr(1, jl);
    str.Yb[jb] = ring.Yr(1, jl);
    str.Zb[jb] = ring.Zr(1, jl);
    str.VXb[jb] = ring.Xr(2, jl);
    str.VYb[jb] = ring.Yr(2, jl);
    str.VZb[jb] = ring.Zr(2, jl);
    if (turn) {
      // Turn by -Fi about the x axis.
      double y = str.Yb[jb], z = str.Zb[jb];
      str.Yb[jb] = y * ring.CFi + z * ring.SFi;
      str.Zb[jb] = -(y * ring.SFi) + z * ring.CFi;
      double vy = str.VYb[jb], vz = str.VZb[jb];
      str.VYb[jb] = vy * ring.CFi + vz * ring.SFi;
      str.VZb[jb] = -(vy * ring.SFi) + vz * ring.CFi;
    }
  }
}

}  // namespace korvane2
