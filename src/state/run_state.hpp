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

// The eighteen lines of the parameter file, in its order, as read; read-only after the
// parameter phase (the tilt the ring table gives lives in RingLoop::Ctilt).
struct Parameters {
  std::int32_t NRing = 0;  // number of rings
  std::int32_t N30 = 0;    // body count of ring 1 before FN3 scales it
  double Mstr = 0.0;       // mass of the whole structure, kg
  double Fcen = 0.0;       // share of Mstr in the central body
  double R1au = 0.0;       // semi-major axis of ring 1, AU
  double Ecc = 0.0;        // eccentricity of every ring's conic
  double dRr = 0.0;        // growth of the semi-major axis per ring, in units of R1au
  double FN3 = 0.0;        // factor of the body count growing with the semi-major axis
  double okf0 = 0.0;       // starting coefficient of each ring's iteration
  double Ctilt = 0.0;      // tilt coefficient of the file (angle per step = Ctilt * Delta)
  double EPS = 0.0;        // relative tolerance of the iteration on okf
  std::int32_t Irot = 0;   // nonzero: rings after the first are turned by -Fi about x
  std::int32_t Itab = 0;   // nonzero: the ring states go into the report
  double Incl = 0.0;       // inclination of the whole structure about x, radians
  double Rho = 0.0;        // density of the bodies, kg/m^3 (their radii)
  double Phead = 0.0;      // value carried into the initial-data file's header
  Text12 fnIni{};          // initial-data file name (blank: command line or console)
  std::int32_t Ntail = 0;  // value carried into the initial-data file's trailer
};

// The constants, set once after the parameters (SI).
struct Constants {
  double Pi = 0.0, Pi2 = 0.0;  // pi and 2 pi
  std::int32_t Ibeg = 0;       // first body written to the initial-data file (1)
  double Zero = 0.0;           // 0, as the formulas write it
  double G = 0.0;              // gravitational constant, m^3 kg^-1 s^-2
  double AU = 0.0;             // astronomical unit, m
  double Ysid = 0.0;           // sidereal year, days
  double Day = 0.0;            // day, s
  double Pw32 = 0.0, Pw13 = 0.0;  // the exponents 3/2 and 1/3
};

// The quantities derived once from the parameters (SI).
struct GlobalQuantities {
  double Mcen = 0.0;  // mass of the central body, kg
  double Mrng = 0.0;  // mass of all rings from the file's share, kg
  double dFi = 0.0;   // angle between the rings' pericentre directions, radians
  double R1 = 0.0;    // semi-major axis of ring 1, m
  double Qe = 0.0;    // -1 / (1 + Ecc), the form the conic formulas take the eccentricity in
};

// Counters and running values carried from ring to ring (SI).
struct RingLoop {
  std::int32_t N3 = 0;      // body count in force (a ring keeps it unless its formula or the table changes it)
  std::int32_t NB = 0;      // bodies so far, the central body included
  std::int32_t NBprev = 0;  // NB before the ring being built
  std::int32_t N3p = 0;     // N3 of the ring before
  double Mint = 0.0;        // mass inside the ring being built (centre and earlier rings), kg
  double Mbr = 0.0;         // body mass in force, kg
  double Mbp = 0.0;         // Mbr of the ring before, kg
  double Tper1 = 0.0;       // period of ring 1, s (the structure's time unit is Tper1 * 100)
  double Rminn = 0.0;       // smallest distance within any ring so far, m
  std::int32_t iRminn = 0, jRminn = 0, ringRminn = 0;  // its pair (ring columns) and ring
  std::int32_t Irtb = 0;    // ring number last read from the ring table
  std::int32_t ringsNotClosed = 0;  // rings whose verdict is not closed
  // The tilt in force: Ctilt of the parameter file until the ring table gives another,
  // which this ring, the later rings, the summary records and the closing echo use.
  double Ctilt = 0.0;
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

// What the ring iteration concluded, set by iterate_ring; the closure warning, the
// report and every other reader only read it.
struct IterationVerdict {
  bool endedOnTest = false;      // ended on its own tolerance test, not after its last step
  bool lastStepReached = false;  // ran up to its step limit (the test may have held there)
  bool closed = false;           // ended on its test with `change` within EPS
  double change = 0.0;           // |okf2 - okf1| / |okf2|: the relative change of okf, unsigned
  double seam = 0.0;             // |res2| / Rper: the closing point's distance from the x-z plane
};

// The ring being built (SI). The values stay from one ring to the next until the next
// ring sets them.
struct Ring {
  double Fi = 0.0, CFi = 0.0, SFi = 0.0;  // the ring's pericentre direction, radians, its cosine and sine
  double Rring = 0.0;  // semi-major axis, m
  double Delta = 0.0;  // angle between neighbouring bodies, 2 pi / N3
  double Fsum = 0.0;   // force sum of the regular polygon of N3 bodies
  double Rper = 0.0;   // pericentre distance, m
  double Gmu = 0.0;    // -G (Fsum Mbr + Mint), m^3 s^-2 (negative)
  double Vper = 0.0;   // speed at the pericentre, m/s
  double Work = 0.0;   // intermediate of the period
  double Tper = 0.0;   // period, s
  double Tyear = 0.0;  // period, sidereal years
  // Whether the body count in force for the ring was read from the ring table.
  bool ringN3FromTable = false;

  // The iteration: okf the coefficient to try next (the result once it ends), okf1 and
  // okf2 the two before, res1 and res2 their closing residuals (m), dokf the signed
  // relative change, I1m the steps taken.
  double okf = 0.0, okf1 = 0.0, okf2 = 0.0, res1 = 0.0, res2 = 0.0, dokf = 0.0;
  std::int32_t I1m = 0;
  IterationVerdict verdict;

  // Distances within the ring, m: bodies 2 and 3, and the smallest with its pair (columns).
  double d23 = 0.0, Rmin = 0.0;
  std::int32_t imin = 0, jmin = 0;

  // Ring states, m and m/s in the ring's plane before any turn: columns 1 (centre),
  // 2..N3+1 (bodies), N3+2 (closing point).
  RowPair Xr, Yr, Zr;
};

// A ring as placed into the structure: its bodies firstBody..firstBody+N3-1 and what it
// was built with (Ctilt and okf as numbers, Rring in m), for the warnings about the
// structure.
struct PlacedRing {
  std::int32_t firstBody = 0, N3 = 0;
  double Ctilt = 0.0, okf = 0.0, Rring = 0.0;
};

// The structure: the bodies 1..NB and the header values of the initial-data file.
// Mb, Xb..VZb are SI (kg, m, m/s) as the rings place them until
// convert_to_structure_units turns them into the structure's units (mass Mtot, length
// Runit, time 1/Tinv, G = 1); everything after that is in those units, the file's.
struct Structure {
  std::vector<double> Mb, Xb, Yb, Zb, VXb, VYb, VZb;
  std::vector<PlacedRing> rings;  // ring 1 first
  double Mtot = 0.0;   // mass unit: the total mass, kg
  double Tinv = 0.0;   // inverse time unit, 1/s (1 / (100 Tper1))
  double Runit = 0.0;  // length unit, m (G Mtot / Tinv^2)^(1/3)
  double Vfac = 0.0;   // inverse velocity unit, s/m (1 / (Runit Tinv))
  double RHOu = 0.0;   // Rho in the structure's units
  BodyVectors Xu, Vu;  // positions and velocities after the inclination Incl
  BodyVectors Xs, Vs;  // the same about the barycentre: what the initial-data file holds
  std::vector<double> Rad;  // radii from the masses and RHOu
  // The barycentre of the inclined structure, the momentum left after the move to it (as
  // the report and the header give it) and the angular momentum about it.
  std::array<double, 3> Xbar{}, Vbar{}, Amom{};
  double Mmax = 0.0;                     // largest body mass
  std::int32_t Ncub = 0;                 // nearest integer to the cube root of NB + 1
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
