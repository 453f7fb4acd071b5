// Summary sections of the inspector's report, in the order: bodies, units, structure,
// rings.
#include "inspect/judge/structure_summary.hpp"

#include <cmath>
#include <cstdint>

#include "state/physical_constants.hpp"
#include "inspect/judge/collision_course_text.hpp"
#include "inspect/judge/file_units.hpp"
#include "inspect/judge/text_format.hpp"

namespace korvane2::inspect {

namespace {

// A length in the file's units is converted to metres through Runit, then to astronomical units.
std::string in_au(double lengthUnits, double Runit) {
  return format("%.6g AU", lengthUnits * Runit / kAstronomicalUnit);
}

std::string bodies_section(const InitialData& d, const StructureMeasures& m) {
  std::string out = section("Bodies");
  // The number of records read is shown beside the two counts the file states, so any disagreement
  // among the three is visible on one line.
  out += report_line("bodies", format("%d (header item 20: %d, trailer item 2: %d)", m.bodies, d.header_NB(),
                                      d.trailer_NB()));
  out += report_line("Ncub (header item 24)", format("%d", d.header_Ncub()));
  out += report_line("bodies of mass 0", format("%d", m.massless));
  out += report_line(format("Phead (header item %d)", initial_data::kHeaderPhead), exact_real(d.Phead()));
  out += report_line(format("Ntail (trailer item %d)", initial_data::kTrailerNtail), format("%d", d.Ntail()));
  return out;
}

std::string units_section(const InitialData& d) {
  const FileUnits u = file_units(d);
  std::string out = section("Units (trailer items 3-5)");
  out += report_line("mass unit Mtot", format("%.16e kg", u.mass));
  out += report_line("length unit Runit", format("%.16e m = %.10g AU", u.length, u.lengthAu));
  out += report_line("velocity unit 1/Vfac", format("%.16e m/s", u.velocity));
  out += report_line("time unit Runit/velocity",
                     format("%.16e s = %.10g days = %.10g sidereal years", u.time, u.timeDays, u.timeYears));
  // The gravitational constant in the file's units is computed from SI G, the mass unit and time²
  // over length³. This product of file values can overflow, so it goes through real_or_overflow.
  out += report_line("G Mtot t^2 / Runit^3",
                     real_or_overflow("%.16g", kGravitationalConstant * u.mass * u.time * u.time /
                                                   (u.length * u.length * u.length)) +
                         format(" (G = %g m^3 kg^-1 s^-2)", kGravitationalConstant));
  return out;
}

std::string structure_section(const InitialData& d, const StructureMeasures& m) {
  const double Runit = d.Runit();
  std::string out = section("Structure (dimensionless units, G = 1)");
  // An empty label with three 17-wide column headings lines up over the columns that triple
  // writes.
  out += report_line("", format("%17s %17s %17s", "x", "y", "z"));
  out += report_line("total mass", real_or_overflow("%.16g", m.totalMass));
  out += report_line("barycentre", triple(m.barycentre));
  out += report_line("momentum", triple(m.momentum));
  out += report_line("angular momentum, header", triple(d.header_vector(initial_data::kHeaderAmom)));
  out += report_line("angular momentum, bodies", triple(m.angularMomentum));
  out += report_line("kinetic energy T", real_or_overflow("%.10e", m.kinetic));
  // The same-place pair count is used only when the potential is absent; it picks "pair" for
  // exactly one and "pairs" otherwise.
  const std::int64_t same = m.pairs.samePlace.count;
  out += report_line("potential energy W",
                     m.potential ? real_or_overflow("%.10e", *m.potential) +
                                       " (every pair; 1/r from a float seed and one series step, each term to a few ulp)"
                                 : format("not finite: %lld pair%s of bodies at the same place (the same-place check)",
                                          static_cast<long long>(same), same == 1 ? "" : "s"));
  out += report_line("virial ratio 2T/|W|",
                     m.virial ? real_or_overflow("%.10g", *m.virial) : std::string("none (W is not finite)"));
  // With no bodies the radius indices stay −1, so these lines are skipped. The indices are 0-based
  // and printed plus one.
  if (m.bodies > 0) {
    out += report_line("smallest radius", format("%.10e (body %d)", m.smallestRadius, m.smallestRadiusBody + 1));
    out += report_line("largest radius", format("%.10e (body %d)", m.largestRadius, m.largestRadiusBody + 1));
  }
  const BodyPairs& closest = m.pairs.closest;
  // A count of 0 means no pair of positive-mass bodies was measured, and then no distance or
  // radius sum is printed.
  if (closest.count > 0) {
    out += report_line("closest pair", format("bodies %d and %d", closest.i, closest.j));
    out += report_line("  distance", format("%.10e = ", closest.distance) + in_au(closest.distance, Runit));
    const double radiusSum = m.pairs.closestRadiusSum;
    // The overlap note is appended only when pair_measures flagged the closest pair as
    // overlapping.
    out += report_line("  sum of their radii",
                       format("%.10e", radiusSum) + (m.pairs.closestOverlap ? " (they overlap)" : ""));
  } else {
    out += report_line("closest pair", "none (fewer than two bodies of positive mass)");
  }
  out += collision_course_lines(m.collisions);
  // The note appears only when massless bodies exist, since they are missing from every pair line
  // above.
  if (m.massless > 0)
    out += report_line("", format("the %d bodies of mass 0 are left out of the pairs", m.massless));
  return out;
}

std::string rings_section(const InitialData& d, const RingMembership& r) {
  std::string out = section("Rings (ring summary)");
  out += format("  %4s %7s %22s %26s %10s\n", "ring", "bodies", "mass", "mean distance from body 1", "(AU)");
  // Each ring gives one row: its number, body count, mass and mean distance from body 1, first in
  // file units and then converted to AU.
  for (const RingStatistics& s : ring_statistics(d, r))
    out += format("  %4d %7d ", s.ring, s.bodies) + real_or_overflow("%22.15e", s.mass) + " " +
           real_or_overflow("%26.15e", s.meanDistance) + " " +
           real_or_overflow("%10.6g", s.meanDistance * d.Runit() / kAstronomicalUnit) + "\n";
  // The total of ringBodies is printed as 1 plus the rest, for example "1 + 40 = 41" for 41.
  out += report_line("bodies in the rings", format("1 + %ld = %ld", r.ringBodies - 1, r.ringBodies));
  return out;
}

}  // namespace

// A title line comes first, then the sections in fixed order. The ring section is added only when
// a ring membership is passed.
std::string summary_text(const std::string& fileName, const InitialData& data, const StructureMeasures& measures,
                         const RingMembership* rings) {
  std::string out = "Initial-data file " + fileName + "\n";
  out += bodies_section(data, measures);
  out += units_section(data);
  out += structure_section(data, measures);
  if (rings != nullptr) out += rings_section(data, *rings);
  return out;
}

}  // namespace korvane2::inspect
