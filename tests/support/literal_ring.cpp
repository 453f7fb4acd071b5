// The ring iteration itrrtn and the ring distance search, step by step in the order the
// system defines them. Products are formed left to right and sums in the order written;
// squares are x*x.
#include "support/literal_ring.hpp"

#include <cmath>

namespace korvane2::literal {

namespace {

// Each of the two rows is refilled with columns + 1 zeros, clearing whatever an earlier step left
// in it.
void resize(Rows& a, std::int32_t columns) {
  a.row[0].assign(static_cast<std::size_t>(columns) + 1, 0.0);
  a.row[1].assign(static_cast<std::size_t>(columns) + 1, 0.0);
}

}  // namespace

// Gathers the iteration's inputs from the run state, so that iterate_ring reads nothing but its
// argument.
RingIterationInput iteration_input(const RunState& s) {
  RingIterationInput in;
  in.N3 = s.loop.N3;
  in.Delta = s.ring.Delta;
  in.Qe = s.glob.Qe;
  in.Rper = s.ring.Rper;
  in.Vper = s.ring.Vper;
  in.Ctilt = s.loop.Ctilt;
  in.EPS = s.par.EPS;
  in.okf = s.ring.okf;
  in.okf1 = s.ring.okf1;
  in.okf2 = s.ring.okf2;
  in.res1 = s.ring.res1;
  in.res2 = s.ring.res2;
  return in;
}

RingIterationResult iterate_ring(const RingIterationInput& in) {
  const std::int32_t N3 = in.N3;
  const double Delta = in.Delta, Qe = in.Qe, Rper = in.Rper, Vper = in.Vper;
  const double Ctilt = in.Ctilt, EPS = in.EPS;

  RingIterationResult out;
  Rows Xc, Yc, Zc;
  // The work arrays hold conic points 1 .. N3+1. The result arrays hold the centre, body 1 and the
  // N3 rotated bodies, which is columns 1 .. N3+2.
  resize(Xc, N3 + 1);
  resize(Yc, N3 + 1);
  resize(Zc, N3 + 1);
  resize(out.Xr, N3 + 2);
  resize(out.Yr, N3 + 2);
  resize(out.Zr, N3 + 2);
  Rows& Xr = out.Xr;
  Rows& Yr = out.Yr;
  Rows& Zr = out.Zr;

  // okf is the coefficient being solved for. okf1/okf2 and res1/res2 carry the last two
  // coefficients and their residuals for the secant step, starting from the values in the run
  // state.
  double okf = in.okf, okf1 = in.okf1, okf2 = in.okf2, res1 = in.res1, res2 = in.res2, dokf = 0.0;
  std::int32_t I1m = 0;
  bool completed = true;

  for (std::int32_t I = 1; I <= 20; ++I) {
    // 1. Step number.
    I1m = I;

    // 2. The step rotation.
    double angZ = okf * Delta;
    // The z angle depends on okf, so each new coefficient moves every rotated body. The x angle
    // from Ctilt is the same in every step.
    double angX = Delta * Ctilt;
    double cosZ = std::cos(angZ);
    double sinZ = std::sin(angZ);
    double cosX = std::cos(angX);
    double sinX = std::sin(angX);

    // 3. Conic points k = 1 .. N3+1.
    for (std::int32_t k = 1; k <= N3 + 1; ++k) {
      double theta = static_cast<double>(k - 1) * Delta;
      double cosT = std::cos(theta);
      double sinT = std::sin(theta);
      // At theta = 0 the denominator is 1 and rk = Rper. vtk keeps rk * vtk equal to Rper * Vper.
      double rk = Rper / ((Qe + 1.0) * cosT - Qe);
      double radicand = (Qe + 1.0) * (Qe + 1.0) - (Rper / rk + Qe) * (Rper / rk + Qe);
      // A negative radicand is clamped so that sqrt gets 0, and each clamp is counted in
      // negativeRadicands.
      if (radicand < 0.0) {
        radicand = 0.0;
        ++out.negativeRadicands;
      }
      // The radial speed takes the sign of sinT, and is flipped again when Qe + 1 is negative.
      double vrk = std::sqrt(radicand) * Vper;
      if (sinT < 0.0) vrk = -vrk;
      if (Qe + 1.0 < 0.0) vrk = -vrk;
      double vtk = Vper * Rper / rk;
      Xc.at(1, k) = rk * cosT;
      Yc.at(1, k) = rk * sinT;
      Zc.at(1, k) = 0.0;
      Xc.at(2, k) = vrk * cosT - vtk * sinT;
      Yc.at(2, k) = vtk * cosT + vrk * sinT;
      Zc.at(2, k) = 0.0;
    }

    // 4. Rotation sweep, row 1 then row 2.
    for (int j = 1; j <= 2; ++j) {
      // Each pass shifts the remaining columns one place left while rotating them, and column 1
      // then becomes body i+1. For N3 = 3: body 3 is point 2 rotated once, body 4 is point 3
      // rotated twice, and body 5 is point 4 rotated three times.
      for (std::int32_t i = 2; i <= N3 + 1; ++i) {
        for (std::int32_t l = 2; l <= N3 + 3 - i; ++l) {
          double x = Xc.at(j, l);
          double y = Yc.at(j, l);
          double z = Zc.at(j, l);
          double xn = x * cosZ - y * cosX * sinZ + z * sinX * sinZ;
          double yn = y * cosZ * cosX + x * sinZ - z * cosZ * sinX;
          double zn = y * sinX + z * cosX;
          Xc.at(j, l - 1) = xn;
          Yc.at(j, l - 1) = yn;
          Zc.at(j, l - 1) = zn;
        }
        Xr.at(j, i + 1) = Xc.at(j, 1);
        Yr.at(j, i + 1) = Yc.at(j, 1);
        Zr.at(j, i + 1) = Zc.at(j, 1);
      }
    }

    // 5. Fixed columns: the centre, and body 1 at the pericentre.
    for (int j = 1; j <= 2; ++j) {
      Xr.at(j, 1) = 0.0;
      Yr.at(j, 1) = 0.0;
      Zr.at(j, 1) = 0.0;
    }
    // Body 1 is conic point 1 unrotated. At theta = 0, rk = Rper and the radicand is zero, so the
    // body sits at (Rper, 0, 0) with velocity (0, Vper, 0).
    Xr.at(1, 2) = Rper;
    Yr.at(1, 2) = 0.0;
    Zr.at(1, 2) = 0.0;
    Xr.at(2, 2) = 0.0;
    Yr.at(2, 2) = Vper;
    Zr.at(2, 2) = 0.0;

    // 6. Bookkeeping.
    okf1 = okf2;
    okf2 = okf;
    res1 = res2;
    // The residual is the y position of the last body, column N3+2, and the secant step drives it
    // toward zero.
    res2 = Yr.at(1, N3 + 2);

    // 7. Step 1: the second coefficient, no test.
    if (I == 1) {
      // The first step has no earlier coefficient to pair with, so it only scales okf by a fixed
      // factor to get a second point for the secant.
      okf = okf * 1.0499999523162842;
      continue;
    }

    // 8. From step 2 on: zero test, relative change, secant.
    if (okf2 == 0.0) {
      // A zero okf2 would divide by zero in the relative change, so the iteration stops here and
      // reports completed as false.
      completed = false;
      break;
    }
    dokf = std::fabs(okf2 - okf1) / okf2;
    // The loop converges when the last two coefficients differ by at most EPS relative to okf2.
    // Breaking here leaves okf equal to okf2, the coefficient this step used.
    if (dokf <= EPS) break;
    okf = okf2 - (okf2 - okf1) * res2 / (res2 - res1);
  }

  // Twenty steps without meeting EPS still report completed; only the zero test clears it. I1m
  // tells how many steps ran.
  out.completed = completed;
  out.okf = okf;
  out.okf1 = okf1;
  out.okf2 = okf2;
  out.res1 = res1;
  out.res2 = res2;
  out.dokf = dokf;
  out.I1m = I1m;
  return out;
}

DistanceState distance_state(const RunState& s) {
  DistanceState st;
  st.d23 = s.ring.d23;
  st.imin = s.ring.imin;
  st.jmin = s.ring.jmin;
  st.Rminn = s.loop.Rminn;
  st.iRminn = s.loop.iRminn;
  st.jRminn = s.loop.jRminn;
  st.ringRminn = s.loop.ringRminn;
  return st;
}

void ring_distances(const double* x, const double* y, const double* z, std::int32_t N3, std::int32_t Iring,
                    DistanceState& st) {
  for (std::int32_t i = 2; i <= N3 + 1; ++i) {
    for (std::int32_t j = 2; j <= N3 + 1; ++j) {
      if (i == j) continue;
      double dx2 = (x[j] - x[i]) * (x[j] - x[i]);
      double dy2 = (y[j] - y[i]) * (y[j] - y[i]);
      double dz2 = (z[j] - z[i]) * (z[j] - z[i]);
      // The squares are added in the order z, y, x, and changing that order can change the last
      // bit of the distance.
      double dist = std::sqrt((dz2 + dy2) + dx2);
      // d23 is the distance between columns 2 and 3, whatever the minimum turns out to be.
      if (i == 2 && j == 3) st.d23 = dist;
      // Both orders of each pair are visited and ties use >=, so the later pair wins. For equal
      // distances, (2,3) is replaced by (3,2).
      if (st.Rmin >= dist) {
        st.Rmin = dist;
        st.imin = i;
        st.jmin = j;
      }
    }
  }
  // Across rings, <= lets a later ring with an equal minimum take the record, together with its
  // pair and ring number.
  if (st.Rmin <= st.Rminn) {
    st.Rminn = st.Rmin;
    st.iRminn = st.imin;
    st.jRminn = st.jmin;
    st.ringRminn = Iring;
  }
}

}  // namespace korvane2::literal
