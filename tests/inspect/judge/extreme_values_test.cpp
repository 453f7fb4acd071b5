// Initial-data files edited to hold values near the largest double: korvane2-inspect
// refuses to draw what no finite scale holds (status 1, nothing written, at once rather
// than looping over ticks), prints "overflow" where a sum or a distance of such values
// overflows, never "nan", and runs with its standard output closed without writing its
// report into a file it writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.hpp"
#include "support/parameter_file.hpp"
#include "support/program_run.hpp"

namespace korvane2::testing {
namespace {

// Replaces item `item` (1..3) of line `line` (from 1) of an initial-data file, where every
// real stands in a field of 25 characters.
std::string with_item(const std::string& bytes, int line, int item, const std::string& field) {
  std::size_t start = 0;
  for (int l = 1; l < line; ++l) start = bytes.find('\n', start) + 1;
  std::string edited = bytes;
  edited.replace(start + static_cast<std::size_t>(item - 1) * 25, 25, field);
  return edited;
}

// Body b's record begins on line 9 + 5 (b - 1): mass, x, y on its first line.
int first_line_of_body(int b) { return 9 + 5 * (b - 1); }

struct PictureCase {
  std::string name;
  std::string parameters;
  int body;  // whose x is replaced
  std::string x;
  std::string said;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class InspectUndrawable : public ::testing::TestWithParam<PictureCase> {};

TEST_P(InspectUndrawable, IsRefusedWithStatusOneAndNoPicture) {
  const PictureCase& c = GetParam();
  TempDir dir;
  dir.write("Korvane2.dat", c.parameters);
  ASSERT_EQ(run_korvane2(dir).status, 0);
  dir.write("edited.ini", with_item(dir.read("ring.ini"), first_line_of_body(c.body), 2, c.x));
  const ProgramResult r = run_inspect(dir, {.args = {"--svg", "s.svg", "edited.ini"}});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "korvane2-inspect: the --svg picture s.svg is not drawn: " + c.said + "\n");
  EXPECT_FALSE(dir.exists("s.svg"));
  EXPECT_EQ(r.out.find("nan"), std::string::npos) << r.out;
}

// All ring bodies massless (Fcen 1): the scale is set by the central body alone.
const std::string kTracers = ParameterFile().set("Fcen", "1.0").text();

INSTANTIATE_TEST_SUITE_P(
    Table, InspectUndrawable,
    ::testing::Values(
        PictureCase{"BodyBeyondAnyScale", ParameterFile().text(), 2, "   1.700000000000000E+308",
                    "body 2 lies 1.7e+308 length units from the central body, too far for a finite scale"},
        PictureCase{"CentralBodyNearTheLargestDouble", ParameterFile().text(), 1, "  -1.700000000000000E+308",
                    "body 2 lies 1.7e+308 length units from the central body, too far for a finite scale"},
        PictureCase{"CentralBodyFarFromTheOriginAloneOnItsScale", kTracers, 1, "   1.000000000000000E+020",
                    "the central body lies at x = 1e+20, too far from the origin for the axes' ticks at steps of "
                    "0.5"}),
    CaseName());

// A ring whose mean distance overflows is said to overflow, in its columns.
TEST(InspectOverflow, TheRingTableSaysOverflowWhereADistanceOverflows) {
  TempDir dir;
  dir.write("Korvane2.dat", ParameterFile().text());
  ASSERT_EQ(run_korvane2(dir).status, 0);
  dir.write("edited.ini", with_item(dir.read("ring.ini"), first_line_of_body(2), 2, "   1.700000000000000E+308"));
  const ProgramResult r = run_inspect(dir, {.args = {"--rings", "rngtbout.dat", "edited.ini"}});
  EXPECT_EQ(r.status, 1) << r.err;  // the barycentre is far from zero
  EXPECT_EQ(r.out.find("nan"), std::string::npos) << r.out;
  const std::size_t table = r.out.find("\n  ring  bodies ");
  ASSERT_NE(table, std::string::npos) << r.out;
  const std::size_t start = r.out.find('\n', table + 1) + 1;
  const std::string heading = r.out.substr(table + 1, start - table - 2);
  const std::string ring1 = r.out.substr(start, r.out.find('\n', start) - start);
  // The mean distance from body 1 and its value in AU, each in its column.
  EXPECT_EQ(ring1.size(), heading.size()) << ring1;
  EXPECT_EQ(ring1.substr(ring1.size() - 21), "  overflow   overflow") << ring1;
}

// With standard output closed, the report goes nowhere instead of into the first file
// the inspector writes.
TEST(InspectStandardStreams, AClosedStandardOutputIsNotThePicture) {
  TempDir dir;
  dir.write("Korvane2.dat", ParameterFile().text());
  ASSERT_EQ(run_korvane2(dir).status, 0);
  EXPECT_EQ(run_inspect(dir, {.args = {"--svg", "s.svg", "ring.ini"}, .closed = {1}}).status, 0);
  const std::string picture = dir.read("s.svg");
  EXPECT_EQ(picture.rfind("<?xml", 0), 0u) << picture.substr(0, 80);
  EXPECT_EQ(picture.find("Initial-data file"), std::string::npos);
}

}  // namespace
}  // namespace korvane2::testing
