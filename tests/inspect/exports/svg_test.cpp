// The picture of the structure rendered by a real SVG renderer (rsvg-convert) and read
// back pixel by pixel: the central body at the centre of both panels, a ring of Incl = 0
// and Ctilt = 0 flat in the x-z panel (and not flat when inclined), and every ring in
// its colour. Where rsvg-convert is not installed the tests fail with one line naming
// the package.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "inspect/exports/ring_colours.hpp"
#include "inspect/exports/svg_picture.hpp"
#include "support/needed_program.hpp"
#include "support/parameter_file.hpp"
#include "support/png_image.hpp"
#include "support/program_run.hpp"

namespace korvane2::testing {
namespace {

using inspect::SvgGeometry;

struct Pixels {
  int count = 0;
  double sumX = 0, sumY = 0;
  int top = 1 << 30, bottom = -1;
  void add(int x, int y) {
    ++count;
    sumX += x + 0.5;
    sumY += y + 0.5;
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
};

// The pixels of exactly one colour inside a panel, leaving out its frame.
Pixels in_panel(const Image& img, int panel, const Rgb& colour) {
  Pixels p;
  const int left = static_cast<int>(SvgGeometry::kPanelLeft[static_cast<std::size_t>(panel)]) + 3;
  const int top = static_cast<int>(SvgGeometry::kPanelTop) + 3;
  const int size = static_cast<int>(SvgGeometry::kPanelSize) - 6;
  for (int y = top; y < top + size && y < img.height; ++y)
    for (int x = left; x < left + size && x < img.width; ++x)
      if (img.at(x, y) == colour) p.add(x, y);
  return p;
}

class InspectSvg : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = missing_program("rsvg-convert", "librsvg2-bin");
    if (!missing.empty()) FAIL() << missing;
  }
  // Builds the structure, draws it with the ring summary and renders the picture.
  Image picture(const ParameterFile& p) {
    dir_.write("Korvane2.dat", p.text());
    const ProgramResult run = run_korvane2(dir_);
    EXPECT_EQ(run.status, 0) << run.err;
    const ProgramResult r = run_inspect(dir_, RunOptions{.args = {"--rings", "rngtbout.dat", "--svg", "s.svg", "ring.ini"}});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const std::string command = "rsvg-convert -o '" + dir_.file("s.png") + "' '" + dir_.file("s.svg") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return decode_png(dir_.read("s.png"));
  }

  TempDir dir_;
};

// Three flat rings: no tilt between the bodies and no inclination of the structure. Each
// ring then closes with its bodies two angle steps apart, so its body count is odd (13,
// 23 and 33 bodies at 1, 1.8 and 2.6 AU) lest two bodies fall on one place.
ParameterFile flat_rings() {
  return ParameterFile().set("NRing", "3").set("N30", "13").set("dRr", "0.8").set("Ctilt", "0.0").set("Incl", "0.0");
}

TEST_F(InspectSvg, CentralBodyLiesAtTheCentreOfEachPanel) {
  const Image img = picture(flat_rings());
  ASSERT_GT(img.width, 0);
  for (int panel : {0, 1}) {
    const Pixels mark = in_panel(img, panel, inspect::kCentralBodyColour);
    ASSERT_GT(mark.count, 20) << "panel " << panel;
    EXPECT_NEAR(mark.sumX / mark.count, SvgGeometry::centre_x(panel), 0.5) << "panel " << panel;
    EXPECT_NEAR(mark.sumY / mark.count, SvgGeometry::centre_y(), 0.5) << "panel " << panel;
    EXPECT_LT(mark.bottom - mark.top, 12) << "panel " << panel;  // one small mark, nothing else in black
  }
}

TEST_F(InspectSvg, EveryRingHasItsColourAndFlatRingsLieOnTheXAxisOfTheXZPanel) {
  const Image img = picture(flat_rings());
  ASSERT_GT(img.width, 0);
  for (int ring = 1; ring <= 3; ++ring) {
    const Pixels xy = in_panel(img, 0, inspect::ring_colour(ring));
    const Pixels xz = in_panel(img, 1, inspect::ring_colour(ring));
    // 13, 23 and 33 dots of a few pixels each.
    EXPECT_GT(xy.count, (3 + 10 * ring) * 4) << "ring " << ring;
    EXPECT_GT(xz.count, 0) << "ring " << ring;
    // In x-y the rings spread over the panel; in x-z they are a line through the centre.
    EXPECT_GT(xy.bottom - xy.top, 100) << "ring " << ring;
    EXPECT_GE(xz.top, SvgGeometry::centre_y() - 4) << "ring " << ring;
    EXPECT_LE(xz.bottom, SvgGeometry::centre_y() + 4) << "ring " << ring;
  }
  EXPECT_NE(inspect::ring_colour(1), inspect::ring_colour(2));
}

TEST_F(InspectSvg, InclinedRingsAreNotFlatInTheXZPanel) {
  const Image img = picture(flat_rings().set("Incl", "0.6"));
  ASSERT_GT(img.width, 0);
  // The outer ring, 5.2 AU across in x-y, tilted by 0.6 rad: sin 0.6 of its extent in z.
  const Pixels xz = in_panel(img, 1, inspect::ring_colour(3));
  EXPECT_GT(xz.bottom - xz.top, 100);
}

}  // namespace
}  // namespace korvane2::testing
