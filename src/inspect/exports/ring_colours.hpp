// The colours in which the pictures of the structure (the SVG picture and the HTML page)
// draw the bodies, and the legend that names them: one palette for every picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "inspect/judge/initial_data_reader.hpp"
#include "inspect/judge/ring_membership.hpp"

namespace korvane2::inspect {

using Rgb = std::array<std::uint8_t, 3>;

// The colour of the dots of a ring (1, 2, ...); ring colours repeat after ten rings.
Rgb ring_colour(int ring);
// The colour of the central body's mark; used for nothing else inside the pictures.
constexpr Rgb kCentralBodyColour{0, 0, 0};
// The colour of bodies beyond the bodies of the listed rings.
constexpr Rgb kUnlistedBodyColour{0x33, 0x33, 0x33};

// The colour of a body of drawn ring `ring` (see drawn_ring): the central body, a ring,
// or a body beyond the listed rings.
Rgb body_colour(int ring);

// "#rrggbb".
std::string hex_colour(const Rgb& colour);

struct LegendEntry {
  int ring;  // the drawn ring the entry stands for: kCentralBody, 1, 2, ...
  Rgb colour;
  std::string label;
};

// The central body, then every ring with its body count; without the ring summary one
// entry stands for all the other bodies, drawn as ring 1.
std::vector<LegendEntry> ring_legend(const InitialData& data, const RingMembership* rings);

}  // namespace korvane2::inspect
