// Body records of an initial-data file made in a test: mass, position, velocity and
// radius in the items where the file holds them.
#pragma once

#include <array>
#include <cstddef>

#include "inspect/judge/initial_data_reader.hpp"

namespace korvane2::testing {

inline inspect::BodyRecord body_record(double m, std::array<double, 3> x, std::array<double, 3> v, double radius) {
  auto at = [](inspect::BodyRecord& b, int number) -> double& { return b.item[static_cast<std::size_t>(number - 1)]; };
  inspect::BodyRecord b;
  at(b, initial_data::kBodyMass) = m;
  for (int k = 0; k < 3; ++k) {
    at(b, initial_data::kBodyPosition + k) = x[static_cast<std::size_t>(k)];
    at(b, initial_data::kBodyVelocity + k) = v[static_cast<std::size_t>(k)];
  }
  at(b, initial_data::kBodyRadius) = radius;
  return b;
}

}  // namespace korvane2::testing
