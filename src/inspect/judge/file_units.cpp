// The file's units from its trailer, with the program's physical constants.
#include "inspect/judge/file_units.hpp"

#include "state/physical_constants.hpp"

namespace korvane2::inspect {

FileUnits file_units(const InitialData& data) {
  FileUnits u;
  u.mass = data.Mtot();
  u.length = data.Runit();
  u.lengthAu = u.length / kAstronomicalUnit;
  u.velocity = 1.0 / data.Vfac();
  u.time = u.length / u.velocity;
  u.timeDays = u.time / kDay;
  u.timeYears = u.time / (kSiderealYearDays * kDay);
  return u;
}

}  // namespace korvane2::inspect
