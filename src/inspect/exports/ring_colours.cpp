// The palette of the rings and the legend of the pictures.
#include "inspect/exports/ring_colours.hpp"

#include "inspect/judge/text_format.hpp"

namespace korvane2::inspect {

namespace {

constexpr std::array<Rgb, 10> kPalette{{{31, 119, 180},
                                        {255, 127, 14},
                                        {44, 160, 44},
                                        {214, 39, 40},
                                        {148, 103, 189},
                                        {140, 86, 75},
                                        {227, 119, 194},
                                        {127, 127, 127},
                                        {188, 189, 34},
                                        {23, 190, 207}}};

}  // namespace

// Rings cycle through the ten colours: ring 1 and ring 11 both give index 0. The added 1000 keeps
// the left operand non-negative down to ring -998, so ring 0 gives index 9.
Rgb ring_colour(int ring) { return kPalette[static_cast<std::size_t>((ring - 1 + 1000) % 10)]; }

Rgb body_colour(int ring) {
  // The central body and unlisted bodies have fixed colours of their own; every other ring takes
  // its palette colour.
  if (ring == kCentralBody) return kCentralBodyColour;
  if (ring == kNoRing) return kUnlistedBodyColour;
  return ring_colour(ring);
}

// Two lowercase hex digits per channel, e.g. {31, 119, 180} gives #1f77b4.
std::string hex_colour(const Rgb& c) { return format("#%02x%02x%02x", c[0], c[1], c[2]); }

std::vector<LegendEntry> ring_legend(const InitialData& data, const RingMembership* rings) {
  // The central body's entry always comes first, whether or not ring membership is known.
  std::vector<LegendEntry> entries{{kCentralBody, kCentralBodyColour, "central body (body 1)"}};
  if (rings == nullptr) {
    entries.push_back({1, ring_colour(1), format("bodies 2-%zu (rings not known)", data.bodies.size())});
  } else {
    for (std::size_t r = 0; r < rings->rings.size(); ++r) {
      const int ring = static_cast<int>(r + 1);
      // Rings are numbered from 1 in the order of `rings->rings`, and each label gives that ring's
      // N3 as its body count.
      entries.push_back({ring, ring_colour(ring), format("ring %d (%d bodies)", ring, rings->rings[r].N3)});
    }
  }
  return entries;
}

}  // namespace korvane2::inspect
