// korvane2-inspect on initial-data files made by korvane2: every check holds on what the
// program writes, the summary agrees with the physics of the rings, each single fault
// edited into the file fails its check with status 1, and a file that cannot be read
// ends with status 2 naming the line and the item.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.hpp"
#include "support/golden_runs.hpp"
#include "support/initial_data.hpp"
#include "support/parameter_file.hpp"
#include "support/program_run.hpp"
#include "support/text_files.hpp"

namespace korvane2::testing {
namespace {

constexpr double kG = 6.67259e-11;
constexpr double kAU = 149597870691.0;
constexpr double kPi = 3.141592653589793;

// Two rings about a star of 1.998e30 kg: 12 bodies at 1 AU and 18 at 1.5 AU, each body
// of (2e30 - 1.998e30) / 12 kg.
ParameterFile two_rings() { return ParameterFile().set("NRing", "2"); }

std::vector<std::string> lines_of(const std::string& text) { return split_lines(text); }

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// Replaces the `index`-th number (from 0) of a line, keeping the others.
std::string with_token(const std::string& line, int index, const std::string& text) {
  std::istringstream in(line);
  std::vector<std::string> tokens;
  for (std::string t; in >> t;) tokens.push_back(t);
  tokens.at(static_cast<std::size_t>(index)) = text;
  std::string out;
  for (const auto& t : tokens) out += "   " + t;
  return out;
}

// The writer's layout: header lines 1-8 (items 1-3, 4-6, 7-9, 10-12, 13-15, 16-19,
// 20-22, 23-24), five lines of three items per body, three trailer lines (1-4, 5-9,
// 10-15); numbers here are 1-based items.
std::pair<int, int> header_place(int item) {
  if (item <= 15) return {(item - 1) / 3, (item - 1) % 3};
  if (item <= 19) return {5, item - 16};
  if (item <= 22) return {6, item - 20};
  return {7, item - 23};
}
std::pair<int, int> body_place(int body, int item) { return {8 + 5 * (body - 1) + (item - 1) / 3, (item - 1) % 3}; }
std::pair<int, int> trailer_place(int NB, int item) {
  const int first = 8 + 5 * NB;
  if (item <= 4) return {first, item - 1};
  if (item <= 9) return {first + 1, item - 5};
  return {first + 2, item - 10};
}

// The cells of a ring's row in the summary's ring table.
std::vector<std::string> ring_row(const std::string& out, int ring) {
  std::istringstream rows(out.substr(out.find("\nRings (")));
  for (std::string row; std::getline(rows, row);) {
    std::istringstream in(row);
    std::vector<std::string> cells;
    for (std::string c; in >> c;) cells.push_back(c);
    if (!cells.empty() && cells[0] == std::to_string(ring)) return cells;
  }
  return {};
}

using Edit = std::function<void(std::vector<std::string>&)>;

Edit set_item(std::pair<int, int> place, std::string text) {
  return [=](std::vector<std::string>& lines) {
    auto& line = lines.at(static_cast<std::size_t>(place.first));
    line = with_token(line, place.second, text);
  };
}

// Copies the position (items 2-4) of body `from` onto body `to`.
Edit copy_position(int from, int to) {
  return [=](std::vector<std::string>& lines) {
    for (int item = 2; item <= 4; ++item) {
      std::istringstream in(lines.at(static_cast<std::size_t>(body_place(from, item).first)));
      std::vector<std::string> tokens;
      for (std::string t; in >> t;) tokens.push_back(t);
      set_item(body_place(to, item), tokens.at(static_cast<std::size_t>(body_place(from, item).second)))(lines);
    }
  };
}

class InspectProgram : public ::testing::Test {
 protected:
  // Runs korvane2 on the parameters; the initial-data file is ring.ini.
  void build(const ParameterFile& p) {
    dir_.write("Korvane2.dat", p.text());
    const ProgramResult r = run_korvane2(dir_);
    ASSERT_EQ(r.status, 0) << r.err;
    original_ = dir_.read("ring.ini");
    data_ = read_written_initial_data(original_);
    ASSERT_TRUE(data_.complete) << data_.failure;
  }
  ProgramResult inspect(std::vector<std::string> args) { return run_inspect(dir_, RunOptions{.args = std::move(args)}); }
  // The value after a label of the summary, as a number.
  static double value_after(const std::string& out, const std::string& label) {
    const std::size_t at = out.find("  " + label + " ");
    if (at == std::string::npos) {
      ADD_FAILURE() << "no line " << label << " in\n" << out;
      return NAN;
    }
    return std::strtod(out.c_str() + at + label.size() + 2, nullptr);
  }

  TempDir dir_;
  std::string original_;
  WrittenInitialData data_;
};

TEST_F(InspectProgram, EveryCheckHoldsOnWhatTheProgramWritesAndTheSummaryFitsThePhysics) {
  build(two_rings());
  const ProgramResult r = inspect({"--rings", "rngtbout.dat", "ring.ini"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("  all 16 checks hold\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  bodies                      31 (header item 20: 31, trailer item 2: 31)\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(value_after(r.out, "Ncub (header item 24)"), 3.0);  // cube root of 32 is 3.17

  // Mass unit: the star and 30 ring bodies.
  const double Mcen = 0.999 * 2.0e30, Mbr = (2.0e30 - 0.999 * 2.0e30) / 12.0;
  const double Mtot = Mcen + 30 * Mbr;
  EXPECT_NEAR(value_after(r.out, "mass unit Mtot"), Mtot, 1e-12 * Mtot);
  // Time unit: 100 periods of ring 1, a conic of semi-major axis 1 AU about the star and
  // the pull of the other 11 bodies (the force sum of a regular 12-gon).
  double Fsum = 0;
  for (int m = 1; m < 12; ++m) Fsum += 0.25 / std::sin(m * kPi / 12);
  const double T1 = 2 * kPi * std::sqrt(std::pow(kAU, 3) / (kG * (Mcen + Fsum * Mbr)));
  EXPECT_NEAR(value_after(r.out, "time unit Runit/velocity"), 100 * T1, 1e-9 * 100 * T1);
  EXPECT_NEAR(value_after(r.out, "total mass"), 1.0, 1e-14);
  EXPECT_NEAR(value_after(r.out, "virial ratio 2T/|W|"), 1.0, 0.05);  // bound orbits about a star

  // The ring table: body counts, masses and the mean distance of bodies one true-anomaly
  // step apart on a conic of eccentricity 0.1, r = a (1 - e^2) / (1 + e cos v).
  for (auto [ring, N3, a] : {std::tuple{1, 12, 1.0}, std::tuple{2, 18, 1.5}}) {
    double mean = 0;
    for (int k = 0; k < N3; ++k) mean += a * (1 - 0.01) / (1 + 0.1 * std::cos(2 * kPi * k / N3)) / N3;
    const std::vector<std::string> m = ring_row(r.out, ring);
    ASSERT_EQ(m.size(), 5u) << r.out;
    EXPECT_EQ(m[1], std::to_string(N3));
    EXPECT_NEAR(std::stod(m[2]), N3 * Mbr / Mtot, 1e-15);
    const double meanInLengthUnits = mean * kAU / data_.trailer.Runit();
    EXPECT_NEAR(std::stod(m[3]), meanInLengthUnits, 1e-12 * meanInLengthUnits);
    EXPECT_NEAR(std::stod(m[4]), mean, 1e-5 * mean);  // six digits
  }
  EXPECT_NE(r.out.find("  bodies in the rings         1 + 30 = 31\n"), std::string::npos) << r.out;
}

// The golden run whose ring retraces itself: the program warns of 3 pairs of bodies at
// the same place and ends with status 4. The inspector fails its file on the golden
// bytes, naming the pairs as the program's warning does, and gives no potential energy.
TEST(InspectGoldenRun, FailsTheFileWhoseBodiesAreAtTheSamePlaceAsTheProgramWarns) {
  const std::filesystem::path run = golden_runs_folder() / "flat_ring_pairs_coincide";
  TempDir dir;
  dir.write("Korvane2.dat", read_file((run / "Korvane2.dat").string()));
  const ProgramResult program = run_korvane2(dir);
  ASSERT_EQ(program.status, 4) << program.err;
  dir.write("golden.ini", read_file((run / "expected" / "ring.ini").string()));
  const ProgramResult r = run_inspect(dir, RunOptions{.args = {"golden.ini"}});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  const std::string place = "\n  FAILED same-place: bodies 2 and 5: ";
  const std::size_t at = r.out.find(place);
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::size_t from = at + place.size();
  const std::string message = r.out.substr(from, r.out.find('\n', from) - from);
  EXPECT_EQ(message.find("3 pairs of bodies at the same place"), 0u) << message;
  // The finding's words are those of the program's warning before its advice.
  EXPECT_NE(program.err.find("korvane2: warning: " + message + ": "), std::string::npos) << message << "\n"
                                                                                          << program.err;
  EXPECT_NE(r.out.find("  potential energy W          not finite: 3 pairs of bodies at the same place"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("checks failed: same-place, overlap\n"), std::string::npos) << r.out;
}

struct Variant {
  const char* name;
  std::function<ParameterFile()> parameters;
};

void PrintTo(const Variant& c, std::ostream* os) { *os << c.name; }

class InspectProgramVariants : public InspectProgram, public ::testing::WithParamInterface<Variant> {};

TEST_P(InspectProgramVariants, EveryCheckHolds) {
  build(GetParam().parameters());
  const ProgramResult r = inspect({"--rings", "rngtbout.dat", "ring.ini"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("  all 16 checks hold\n"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectProgramVariants,
    ::testing::Values(Variant{"ThreeTurnedRings", [] { return ParameterFile().set("NRing", "3").set("Irot", "1"); }},
                      Variant{"InclinedEccentric", [] { return two_rings().set("Incl", "0.7").set("Ecc", "0.5"); }},
                      Variant{"MasslessRingBodies", [] { return ParameterFile().set("Fcen", "1.0"); }}),
    CaseName());

struct FaultCase {
  const char* name;
  Edit edit;
  const char* finding;  // start of the line that names the failed check
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class InspectProgramFault : public InspectProgram, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(InspectProgramFault, FailsTheCheckWithStatusOne) {
  build(two_rings());
  std::vector<std::string> lines = lines_of(original_);
  GetParam().edit(lines);
  dir_.write("edited.ini", joined(lines));
  const ProgramResult r = inspect({"edited.ini"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find(std::string("\n  FAILED ") + GetParam().finding), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" checks failed: "), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectProgramFault,
    ::testing::Values(
        FaultCase{"BodyRecordMissing",
                  [](std::vector<std::string>& l) {
                    l.erase(l.begin() + body_place(5, 1).first, l.begin() + body_place(6, 1).first);
                  },
                  "record-count: header item 20: NB = 31, but the file holds 30 body records"},
        FaultCase{"MassChanged", set_item(body_place(3, 1), "1.0E-3"), "masses: body records item 1: "},
        FaultCase{"MomentumNotZero", set_item(body_place(4, 6), "1.5"), "momentum: body records items 5-7: "},
        FaultCase{"BodyZeroItem", set_item(body_place(7, 11), "1.0E-30"), "body-zeros: body 7 item 11 (record from line 39): "},
        FaultCase{"BodyMovedOntoAnother", copy_position(5, 9),
                  "same-place: bodies 5 and 9: 1 pair of bodies at the same place (apart by at most 1e-09 of "
                  "their distance from the barycentre), for instance bodies 5 and 9 of the initial-data file at "
                  "distance 0\n"}),
    CaseName());

// One item of the header or the trailer edited: the check that must fail, naming the
// item, or none for the two parameters the file carries unchanged, which the output names
// as not checked.
struct ItemCase {
  bool header;
  int item;
  const char* text;     // the item's new text
  const char* finding;  // the failed check and its place; empty: no check can tell
};

void PrintTo(const ItemCase& c, std::ostream* os) { *os << (c.header ? "header" : "trailer") << " item " << c.item; }

std::string item_case_name(const ::testing::TestParamInfo<ItemCase>& info) {
  return std::string(info.param.header ? "Header" : "Trailer") + std::to_string(info.param.item);
}

class InspectProgramItem : public InspectProgram, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(InspectProgramItem, AnEditedItemFailsItsOwnCheckOrIsNamedAsNotChecked) {
  const ItemCase& c = GetParam();
  build(two_rings());
  std::vector<std::string> lines = lines_of(original_);
  set_item(c.header ? header_place(c.item) : trailer_place(31, c.item), c.text)(lines);
  dir_.write("edited.ini", joined(lines));
  const ProgramResult r = inspect({"edited.ini"});
  const std::string record = c.header ? "header" : "trailer";
  const std::string notChecked = "\n  not checked: " + record + " item " + std::to_string(c.item) + " (";
  if (*c.finding == '\0') {
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(notChecked), std::string::npos) << r.out;
    return;
  }
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find(std::string("\n  FAILED ") + c.finding), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(notChecked), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectProgramItem,
    ::testing::Values(
        ItemCase{true, 1, "1.0", "header-constants: header item 1: is 1, must be 0"},
        // The star's mass fraction is 0.999: half of it is no body's mass.
        ItemCase{true, 2, "0.4995", "largest-mass: header item 2: is 0.4995, but the largest body mass is "},
        ItemCase{true, 3, "1.0", "header-constants: header item 3: is 1, must be 0"},
        ItemCase{true, 4, "-2.0", "header-constants: header item 4: is -2, must be 0"},
        ItemCase{true, 5, "1.0E-9", "momentum: header items 5-7: "},
        ItemCase{true, 6, "1.0E-9", "momentum: header items 5-7: "},
        ItemCase{true, 7, "1.0E-9", "momentum: header items 5-7: "},
        ItemCase{true, 8, "1.0E-3", "angular-momentum: header items 8-10: "},
        ItemCase{true, 9, "1.0E-3", "angular-momentum: header items 8-10: "},
        ItemCase{true, 10, "1.0E-3", "angular-momentum: header items 8-10: "},
        ItemCase{true, 11, "1.0", "header-constants: header item 11: is 1, must be 0"},
        ItemCase{true, 12, "1.0", "header-constants: header item 12: is 1, must be 0"},
        ItemCase{true, 13, "1.0", "header-constants: header item 13: is 1, must be 0"},
        ItemCase{true, 14, "1.0", "header-constants: header item 14: is 1, must be 0"},
        ItemCase{true, 15, "1.0", "header-constants: header item 15: is 1, must be 0"},
        ItemCase{true, 16, "1.0", "header-constants: header item 16: is 1, must be 0"},
        ItemCase{true, 17, "2.5", ""},
        ItemCase{true, 18, "2", "header-constants: header item 18: is 2, must be 1"},
        ItemCase{true, 19, "0", "header-constants: header item 19: is 0, must be 1"},
        ItemCase{true, 20, "32", "record-count: header item 20: NB = 32"},
        ItemCase{true, 21, "2.0", "header-constants: header item 21: is 2, must be 1"},
        ItemCase{true, 22, "0.75", "header-constants: header item 22: is 0.75, must be 0.5"},
        ItemCase{true, 23, "0.5", "header-constants: header item 23: is 0.5, must be 0.25"},
        ItemCase{true, 24, "4", "ncub: header item 24: Ncub = 4"},
        ItemCase{false, 1, "5", ""},
        ItemCase{false, 2, "30", "record-count: trailer item 2: NB = 30"},
        ItemCase{false, 3, "1.0E+30", "units: trailer items 3-5: "},
        ItemCase{false, 4, "1.0E+11", "units: trailer items 3-5: "},
        ItemCase{false, 5, "-1.0E-3", "units: trailer item 5: the velocity factor Vfac is -0.001, must be positive"},
        ItemCase{false, 6, "7", "trailer-constants: trailer item 6: is 7, must be 0"},
        ItemCase{false, 7, "7", "trailer-constants: trailer item 7: is 7, must be 0"},
        ItemCase{false, 8, "7", "trailer-constants: trailer item 8: is 7, must be 0"},
        ItemCase{false, 9, "7", "trailer-constants: trailer item 9: is 7, must be 0"},
        ItemCase{false, 10, "7", "trailer-constants: trailer item 10: is 7, must be 0"},
        ItemCase{false, 11, "7", "trailer-constants: trailer item 11: is 7, must be 0"},
        ItemCase{false, 12, "7", "trailer-constants: trailer item 12: is 7, must be 0"},
        ItemCase{false, 13, "7", "trailer-constants: trailer item 13: is 7, must be 0"},
        ItemCase{false, 14, "-1", "trailer-constants: trailer item 14: is -1, must be 0"},
        ItemCase{false, 15, "7", "trailer-constants: trailer item 15: is 7, must be 0"}),
    item_case_name);

TEST_F(InspectProgram, TheOutputNamesTheItemsNotCheckedAndWhy) {
  build(two_rings());
  const ProgramResult r = inspect({"ring.ini"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const std::string why = "only the parameter file tells what it must be, and the checks do not read it\n";
  EXPECT_NE(r.out.find("  all 14 checks hold\n"
                       "  not checked: header item 17 (Phead, parameter line 16, copied unchanged): " + why +
                       "  not checked: trailer item 1 (Ntail, parameter line 18, copied unchanged): " + why),
            std::string::npos)
      << r.out;
}

struct UnreadableCase {
  const char* name;
  std::function<std::string(const std::string&)> content;
  const char* message;  // part of the message on standard error
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class InspectProgramUnreadable : public InspectProgram, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(InspectProgramUnreadable, EndsWithStatusTwoNamingLineAndItem) {
  build(two_rings());
  dir_.write("bad.ini", GetParam().content(original_));
  const ProgramResult r = inspect({"bad.ini"});
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectProgramUnreadable,
    ::testing::Values(
        UnreadableCase{"Empty", [](const std::string&) { return std::string(); },
                       "bad.ini: cannot be read: line 1, header item 1: the file holds no record at all"},
        UnreadableCase{"LetterInAValue",
                       [](const std::string& f) {
                         auto l = lines_of(f);
                         set_item(body_place(2, 4), "1.5Q")(l);
                         return joined(l);
                       },
                       "line 15, body record 2 item 4: not a real number"},
        UnreadableCase{"CutInsideABodyRecord",
                       [](const std::string& f) {
                         auto l = lines_of(f);
                         l.resize(20);
                         return joined(l);
                       },
                       "line 21, body record 3 item 7: the file ends inside the record"},
        UnreadableCase{"TrailerWithARealCount",
                       [](const std::string& f) {
                         auto l = lines_of(f);
                         set_item(trailer_place(31, 2), "31.0")(l);
                         return joined(l);
                       },
                       "line 164, trailer (the last record) item 2: not an integer"}),
    CaseName());

TEST_F(InspectProgram, MissingFilesEndWithStatusTwo) {
  build(two_rings());
  ProgramResult r = inspect({"absent.ini"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("korvane2-inspect: cannot read absent.ini"), std::string::npos) << r.err;
  r = inspect({"--rings", "absent.dat", "ring.ini"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot read absent.dat"), std::string::npos) << r.err;
  r = inspect({"--svg", "no-such-dir/p.svg", "ring.ini"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot write no-such-dir/p.svg"), std::string::npos) << r.err;
}

TEST_F(InspectProgram, RingSummaryOfAnotherRunFailsTheRingCount) {
  build(two_rings());
  dir_.write("other.dat", "1 12 0.95 0.3 1.5E11 1.0E26\n");
  const ProgramResult r = inspect({"--rings=other.dat", "ring.ini"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("FAILED ring-count: rngtbout.dat: the 1 ring hold 1 + 12 = 13 bodies, the initial-data file 31"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("FAILED ring-masses: body 2 item 1"), std::string::npos) << r.out;
}

// The cells of the rows of a CSV table.
std::vector<std::vector<std::string>> csv_cells(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : split_lines(text)) {
    std::vector<std::string> cells;
    std::stringstream row(line);
    for (std::string c; std::getline(row, c, ',');) cells.push_back(c);
    rows.push_back(cells);
  }
  return rows;
}

TEST_F(InspectProgram, CsvTableInTheFilesUnitsHoldsEveryBodyWithItsRing) {
  build(two_rings());
  const ProgramResult r = inspect({"--rings", "rngtbout.dat", "--csv", "bodies.csv", "--units", "file", "ring.ini"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = csv_cells(dir_.read("bodies.csv"));
  ASSERT_EQ(rows.size(), 32u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"index", "ring", "mass (Mtot)", "x (Runit)", "y (Runit)", "z (Runit)",
                                               "vx (1/Vfac)", "vy (1/Vfac)", "vz (1/Vfac)", "radius (Runit)"}));
  for (std::size_t j = 1; j < rows.size(); ++j) {
    const std::vector<std::string>& cells = rows[j];
    ASSERT_EQ(cells.size(), 10u) << j;
    EXPECT_EQ(cells[0], std::to_string(j));
    EXPECT_EQ(cells[1], j == 1 ? "0" : j <= 13 ? "1" : "2") << j;
    const WrittenBody& b = data_.bodies[j - 1];
    const double want[8] = {b.m(), b.x(0), b.x(1), b.x(2), b.v(0), b.v(1), b.v(2), b.rad()};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(std::strtod(cells[static_cast<std::size_t>(2 + k)].c_str(), nullptr), want[k]);
  }
}

// By default the table is in kilograms, metres and metres per second: the star of
// 1.998e30 kg and 30 bodies of 0.002e30/12 kg weigh 2.003e30 kg, and ring 1's first body
// is at its pericentre, a (1 - Ecc) = 0.9 AU from the star, moving across the radius.
TEST_F(InspectProgram, CsvTableIsInSiUnitsByDefault) {
  build(two_rings());
  ASSERT_EQ(inspect({"--csv", "bodies.csv", "ring.ini"}).status, 0);
  const auto rows = csv_cells(dir_.read("bodies.csv"));
  ASSERT_EQ(rows.size(), 32u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"index", "ring", "mass (kg)", "x (m)", "y (m)", "z (m)", "vx (m/s)",
                                               "vy (m/s)", "vz (m/s)", "radius (m)"}));
  auto value = [&](std::size_t body, int column) { return std::stod(rows[body].at(static_cast<std::size_t>(column))); };
  double mass = 0;
  for (std::size_t j = 1; j < rows.size(); ++j) mass += value(j, 2);
  EXPECT_NEAR(mass, 2.003e30, 1e-12 * 2.003e30);
  double r2 = 0, radialSpeed = 0;
  for (int k = 0; k < 3; ++k) {
    const double dx = value(2, 3 + k) - value(1, 3 + k), dv = value(2, 6 + k) - value(1, 6 + k);
    r2 += dx * dx;
    radialSpeed += dx * dv;
  }
  EXPECT_NEAR(std::sqrt(r2), 0.9 * kAU, 1e-12 * kAU);
  EXPECT_NEAR(radialSpeed / std::sqrt(r2), 0.0, 1e-6);  // m/s, against some 30 km/s along the orbit
}

}  // namespace
}  // namespace korvane2::testing
