// The structure as one self-contained HTML page: the bodies' data embedded, the script
// and the styles inline, nothing loaded from elsewhere, so that it opens from a file with
// the network off. Every body is a point coloured by its ring; dragging turns the
// structure, the wheel zooms, pointing at a body shows its record.
//
// The page's address fixes a view: "#view=V&zoom=Z&arrows=1&order=1" (V one of x, y, z,
// oblique, the default; Z > 0, default 1; arrows=1 draws the velocities, order=1 each
// ring's body order). The canvas, W by H CSS pixels, shows a body at (x, y, z) of the
// file (its barycentric frame) at
//
//   column W/2 + s (r . p),  row H/2 - s (u . p),  s = Z * 0.45 * min(W, H) / E,
//
// counted from the canvas's top left corner, with E the largest distance of a body from
// the origin (1 when every body is at it) and r and u the screen's right and up:
//
//   view z: r = x, u = y     view y: r = x, u = z     view x: r = y, u = z
//   oblique: r = x, u = (0, 1/2, sqrt(3)/2), the x-y plane seen from 30 degrees above.
//
// A body is a disc of diameter 4 px times its radius over the smallest positive radius,
// within 4 and 16 px (4 px for a body of radius 0), nearer bodies in front.
#pragma once

#include <string>

#include "inspect/judge/initial_data_reader.hpp"
#include "inspect/judge/ring_membership.hpp"

namespace korvane2::inspect {

// Where the page lays out its parts, in CSS pixels: the title bar across the top, the
// side panel on the right, the canvas in the rest of the window.
struct HtmlLayout {
  static constexpr int kHeaderHeight = 56;
  static constexpr int kSideWidth = 300;
};

// The whole page. `rings` may be null: all bodies then have the colour of ring 1.
std::string html_page(const std::string& title, const InitialData& data, const RingMembership* rings);

}  // namespace korvane2::inspect
