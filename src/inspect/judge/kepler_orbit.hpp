// A body's orbit about the central body as a two-body Kepler problem: its period and
// where it is after a time, for ellipses, parabolas and hyperbolas alike.
#pragma once

#include "geometry/vec3.hpp"

namespace korvane2::inspect {

// The motion of a body relative to the central body under their mutual gravitation,
// G = 1: relative position r0 and velocity v0 at time 0, mu = m_centre + m_body.
struct KeplerOrbit {
  Vec3 r0{};
  Vec3 v0{};
  double mu = 0.0;

  // Whether the orbit is a closed ellipse: mu > 0, r0 not 0, 2/|r0| - v0^2/mu > 0.
  bool bound() const;
  // The period 2 pi sqrt(a^3 / mu), a = 1 / (2/|r0| - v0^2/mu); only for a bound orbit.
  double period() const;
  // The relative position after time t. Without a force (mu <= 0, or r0 = 0) the body
  // keeps its relative velocity: r0 + v0 t.
  Vec3 position_after(double t) const;
};

}  // namespace korvane2::inspect
