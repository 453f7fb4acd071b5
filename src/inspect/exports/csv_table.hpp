// One CSV row per body of an initial-data file: index, ring, mass, position, velocity
// and radius, after a header row that gives each column's unit; numbers with all the
// digits needed to read them back.
#pragma once

#include <string>

#include "inspect/judge/initial_data_reader.hpp"
#include "inspect/exports/output_units.hpp"
#include "inspect/judge/ring_membership.hpp"

namespace korvane2::inspect {

// The ring column holds 0 for the central body and the ring number of every other body
// when `rings` is given; otherwise (and for a body beyond the listed rings) it is empty.
// The values are the file's times the units of `units`; positions stay barycentric.
std::string csv_table(const InitialData& data, const RingMembership* rings, UnitSystem units);

}  // namespace korvane2::inspect
