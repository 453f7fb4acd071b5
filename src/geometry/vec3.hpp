// A place or a velocity in three dimensions, and its length.
#pragma once

#include <array>
#include <cmath>

namespace korvane2 {

using Vec3 = std::array<double, 3>;

inline double norm(const Vec3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace korvane2
