// The page of korvane2-inspect --html as a file: it names nothing outside itself, holds
// every body's numbers as the initial-data file gives them (to float precision), each
// body's ring and the colours of the SVG picture; a page that cannot be written, or has
// no body to draw, ends the inspection with status 2.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/case_name.hpp"
#include "support/initial_data.hpp"
#include "support/parameter_file.hpp"
#include "support/program_run.hpp"

namespace korvane2::testing {
namespace {

// The raw text of a field of the page's data object: a string's characters, or a number
// or an array as written.
std::string json_field(const std::string& page, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  const std::size_t at = page.find(key);
  if (at == std::string::npos) {
    ADD_FAILURE() << "the page has no field " << name;
    return "";
  }
  std::size_t begin = at + key.size(), end = begin;
  if (page[begin] == '"') {
    end = page.find('"', ++begin);
  } else if (page[begin] == '[') {
    for (int depth = 0; end < page.size(); ++end) {
      depth += page[end] == '[' ? 1 : page[end] == ']' ? -1 : 0;
      if (depth == 0) break;
    }
    ++end;
  } else {
    end = page.find_first_of(",}", begin);
  }
  return page.substr(begin, end - begin);
}

// Every occurrence of the text after `before` up to the next `"`.
std::vector<std::string> quoted_after(const std::string& text, const std::string& before) {
  std::vector<std::string> found;
  for (std::size_t at = text.find(before); at != std::string::npos; at = text.find(before, at + 1)) {
    const std::size_t begin = at + before.size();
    found.push_back(text.substr(begin, text.find('"', begin) - begin));
  }
  return found;
}

// Little-endian 32-bit floats from base64 in the alphabet A-Z a-z 0-9 - _.
std::vector<float> floats_of(const std::string& text) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::vector<std::uint8_t> bytes;
  std::uint32_t bits = 0;
  int held = 0;
  for (char c : text) {
    if (c == '=') break;
    const std::size_t value = alphabet.find(c);
    if (value == std::string::npos) {
      ADD_FAILURE() << "not base64: " << c;
      return {};
    }
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes.push_back(static_cast<std::uint8_t>(bits >> held));
    }
  }
  std::vector<float> floats;
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
    floats.push_back(std::bit_cast<float>(std::uint32_t{bytes[i]} | std::uint32_t{bytes[i + 1]} << 8 |
                                          std::uint32_t{bytes[i + 2]} << 16 | std::uint32_t{bytes[i + 3]} << 24));
  EXPECT_EQ(bytes.size() % 4, 0u);
  return floats;
}

class InspectHtml : public ::testing::Test {
 protected:
  // Three rings of 12, 18 and 24 bodies, inclined.
  void SetUp() override {
    dir_.write("Korvane2.dat", ParameterFile().set("NRing", "3").set("Incl", "0.4").text());
    const ProgramResult run = run_korvane2(dir_);
    ASSERT_EQ(run.status, 0) << run.err;
    data_ = read_written_initial_data(dir_.read("ring.ini"));
    ASSERT_TRUE(data_.complete) << data_.failure;
  }

  std::string page(const std::vector<std::string>& args) {
    const ProgramResult r = run_inspect(dir_, RunOptions{.args = args});
    EXPECT_EQ(r.status, 0) << r.err;
    return dir_.read("s.html");
  }

  TempDir dir_;
  WrittenInitialData data_;
};

TEST_F(InspectHtml, NamesNothingOutsideItselfWhateverTheFileIsCalled) {
  // A name that would break out of the markup and the script, were it not escaped.
  ASSERT_EQ(std::rename(dir_.file("ring.ini").c_str(), dir_.file("<script>&'\"x.ini").c_str()), 0);
  const std::string html = page({"--rings", "rngtbout.dat", "--html", "s.html", "<script>&'\"x.ini"});
  ASSERT_GT(html.size(), 1000u);
  for (const char* reference : {"http:", "https:", "ftp:", "file:", "//", "src=", "href=", "url(", "@import",
                                "<link", "<img", "<iframe", "<object", "<embed", "fetch(", "XMLHttpRequest",
                                "WebSocket", "EventSource", "sendBeacon", "import(", "Worker("})
    EXPECT_EQ(html.find(reference), std::string::npos) << "the page holds " << reference;
  // The error catcher, the data and the view: three scripts, and no other.
  std::size_t scripts = 0;
  for (std::size_t at = html.find("<script"); at != std::string::npos; at = html.find("<script", at + 1)) ++scripts;
  EXPECT_EQ(scripts, 3u);
  EXPECT_NE(html.find("<h1>&lt;script&gt;&amp;'&quot;x.ini</h1>"), std::string::npos);
  EXPECT_NE(html.find(R"("title":"\u003cscript\u003e\u0026'\"x.ini")"), std::string::npos);
}

TEST_F(InspectHtml, HoldsEveryBodyAsTheFileGivesIt) {
  const std::string html = page({"--rings", "rngtbout.dat", "--html", "s.html", "ring.ini"});
  const std::size_t bodies = data_.bodies.size();
  ASSERT_EQ(bodies, 1u + 12u + 18u + 24u);
  EXPECT_EQ(json_field(html, "bodies"), std::to_string(bodies));
  EXPECT_EQ(json_field(html, "rings"), "3");
  EXPECT_EQ(json_field(html, "ringRuns"), "[[0,1],[1,12],[2,18],[3,24]]");
  const std::vector<float> mass = floats_of(json_field(html, "mass")), radius = floats_of(json_field(html, "radius"));
  const std::vector<float> position = floats_of(json_field(html, "position"));
  const std::vector<float> velocity = floats_of(json_field(html, "velocity"));
  ASSERT_EQ(mass.size(), bodies);
  ASSERT_EQ(radius.size(), bodies);
  ASSERT_EQ(position.size(), 3 * bodies);
  ASSERT_EQ(velocity.size(), 3 * bodies);
  for (std::size_t j = 0; j < bodies; ++j) {
    const WrittenBody& b = data_.bodies[j];
    EXPECT_EQ(mass[j], static_cast<float>(b.m())) << "body " << j + 1;
    EXPECT_EQ(radius[j], static_cast<float>(b.rad())) << "body " << j + 1;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(position[3 * j + static_cast<std::size_t>(k)], static_cast<float>(b.x(k))) << "body " << j + 1;
      EXPECT_EQ(velocity[3 * j + static_cast<std::size_t>(k)], static_cast<float>(b.v(k))) << "body " << j + 1;
    }
  }
  // One length unit in AU, from the trailer: Runit / 1 AU.
  EXPECT_DOUBLE_EQ(std::stod(json_field(html, "lengthUnitAu")), data_.trailer.Runit() / 149597870691.0);
}

TEST_F(InspectHtml, ColoursEveryRingAsTheSvgPictureDoes) {
  const std::string html = page({"--rings", "rngtbout.dat", "--html", "s.html", "--svg", "s.svg", "ring.ini"});
  const std::vector<std::string> pageColours = quoted_after(json_field(html, "legend"), "\"colour\":\"");
  const std::vector<std::string> svgColours = quoted_after(dir_.read("s.svg"), "width=\"12\" height=\"12\" fill=\"");
  ASSERT_EQ(pageColours.size(), 4u);  // the central body and three rings
  EXPECT_EQ(pageColours, svgColours);
  EXPECT_EQ(pageColours[0], "#000000");
}

TEST_F(InspectHtml, WithoutTheRingSummaryDrawsEveryOtherBodyAsOneRing) {
  const std::string html = page({"--html", "s.html", "ring.ini"});
  EXPECT_EQ(json_field(html, "rings"), "0");
  EXPECT_EQ(json_field(html, "ringRuns"), "[[0,1],[1,54]]");
}

// A file of a header and a trailer and no body: neither picture is written.
TEST(InspectHtmlNoBody, NeitherPictureIsWrittenAndTheStatusIsTwo) {
  TempDir dir;
  std::string text;
  for (int item = 0; item < 24 + 15; ++item) text += item == 24 ? "\n0 " : "0 ";
  dir.write("none.ini", text + "\n");
  const ProgramResult r = run_inspect(dir, RunOptions{.args = {"--svg", "s.svg", "--html", "s.html", "none.ini"}});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("korvane2-inspect: no bodies to draw in s.svg\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("korvane2-inspect: no bodies to draw in s.html\n"), std::string::npos) << r.err;
  EXPECT_FALSE(dir.exists("s.svg"));
  EXPECT_FALSE(dir.exists("s.html"));
}

struct UnwritableCase {
  const char* name;
  const char* page;
  const char* message;
};
void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class InspectHtmlUnwritable : public InspectHtml, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(InspectHtmlUnwritable, EndsWithStatusTwoAfterTheReport) {
  const UnwritableCase& c = GetParam();
  const ProgramResult r = run_inspect(dir_, RunOptions{.args = {"--html", c.page, "ring.ini"}});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("checks hold"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectHtmlUnwritable,
    ::testing::Values(UnwritableCase{"FolderNotThere", "no-such-dir/p.html", "cannot write no-such-dir/p.html"},
                      UnwritableCase{"AFolder", ".", "cannot write ."}),
    CaseName());

}  // namespace
}  // namespace korvane2::testing
