// The units of an initial-data file (trailer items 3-5) in SI units and in astronomical
// units, as the report and the pictures show them.
#pragma once

#include "inspect/judge/initial_data_reader.hpp"

namespace korvane2::inspect {

struct FileUnits {
  double mass = 0.0;       // kg: Mtot
  double length = 0.0;     // m: Runit
  double lengthAu = 0.0;   // AU
  double velocity = 0.0;   // m/s: 1/Vfac
  double time = 0.0;       // s: Runit/velocity
  double timeDays = 0.0;
  double timeYears = 0.0;  // sidereal years
};

FileUnits file_units(const InitialData& data);

}  // namespace korvane2::inspect
