// The units in which the inspector writes its tables and HDF5 files: SI (kilograms,
// metres, metres per second) or the initial-data file's own (total mass 1, G = 1).
#pragma once

#include <optional>
#include <string_view>

#include "inspect/judge/initial_data_reader.hpp"

namespace korvane2::inspect {

enum class UnitSystem { kSi, kFile };

// The name of a unit system on the command line ("si", "file"), and back.
std::optional<UnitSystem> unit_system_named(std::string_view name);
const char* unit_system_name(UnitSystem units);

// The factors that turn the file's values into the written ones: a mass times `mass`
// (Mtot), a length times `length` (Runit), a velocity divided by `velocityDivisor`
// (Vfac, the file's velocity unit being 1/Vfac); all 1 in the file's units, so that its
// values are written unchanged.
struct OutputUnits {
  UnitSystem system = UnitSystem::kSi;
  double massFactor = 1.0;
  double lengthFactor = 1.0;
  double velocityDivisor = 1.0;
  const char* massName = "";      // "kg", or "Mtot"
  const char* lengthName = "";    // "m", or "Runit"
  const char* velocityName = "";  // "m/s", or "1/Vfac"

  double mass(double m) const { return m * massFactor; }
  double length(double x) const { return x * lengthFactor; }
  double velocity(double v) const { return v / velocityDivisor; }
};

OutputUnits output_units(const InitialData& data, UnitSystem units);

// The written units in centimetres, grams and seconds, as SWIFT's "Units" group gives
// them: the length, mass and time unit (in the file's units the time unit is
// Runit/velocity unit, 100 periods of ring 1).
struct CgsUnits {
  double length = 0.0;
  double mass = 0.0;
  double time = 0.0;
};

CgsUnits cgs_units(const InitialData& data, UnitSystem units);

}  // namespace korvane2::inspect
