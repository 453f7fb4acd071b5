// The written units from the trailer of the initial-data file (items 3-5).
#include "inspect/exports/output_units.hpp"

#include "inspect/judge/file_units.hpp"

namespace korvane2::inspect {

namespace {

// SWIFT's Units group is in CGS, so metres and kilograms are scaled to centimetres and grams.
constexpr double kCentimetresPerMetre = 100.0;
constexpr double kGramsPerKilogram = 1000.0;

}  // namespace

std::optional<UnitSystem> unit_system_named(std::string_view name) {
  if (name == "si") return UnitSystem::kSi;
  if (name == "file") return UnitSystem::kFile;
  return std::nullopt;
}

// Any value other than kSi is named "file".
const char* unit_system_name(UnitSystem units) { return units == UnitSystem::kSi ? "si" : "file"; }

OutputUnits output_units(const InitialData& data, UnitSystem units) {
  // In the file's own units every factor is 1, so the values are written unchanged.
  if (units == UnitSystem::kFile) return OutputUnits{units, 1.0, 1.0, 1.0, "Mtot", "Runit", "1/Vfac"};
  return OutputUnits{units, data.Mtot(), data.Runit(), data.Vfac(), "kg", "m", "m/s"};
}

CgsUnits cgs_units(const InitialData& data, UnitSystem units) {
  // In SI, one written metre is 100 cm, one kilogram 1000 g, and one second 1 s.
  if (units == UnitSystem::kSi) return CgsUnits{kCentimetresPerMetre, kGramsPerKilogram, 1.0};
  const FileUnits file = file_units(data);
  // The file's unit of length in metres and of mass in kilograms, scaled to centimetres and grams;
  // the time unit is taken from file_units as it is.
  return CgsUnits{file.length * kCentimetresPerMetre, file.mass * kGramsPerKilogram, file.time};
}

}  // namespace korvane2::inspect
