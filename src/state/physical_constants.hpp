// The physical constants with which a structure is built, and with which its
// dimensionless units are turned back into SI units and astronomical units.
#pragma once

namespace korvane2 {

inline constexpr double kGravitationalConstant = 6.67259e-11;  // m^3 kg^-1 s^-2
inline constexpr double kAstronomicalUnit = 149597870691.0;    // m
inline constexpr double kDay = 86400.0;                        // s
inline constexpr double kSiderealYearDays = 365.25636042;      // days

}  // namespace korvane2
