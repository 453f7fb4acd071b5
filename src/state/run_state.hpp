// The run-state record: every value of one run, in groups by lifetime, owned by the
// driver. Each phase takes the groups it reads as const references and those it writes
// as references, so that its signature says what it touches. Every group starts
// zero-filled; arrays are sized by the run and indexed from 1 as the formulas count.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "textio/text12.hpp"

namespace korvane2 {

using textio::Text12;

class RingTableRecords;

// Two rows (position, velocity) of one Cartesian component, indexed by column 1..N.
struct RowPair {
  std::vector<double> row[2];
  void resize(std::size_t columns) {
    row[0].assign(columns + 1, 0.0);
    row[1].assign(columns + 1, 0.0);
  }
  double& operator()(int r, int column) { return row[r - 1][column]; }
  double operator()(int r, int column) const { return row[r - 1][column]; }
};

// A body array with three components per body, indexed (j, k), j = 1..NB, k = 1..3.
struct BodyVectors {
  std::vector<std::array<double, 3>> v;
  void resize(std::size_t bodies) { v.assign(bodies + 1, {0.0, 0.0, 0.0}); }
  double& operator()(int j, int k) { return v[j][k - 1]; }
  double operator()(int j, int k) const { return v[j][k - 1]; }
};

// The built-in file names, 12 characters, blank-padded: the parameter file, the report,
// the ring summary and the ring table. (The initial-data file is named by line 17.)
struct FileNames {
  Text12 fnPar{}, fnErr{}, fnOut{}, fnInp{};
};

// The eighteen lines of the parameter file, in its order. The ring table may give Ctilt
// a new value, which later rings and the closing echo use.
struct Parameters {
  std::int32_t NRing = 0, N30 = 0;
  double Mstr = 0.0, Fcen = 0.0, R1au = 0.0, Ecc = 0.0, dRr = 0.0, FN3 = 0.0, okf0 = 0.0, Ctilt = 0.0, EPS = 0.0;
  std::int32_t Irot = 0, Itab = 0;
  double Incl = 0.0, Rho = 0.0, Phead = 0.0;
  Text12 fnIni{};
  std::int32_t Ntail = 0;
};

// The constants, set once after the parameters.
struct Constants {
  double Pi = 0.0, Pi2 = 0.0;
  std::int32_t Ibeg = 0;
  double Zero = 0.0, G = 0.0, AU = 0.0, Ysid = 0.0, Day = 0.0, Pw32 = 0.0, Pw13 = 0.0;
};

// The quantities derived once from the parameters.
struct GlobalQuantities {
  double Mcen = 0.0, Mrng = 0.0, dFi = 0.0, R1 = 0.0, Qe = 0.0;
};

// Counters and running values carried from ring to ring: the body count and mass in
// force (which a ring keeps unless its formula or the ring table changes them), those of
// the ring before, the body total, the mass inside the ring, the period of ring 1, the
// smallest distance of the run with its pair and ring, the ring number last read from
// the table, and the count of rings not closed to EPS.
struct RingLoop {
  std::int32_t N3 = 0, NB = 0, NBprev = 0, N3p = 0;
  double Mint = 0.0, Mbr = 0.0, Mbp = 0.0, Tper1 = 0.0;
  double Rminn = 0.0;
  std::int32_t iRminn = 0, jRminn = 0, ringRminn = 0;
  std::int32_t Irtb = 0;
  std::int32_t ringsNotClosed = 0;
};

// The ring table as read once at its first open, replayed for every ring, with what was
// already warned about: the table lines found unreadable, a table that exists but cannot
// be opened, a table that ends before NRing, and rings after a shift that meet its end;
// and whether the last ring's reads stopped on an unreadable item (in `shiftLine`), so
// that the next ring's reads go on from there.
struct RingTableState {
  std::shared_ptr<RingTableRecords> records;
  std::vector<long> warnedTableLines;
  bool warnedTableUnopenable = false;
  bool warnedShortTable = false;
  bool warnedShiftedToEnd = false;
  bool shifted = false;
  long shiftLine = 0;
  // The table is a pipe or a device, whose bytes come once: it is opened for the first
  // ring only, and later rings replay that reading without opening it again.
  bool tableReadOnce = false;
};

// The ring iteration's step limit.
inline constexpr std::int32_t kMaxSteps = 20;

// The ring being built: its angle, semi-major axis and conic, the iteration on its
// coefficient, its distances and its states. The values stay from one ring to the next
// until the next ring sets them.
struct Ring {
  double Fi = 0.0, CFi = 0.0, SFi = 0.0, Rring = 0.0, Delta = 0.0, Fsum = 0.0, Rper = 0.0, Gmu = 0.0, Vper = 0.0,
         Work = 0.0, Tper = 0.0, Tyear = 0.0;
  // Whether the body count in force for the ring was read from the ring table.
  bool ringN3FromTable = false;

  // The iteration.
  double okf = 0.0, okf1 = 0.0, okf2 = 0.0, res1 = 0.0, res2 = 0.0, dokf = 0.0;
  std::int32_t I1m = 0;
  // Whether the iteration ended on its tolerance test (not after its last step).
  bool endedOnTest = false;

  // Distances within the ring.
  double d23 = 0.0, Rmin = 0.0;
  std::int32_t imin = 0, jmin = 0;

  // Ring states: columns 1 (centre), 2..N3+1 (bodies), N3+2 (closing point).
  RowPair Xr, Yr, Zr;
};

// A ring as placed into the structure: its bodies firstBody..firstBody+N3-1 and what it
// was built with, for the warnings about the structure.
struct PlacedRing {
  std::int32_t firstBody = 0, N3 = 0;
  double Ctilt = 0.0, okf = 0.0, Rring = 0.0;
};

// The structure: the bodies 1..NB as the rings place them, then in the structure's units
// and, in the final frame, with their radii; the header values of the initial-data file.
struct Structure {
  std::vector<double> Mb, Xb, Yb, Zb, VXb, VYb, VZb;
  std::vector<PlacedRing> rings;  // ring 1 first
  double Mtot = 0.0, Tinv = 0.0, Runit = 0.0, Vfac = 0.0, RHOu = 0.0;
  BodyVectors Xu, Vu, Xs, Vs;
  std::vector<double> Rad;
  // The barycentre of the inclined structure, the momentum left after the move to it (as
  // the report and the header give it) and the angular momentum about it.
  std::array<double, 3> Xbar{}, Vbar{}, Amom{};
  double Mmax = 0.0, Hd1 = 0.0, Hd2 = 0.0, Hd3 = 0.0;
  std::int32_t Ncub = 0;
  // Pairs of bodies of positive mass at the same place in the final frame.
  std::int64_t samePlacePairs = 0;
};

struct RunState {
  FileNames names;
  Parameters par;
  Constants con;
  GlobalQuantities glob;
  RingLoop loop;
  RingTableState table;
  Ring ring;
  Structure str;
};

}  // namespace korvane2
