// CSV rows of the bodies of an initial-data file, "\n" ended, every number in the
// shortest form that reads back as the same double.
#include "inspect/exports/csv_table.hpp"

#include "inspect/judge/text_format.hpp"

namespace korvane2::inspect {

std::string csv_table(const InitialData& data, const RingMembership* rings, UnitSystem units) {
  const OutputUnits u = output_units(data, units);
  std::string out = format("index,ring,mass (%s),x (%s),y (%s),z (%s),vx (%s),vy (%s),vz (%s),radius (%s)\n",
                           u.massName, u.lengthName, u.lengthName, u.lengthName, u.velocityName, u.velocityName,
                           u.velocityName, u.lengthName);
  out.reserve(out.size() + data.bodies.size() * 200);
  for (std::size_t j = 0; j < data.bodies.size(); ++j) {
    const BodyRecord& b = data.bodies[j];
    int ring = kNoRing;
    if (j == 0) {
      ring = kCentralBody;
    } else if (rings != nullptr && j < rings->ringOfBody.size()) {
      ring = rings->ringOfBody[j];
    }
    out += std::to_string(j + 1);
    out += ',';
    if (ring != kNoRing) out += std::to_string(ring);
    for (double v : {u.mass(b.mass()), u.length(b.x(0)), u.length(b.x(1)), u.length(b.x(2)), u.velocity(b.v(0)),
                     u.velocity(b.v(1)), u.velocity(b.v(2)), u.length(b.radius())}) {
      out += ',';
      out += exact_real(v);
    }
    out += '\n';
  }
  return out;
}

}  // namespace korvane2::inspect
