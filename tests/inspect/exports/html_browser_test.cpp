// The page of korvane2-inspect --html opened in a real browser: Debian's chromium,
// headless and software-rendered. With a view fixed by the page's address, the ring's
// colour stands at the pixels where the projection documented in inspect/exports/html_page.hpp
// puts bodies of every ring, computed here from the initial-data file, and the
// background at pixels far from every body; the status the page writes once drawn says
// how many bodies it drew, how many rings it knows and that no script failed; a pointer
// over a body shows its record. Where chromium is not installed the tests fail with one
// line naming the package.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "inspect/exports/html_page.hpp"
#include "inspect/exports/ring_colours.hpp"
#include "support/case_name.hpp"
#include "support/initial_data.hpp"
#include "support/needed_program.hpp"
#include "support/parameter_file.hpp"
#include "support/png_image.hpp"
#include "support/program_run.hpp"

namespace korvane2::testing {
namespace {

using inspect::HtmlLayout;
using Vec = std::array<double, 3>;

double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The data-* attributes of the page's status element in a dump of its DOM.
std::map<std::string, std::string> status_of(const std::string& dom) {
  std::map<std::string, std::string> status;
  const std::size_t begin = dom.find("<div id=\"status\"");
  if (begin == std::string::npos) return status;
  const std::size_t end = dom.find('>', begin);
  for (std::size_t at = dom.find(" data-", begin); at < end; at = dom.find(" data-", at + 1)) {
    const std::size_t equals = dom.find("=\"", at), close = dom.find('"', equals + 2);
    status[dom.substr(at + 6, equals - at - 6)] = dom.substr(equals + 2, close - equals - 2);
  }
  return status;
}

struct Point {
  double x, y;
};

double distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

class InspectHtmlBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = missing_program("chromium", "chromium");
    if (!missing.empty()) FAIL() << missing;
    // Three rings of 12, 18 and 24 bodies, inclined by 0.6 rad, so that every view differs.
    dir_.write("Korvane2.dat", ParameterFile().set("NRing", "3").set("Incl", "0.6").text());
    const ProgramResult run = run_korvane2(dir_);
    ASSERT_EQ(run.status, 0) << run.err;
    data_ = read_written_initial_data(dir_.read("ring.ini"));
    ASSERT_TRUE(data_.complete) << data_.failure;
    ring_of_.assign(1, 0);
    int ring = 0;
    for (const SummaryRecord& record : read_ring_summary(dir_.read("rngtbout.dat"))) {
      ++ring;
      ring_of_.insert(ring_of_.end(), static_cast<std::size_t>(record.N3), ring);
    }
    ASSERT_EQ(ring_of_.size(), data_.bodies.size());
  }

  void write_page(const std::vector<std::string>& inspectArgs) {
    const ProgramResult page = run_inspect(dir_, RunOptions{.args = inspectArgs});
    EXPECT_EQ(page.status, 0) << page.err;
  }

  // Opens the page at the address's fragment in a window of the size given, with the
  // browser's options `output` (a screenshot or a dump of the DOM).
  ProgramResult open_page(const std::string& fragment, int width, int height, const std::string& output) {
    const std::string command = "exec timeout 120 bash " KORVANE2_SOURCE_DIR "/tools/headless-chromium.sh "
                                "\"$0/profile\" --virtual-time-budget=5000 --window-size=" + std::to_string(width) +
                                "," + std::to_string(height) + " " + output + " \"file://$0/s.html#" + fragment + "\"";
    const ProgramResult r = run_program("/bin/sh", dir_, RunOptions{.args = {"-c", command, dir_.path()}});
    EXPECT_EQ(r.status, 0) << r.err;
    return r;
  }

  // The largest distance of a body from the origin.
  double extent() const {
    double e = 0.0;
    for (const WrittenBody& b : data_.bodies) e = std::max(e, std::hypot(b.x(0), b.x(1), b.x(2)));
    return e;
  }

  TempDir dir_;
  WrittenInitialData data_;
  std::vector<int> ring_of_;  // per body: 0 for the central body, else its ring
};

struct ViewCase {
  const char* name;
  const char* fragment;
  double zoom;
  Vec right, up;  // the screen's right and up in the file's axes
  int width, height;
};
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class InspectHtmlView : public InspectHtmlBrowser, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(InspectHtmlView, DrawsEveryRingWhereTheProjectionPutsIt) {
  const ViewCase& c = GetParam();
  write_page({"--rings", "rngtbout.dat", "--html", "s.html", "ring.ini"});
  open_page(c.fragment, c.width, c.height, "--screenshot=\"$0/s.png\"");
  const Image image = decode_png(dir_.read("s.png"));
  ASSERT_EQ(image.width, c.width);
  ASSERT_EQ(image.height, c.height);

  // The canvas: the window but the title bar and the side panel.
  const double left = 0.0, top = HtmlLayout::kHeaderHeight;
  const double width = c.width - HtmlLayout::kSideWidth, height = c.height - HtmlLayout::kHeaderHeight;
  const double scale = c.zoom * 0.45 * std::min(width, height) / extent();
  std::vector<Point> at;
  for (const WrittenBody& b : data_.bodies) {
    const Vec p{b.x(0), b.x(1), b.x(2)};
    at.push_back({left + width / 2 + scale * dot(c.right, p), top + height / 2 - scale * dot(c.up, p)});
  }
  // Away from the edges and from the scale bar and the axes in the bottom corners.
  auto clear_of_guides = [&](const Point& p) {
    return p.x > left + 20 && p.x < left + width - 20 && p.y > top + 20 && p.y < top + height - 100;
  };

  // Bodies whose disc (4 px) no body of another ring, nor the central body's mark, covers.
  std::map<int, int> checked;
  for (std::size_t j = 1; j < at.size(); ++j) {
    if (!clear_of_guides(at[j]) || distance(at[j], at[0]) < 24) continue;
    bool alone = true;
    for (std::size_t k = 1; k < at.size(); ++k)
      if (ring_of_[k] != ring_of_[j] && distance(at[j], at[k]) < 10) alone = false;
    if (!alone || checked[ring_of_[j]] >= 3) continue;
    ++checked[ring_of_[j]];
    const Rgb want = inspect::ring_colour(ring_of_[j]);
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const Rgb got = image.at(static_cast<int>(at[j].x) + dx, static_cast<int>(at[j].y) + dy);
        bool near = true;
        for (int k = 0; k < 3; ++k) near = near && std::abs(got[k] - want[k]) <= 8;
        found = found || near;
      }
    EXPECT_TRUE(found) << "body " << j + 1 << " of ring " << ring_of_[j] << " is not drawn at (" << at[j].x << ", "
                       << at[j].y << ")";
  }
  for (int ring = 1; ring <= 3; ++ring) EXPECT_GT(checked[ring], 0) << "no body of ring " << ring << " to check";

  // The background on a grid of pixels far from every body.
  int empty = 0;
  for (double y = top + 24; y < top + height - 100; y += 16)
    for (double x = left + 24; x < left + width - 24; x += 16) {
      bool far = distance({x, y}, at[0]) > 30;
      for (const Point& p : at) far = far && distance({x, y}, p) > 12;
      if (!far) continue;
      ++empty;
      const Rgb got = image.at(static_cast<int>(x), static_cast<int>(y));
      EXPECT_EQ(got, (Rgb{255, 255, 255})) << "something drawn at (" << x << ", " << y << ")";
    }
  EXPECT_GT(empty, 100);
}

const double kHalfRootThree = std::sqrt(3.0) / 2.0;

INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectHtmlView,
    ::testing::Values(ViewCase{"AlongZ", "view=z&zoom=1", 1.0, {1, 0, 0}, {0, 1, 0}, 900, 700},
                      ViewCase{"AlongXZoomed", "view=x&zoom=1.4", 1.4, {0, 1, 0}, {0, 0, 1}, 800, 800},
                      ViewCase{"ObliqueByDefault", "zoom=0.8", 0.8, {1, 0, 0}, {0, 0.5, kHalfRootThree}, 1000, 640}),
    CaseName());

struct StatusCase {
  const char* name;
  std::vector<std::string> inspectArgs;
  const char* fragment;
  const char* rings;
};
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class InspectHtmlStatus : public InspectHtmlBrowser, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(InspectHtmlStatus, SaysEveryBodyIsDrawnWithoutAScriptError) {
  const StatusCase& c = GetParam();
  write_page(c.inspectArgs);
  const ProgramResult r = open_page(c.fragment, 1000, 700, "--dump-dom");
  std::map<std::string, std::string> status = status_of(r.out);
  ASSERT_FALSE(status.empty()) << r.out.substr(0, 2000);
  EXPECT_EQ(status["errors"], "0") << status["error-text"];
  EXPECT_GE(std::atoi(status["drawn"].c_str()), 1);
  EXPECT_EQ(status["bodies"], std::to_string(data_.bodies.size()));
  EXPECT_EQ(status["rings"], c.rings);
}

INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectHtmlStatus,
    ::testing::Values(StatusCase{"RingsArrowsAndOrder", {"--rings", "rngtbout.dat", "--html", "s.html", "ring.ini"},
                                 "view=y&arrows=1&order=1", "3"},
                      StatusCase{"NoRingSummary", {"--html", "s.html", "ring.ini"}, "arrows=1&order=1", "0"}),
    CaseName());

// Pointing at a body: a pointer moved over the place where the projection puts the body
// of ring 2 farthest from every other body (the canvas's size known only in the browser,
// so a script added to the page turns the body's place into pixels) shows its record.
TEST_F(InspectHtmlBrowser, PointingAtABodyShowsItsNumberAndRing) {
  write_page({"--rings", "rngtbout.dat", "--html", "s.html", "ring.ini"});
  // View z: x to the right, y up, in units of the extent.
  const double e = extent();
  std::size_t body = 0;
  double room = 0.0;
  for (std::size_t j = 1; j < data_.bodies.size(); ++j) {
    if (ring_of_[j] != 2) continue;
    double nearest = 1e300;
    for (std::size_t k = 0; k < data_.bodies.size(); ++k)
      if (k != j)
        nearest = std::min(nearest, std::hypot(data_.bodies[j].x(0) - data_.bodies[k].x(0),
                                               data_.bodies[j].x(1) - data_.bodies[k].x(1)) / e);
    if (nearest > room) {
      room = nearest;
      body = j;
    }
  }
  ASSERT_GT(room, 0.08);  // at least 18 px at the canvas's smallest side, 500 px, below
  const std::string harness =
      "<script>\nsetTimeout(function () {\n"
      "  var canvas = document.getElementById('view'), box = canvas.getBoundingClientRect();\n"
      "  var scale = 0.45 * Math.min(box.width, box.height);\n"
      "  canvas.dispatchEvent(new PointerEvent('pointermove', {bubbles: true,\n"
      "    clientX: box.left + box.width / 2 + scale * " + std::to_string(data_.bodies[body].x(0) / e) + ",\n"
      "    clientY: box.top + box.height / 2 - scale * " + std::to_string(data_.bodies[body].x(1) / e) + "}));\n"
      "}, 100);\n</script>\n";
  std::string page = dir_.read("s.html");
  page.insert(page.rfind("</body>"), harness);
  dir_.write("s.html", page);
  const ProgramResult r = open_page("view=z", 1000, 700, "--dump-dom");
  const std::map<std::string, std::string> status = status_of(r.out);
  ASSERT_EQ(status.count("canvas"), 1u) << r.out.substr(0, 2000);
  EXPECT_GE(std::min(std::atoi(status.at("canvas").c_str()),
                     std::atoi(status.at("canvas").substr(status.at("canvas").find('x') + 1).c_str())),
            500);
  EXPECT_NE(r.out.find("<p>body " + std::to_string(body + 1) + " of the file, ring 2</p>"), std::string::npos)
      << r.out.substr(r.out.find("<div id=\"pointed\">"), 400);
}

}  // namespace
}  // namespace korvane2::testing
