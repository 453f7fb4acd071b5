// Sums over the bodies with compensated summation in body order, and the pair
// quantities of pair_measures and the collision courses.
#include "inspect/judge/structure_measures.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "inspect/judge/compensated_sum.hpp"

namespace korvane2::inspect {

// All sums run in one pass over the bodies in file order, each into its own compensated
// accumulator. The pair quantities are then taken from the collected position, mass and radius
// arrays, and the collision courses from the whole data.
StructureMeasures measure_structure(const InitialData& data) {
  StructureMeasures s;
  s.bodies = static_cast<int>(data.bodies.size());

  CompensatedSum mass, kinetic;
  CompensatedSum moment[3], momentum[3], angular[3];
  CompensatedSum angularScale;
  std::vector<Vec3> positions;
  std::vector<double> masses, radii;
  positions.reserve(data.bodies.size());
  masses.reserve(data.bodies.size());
  radii.reserve(data.bodies.size());

  for (int j = 0; j < s.bodies; ++j) {
    const BodyRecord& b = data.bodies[static_cast<std::size_t>(j)];
    const double m = b.mass();
    const Vec3 x{b.x(0), b.x(1), b.x(2)}, v{b.v(0), b.v(1), b.v(2)};
    // A body of mass 0 is still counted and added to every sum. It contributes nothing to them,
    // and the tally only reports how many there are.
    if (m == 0.0) ++s.massless;
    mass.add(m);
    for (int k = 0; k < 3; ++k) {
      moment[k].add(m * x[k]);
      momentum[k].add(m * v[k]);
      // Besides the sums, the largest single term of any body and component is kept, so a total
      // can be set beside its biggest contribution.
      s.largestMassMoment = std::max(s.largestMassMoment, std::fabs(m * x[k]));
      s.largestMomentum = std::max(s.largestMomentum, std::fabs(m * v[k]));
    }
    // The per-body angular momentum l = m (x × v), with components in the order y z − z y, z x − x
    // z, x y − y x.
    const Vec3 l{m * (x[1] * v[2] - x[2] * v[1]), m * (x[2] * v[0] - x[0] * v[2]), m * (x[0] * v[1] - x[1] * v[0])};
    for (int k = 0; k < 3; ++k) angular[k].add(l[k]);
    // Summing each body's |l| gives a scale that can never be smaller than the magnitude of the
    // summed angular momentum.
    angularScale.add(norm(l));
    kinetic.add(0.5 * m * (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));

    const double r = b.radius();
    // The index −1 test makes the first body set both extremes. The strict comparisons keep the
    // earliest body on ties: radii 2, 1, 1 give smallestRadiusBody 1, not 2.
    if (s.smallestRadiusBody < 0 || r < s.smallestRadius) {
      s.smallestRadius = r;
      s.smallestRadiusBody = j;
    }
    if (s.largestRadiusBody < 0 || r > s.largestRadius) {
      s.largestRadius = r;
      s.largestRadiusBody = j;
    }
    // These arrays keep body order, so the pair results index the same bodies as the file.
    masses.push_back(m);
    positions.push_back(x);
    radii.push_back(r);
  }

  s.totalMass = mass.value();
  for (int k = 0; k < 3; ++k) {
    s.massMoment[k] = moment[k].value();
    // With a total mass of 0, the barycentre is reported as 0 rather than dividing by zero.
    s.barycentre[k] = s.totalMass != 0.0 ? s.massMoment[k] / s.totalMass : 0.0;
    s.momentum[k] = momentum[k].value();
    s.angularMomentum[k] = angular[k].value();
  }
  s.angularMomentumScale = angularScale.value();
  s.kinetic = kinetic.value();

  s.pairs = measure_pairs(BodyPlaces{positions, masses, radii});
  s.potential = s.pairs.potential;
  s.collisions = find_collision_courses(data);
  // The virial ratio exists only with a potential. For example, T = 0.25 and W = −0.5 give
  // 2·0.25/0.5 = 1, while W = 0 gives 0.
  if (s.potential) s.virial = *s.potential != 0.0 ? 2.0 * s.kinetic / std::fabs(*s.potential) : 0.0;
  return s;
}

}  // namespace korvane2::inspect
