// The structure as an SVG picture: x-y and x-z projections side by side, bodies coloured
// by ring, the central body marked at each panel's centre, axes, a legend of the rings.
#pragma once

#include <array>
#include <string>

#include "inspect/judge/initial_data_reader.hpp"
#include "inspect/exports/ring_colours.hpp"
#include "inspect/judge/ring_membership.hpp"

namespace korvane2::inspect {

// Where the panels stand on the picture, in pixels (user units of the SVG).
struct SvgGeometry {
  static constexpr double kPanelSize = 400.0;
  static constexpr double kPanelTop = 70.0;
  static constexpr std::array<double, 2> kPanelLeft{100.0, 600.0};
  static constexpr double kWidth = 1040.0;

  // Centre of panel p (0: x-y, 1: x-z), where the central body is drawn.
  static double centre_x(int panel) { return kPanelLeft[static_cast<std::size_t>(panel)] + kPanelSize / 2.0; }
  static double centre_y() { return kPanelTop + kPanelSize / 2.0; }
};

// Why the structure cannot be drawn, or nothing: a body whose offset from the central
// body overflows or leaves no finite scale, or a central body so far from the origin that
// the axes' ticks cannot be told apart.
std::string svg_refusal(const InitialData& data);

// The whole picture, of a structure that svg_refusal does not refuse. `rings` may be
// null: all bodies then have the colour of ring 1.
std::string svg_picture(const std::string& title, const InitialData& data, const RingMembership* rings);

}  // namespace korvane2::inspect
