// The SVG picture of korvane2-inspect --svg on a structure made up here, without a
// renderer: the scale rounded up to a tidy number from the farthest body, every body's
// dot at the pixels worked out by hand in both panels and in its ring's colour, the
// central body at the panels' centres, a body of no mass left out, the axes' ticks in
// length units and AU, and the same dots wherever the structure stands.
#include "inspect/exports/svg_picture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "state/physical_constants.hpp"
#include "support/body_record.hpp"

namespace korvane2::inspect {
namespace {

using Vec = std::array<double, 3>;

// Offsets from the central body: the farthest is 1.9 length units away (body 2 along x,
// body 4 along z), so the panels' half-width is the tidy 2.0 above 1.05 x 1.9 = 1.995
// and the scale 200 px / 2.0 = 100 px per length unit. Body 5 has no mass. Runit is
// 2 AU.
InitialData five_bodies(const Vec& centre) {
  const std::vector<std::pair<double, Vec>> bodies{{0.5, {0, 0, 0}},
                                                   {0.125, {1.9, 0, 0}},
                                                   {0.125, {0, -1, 0.5}},
                                                   {0.25, {-1.5, 0.25, -1.9}},
                                                   {0.0, {0.5, 0.5, 0.5}}};
  InitialData d;
  for (const auto& [mass, offset] : bodies)
    d.bodies.push_back(testing::body_record(
        mass, {centre[0] + offset[0], centre[1] + offset[1], centre[2] + offset[2]}, {0, 0, 0}, 0.01));
  d.trailer[2] = 2.0e30;
  d.trailer[3] = 2.0 * kAstronomicalUnit;
  d.trailer[4] = 1.0;
  return d;
}

// Rings 1 (bodies 2 and 3) and 2 (bodies 4 and 5).
RingMembership two_rings() {
  std::vector<SummaryRecord> records(2);
  for (int r = 0; r < 2; ++r) {
    records[static_cast<std::size_t>(r)].Irtb = r + 1;
    records[static_cast<std::size_t>(r)].N3 = 2;
  }
  return assign_rings(records, 5);
}

std::string dot(const char* cx, const char* cy) {
  return std::string("<circle cx=\"") + cx + "\" cy=\"" + cy + "\" r=\"2.5\"/>";
}
std::string group(int ring, const std::string& dots) {
  return "<g fill=\"" + hex_colour(ring_colour(ring)) + "\">" + dots + "</g>\n";
}

// Panel x-y has its centre at (300, 270) and y upwards; panel x-z at (800, 270), z
// upwards. Body 2 (1.9, 0, 0), body 3 (0, -1, 0.5), body 4 (-1.5, 0.25, -1.9).
const std::string kRing1xy = dot("490.00", "270.00") + dot("300.00", "370.00");
const std::string kRing2xy = dot("150.00", "245.00");
const std::string kRing1xz = dot("990.00", "270.00") + dot("800.00", "220.00");
const std::string kRing2xz = dot("650.00", "460.00");
const std::string kCentralMarks[2] = {"<circle cx=\"300.00\" cy=\"270.00\" r=\"4.5\" fill=\"#000000\"/>\n",
                                      "<circle cx=\"800.00\" cy=\"270.00\" r=\"4.5\" fill=\"#000000\"/>\n"};

bool holds(const std::string& svg, const std::string& part) { return svg.find(part) != std::string::npos; }

TEST(InspectSvgPicture, DrawsEveryBodyAtItsPixelsInItsRingsColour) {
  const InitialData data = five_bodies({0, 0, 0});
  const RingMembership rings = two_rings();
  ASSERT_EQ(svg_refusal(data), "");
  const std::string svg = svg_picture("ring.ini", data, &rings);
  EXPECT_TRUE(holds(svg, ">ring.ini: 5 bodies; 1 length unit = 2 AU</text>\n")) << svg;
  for (const std::string& part : {group(1, kRing1xy), group(2, kRing2xy), group(1, kRing1xz), group(2, kRing2xz),
                                  kCentralMarks[0], kCentralMarks[1]})
    EXPECT_TRUE(holds(svg, part)) << part << "\nis not in\n" << svg;
  // Three dots per panel, the central body's mark besides: body 5 (no mass) is not drawn.
  std::size_t dots = 0;
  for (std::size_t at = svg.find("r=\"2.5\""); at != std::string::npos; at = svg.find("r=\"2.5\"", at + 1)) ++dots;
  EXPECT_EQ(dots, 6u);
  EXPECT_TRUE(holds(svg, ">ring 2 (2 bodies)</text>")) << svg;
}

TEST(InspectSvgPicture, WithoutTheRingSummaryEveryBodyHasTheColourOfRingOne) {
  const std::string svg = svg_picture("ring.ini", five_bodies({0, 0, 0}), nullptr);
  EXPECT_TRUE(holds(svg, group(1, kRing1xy + kRing2xy))) << svg;
  EXPECT_TRUE(holds(svg, group(1, kRing1xz + kRing2xz))) << svg;
  EXPECT_FALSE(holds(svg, hex_colour(ring_colour(2)))) << svg;
  EXPECT_TRUE(holds(svg, ">bodies 2-5 (rings not known)</text>")) << svg;
}

// Ticks at multiples of half the half-width, 1 length unit (2 AU) apart, 100 px apart:
// under the x-y panel (bottom edge at y = 470) x = -2 .. 2 stand at x = 100 .. 500.
TEST(InspectSvgPicture, TicksInLengthUnitsAndAu) {
  const std::string svg = svg_picture("ring.ini", five_bodies({0, 0, 0}), nullptr);
  const char* const xs[5] = {"100.00", "200.00", "300.00", "400.00", "500.00"};
  const char* const values[5] = {"-2", "-1", "0", "1", "2"};
  const char* const au[5] = {"-4", "-2", "0", "2", "4"};
  for (int k = 0; k < 5; ++k) {
    const std::string label = std::string("<text x=\"") + xs[k] + "\" y=\"487.0\" text-anchor=\"middle\">" +
                              values[k] + "</text><text x=\"" + xs[k] + "\" y=\"500.0\" text-anchor=\"middle\">" +
                              au[k] + " AU</text>\n";
    EXPECT_TRUE(holds(svg, label)) << label << "\nis not in\n" << svg;
  }
}

// The picture is drawn about the central body: moved by (10, -20, 5) length units, the
// structure has the same dots and marks; only the ticks' values follow it.
TEST(InspectSvgPicture, TheSameDotsWhereverTheStructureStands) {
  const InitialData moved = five_bodies({10, -20, 5});
  const RingMembership rings = two_rings();
  ASSERT_EQ(svg_refusal(moved), "");
  const std::string svg = svg_picture("ring.ini", moved, &rings);
  for (const std::string& part : {group(1, kRing1xy), group(2, kRing2xy), group(1, kRing1xz), group(2, kRing2xz),
                                  kCentralMarks[0], kCentralMarks[1]})
    EXPECT_TRUE(holds(svg, part)) << part << "\nis not in\n" << svg;
  EXPECT_TRUE(holds(svg, "text-anchor=\"middle\">12</text>")) << svg;  // x = 10 + 2 at the right edge
}

}  // namespace
}  // namespace korvane2::inspect
