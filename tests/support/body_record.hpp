// Body records of an initial-data file made in a test: mass, position, velocity and
// radius in the items where the file holds them.
#pragma once

#include <array>
#include <cstddef>

#include "inspect/judge/initial_data_reader.hpp"

namespace korvane2::testing {

inline inspect::BodyRecord body_record(double m, std::array<double, 3> x, std::array<double, 3> v, double radius) {
  inspect::BodyRecord b;
  b.item[0] = m;
  for (std::size_t k = 0; k < 3; ++k) {
    b.item[1 + k] = x[k];
    b.item[4 + k] = v[k];
  }
  b.item[13] = radius;
  return b;
}

}  // namespace korvane2::testing
