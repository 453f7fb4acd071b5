// The dry run of a parameter file, korvane2-inspect --params: the eighteen values are
// those a run reads, each kind of suspicious hand edit is warned about (and a clean file
// gives no warning), the rings are shown as a run builds them with and without a ring
// table, a file a run cannot use ends with status 2, and nothing is written.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.hpp"
#include "support/initial_data.hpp"
#include "support/program_run.hpp"
#include "support/parameter_file.hpp"
#include "support/program_run.hpp"

namespace korvane2::testing {
namespace {

ProgramResult dry_run(const TempDir& dir, std::vector<std::string> args = {"--params"}) {
  return run_inspect(dir, RunOptions{.args = std::move(args)});
}

// The value the dry run shows for a line of the parameter file: what follows the quoted
// field text on the line's row.
std::string shown_value(const std::string& out, int line) {
  std::istringstream rows(out);
  for (std::string row; std::getline(rows, row);) {
    std::istringstream cells(row);
    std::string number, name, columns;
    if (!(cells >> number >> name >> columns) || number != std::to_string(line) || columns.rfind("60-7", 0) != 0)
      continue;
    const std::size_t open = row.find('"');
    const std::size_t close = row.find("\" ", open + 1);
    if (open == std::string::npos || close == std::string::npos) break;
    return row.substr(row.find_first_not_of(' ', close + 1));
  }
  ADD_FAILURE() << "no row for line " << line << " in\n" << out;
  return {};
}

// The cells of the row of a ring in the rings table.
std::vector<std::string> ring_row(const std::string& out, int ring) {
  std::istringstream in(out.substr(out.find("\nRings as a run")));
  for (std::string line; std::getline(in, line);) {
    std::istringstream cells(line);
    std::vector<std::string> row;
    for (std::string c; cells >> c;) row.push_back(c);
    if (!row.empty() && row[0] == std::to_string(ring)) return row;
  }
  ADD_FAILURE() << "no row for ring " << ring << " in\n" << out;
  return {};
}

std::string warnings_of(const std::string& out) {
  const std::size_t from = out.find("\nWarnings\n"), to = out.find("\nRings as a run");
  return from == std::string::npos ? std::string() : out.substr(from, to - from);
}

// The parameters echoed at the end of the report file: integers and doubles in file
// order, the 12 characters of the file name, and Ntail.
struct Echo {
  std::vector<double> numbers;  // lines 1..16 and 18, in order
  std::string name;
};

Echo report_echo(const std::string& report) {
  const std::size_t at = report.find("Initial data in file Korvane2.dat");
  std::istringstream tokens(report.substr(report.find('\n', at) + 1));
  Echo e;
  // The name follows the last double directly ("...E-001ring.ini"), without a blank.
  for (std::string t; tokens >> t;) {
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str()) e.numbers.push_back(v);
    if (*end != '\0') e.name += end;
  }
  return e;
}

TEST(InspectParams, EveryValueShownIsTheOneARunReads) {
  TempDir dir;
  ParameterFile p;
  p.set("NRing", "2").set("Mstr", "2.002002D30").set("EPS", "1.0D-9").set("Incl", "0.25").set("Phead", "12345").set("Ntail", "12,5");
  std::string text = p.set_raw("fnIni", raw_line("Initial-data file fnIni", 60, "ring_long_name.ini")).text();
  dir.write("Korvane2.dat", text);

  const ProgramResult dry = dry_run(dir);
  ASSERT_EQ(dry.status, 0) << dry.out << dry.err;
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"Korvane2.dat"});  // a dry run writes nothing

  const ProgramResult run = run_korvane2(dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const Echo echo = report_echo(dir.read("Korvane2Err"));
  ASSERT_EQ(echo.numbers.size(), 17u);
  for (int line = 1; line <= 18; ++line) {
    if (line == 17) continue;
    const double want = echo.numbers[static_cast<std::size_t>(line < 17 ? line - 1 : 16)];
    const double shown = std::strtod(shown_value(dry.out, line).c_str(), nullptr);
    EXPECT_NEAR(shown, want, 1e-15 * std::fabs(want)) << "line " << line;
  }
  EXPECT_EQ(shown_value(dry.out, 17), "\"" + echo.name + "\"");
  EXPECT_EQ(echo.name, "ring_long_na");
  EXPECT_TRUE(dir.exists("ring_long_na"));
  // The hand-computed readings of the suspicious fields.
  EXPECT_EQ(shown_value(dry.out, 16), "0.12345");
  EXPECT_EQ(shown_value(dry.out, 18), "12");
  EXPECT_EQ(shown_value(dry.out, 3), "2.002002e+30");
  // And what the run made of them.
  const WrittenInitialData d = read_written_initial_data(dir.read("ring_long_na"));
  ASSERT_TRUE(d.complete) << d.failure;
  EXPECT_EQ(d.header.Phead(), 0.12345);
  EXPECT_EQ(d.trailer.Ntail(), 12);
}

TEST(InspectParams, CleanFileHasNoWarningsAndShowsTheRingsOfTheFormulas) {
  TempDir dir;
  dir.write("Korvane2.dat", ParameterFile().set("NRing", "3").text());
  const ProgramResult r = dry_run(dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(warnings_of(r.out), "\nWarnings\n  none");
  EXPECT_NE(r.out.find("no ring table rngtbinp.dat"), std::string::npos);
  // Semi-major axes 1, 1.5 and 2 AU, so 12, 18 and 24 bodies.
  EXPECT_NE(r.out.find("  bodies in all               1 + 12 + 18 + 24 = 55\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('*'), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" 224396806036.5 "), std::string::npos) << r.out;  // 1.5 AU in metres
}

struct EditCase {
  const char* name;
  const char* parameter;
  std::string text;     // the whole line
  std::string warning;  // part of the warning
  std::string value;    // the value a run reads from the line
  int count = 1;        // warnings about the line
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class InspectParamsEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(InspectParamsEdit, IsWarnedAboutAndShowsTheValueARunReads) {
  const EditCase& c = GetParam();
  const int line = parameter_line_number(c.parameter);
  TempDir dir;
  dir.write("Korvane2.dat", ParameterFile().set_raw(c.parameter, c.text).text());
  const ProgramResult r = dry_run(dir);
  EXPECT_EQ(shown_value(r.out, line), c.value);
  const std::string warnings = warnings_of(r.out);
  EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
  // Warnings about this line only, first.
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1 + c.count) << warnings;
  EXPECT_EQ(warnings.find("line " + std::to_string(line) + " ("), 1 + std::string("Warnings\n  ").size()) << warnings;
}

INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectParamsEdit,
    ::testing::Values(
        // The run reads "0D30" from columns 60-70, a real without a point.
        EditCase{"ValueShiftedLeft", "Mstr", raw_line("Mass Mstr, kg", 58, "2.0D30"),
                 "column 59, just before the field (columns 60-70), is not blank: \"2.0D30\" (columns 58-63) begins "
                 "before the field",
                 "0", 2},
        EditCase{"ValueShiftedRight", "EPS", raw_line("Tolerance EPS", 65, "1.0D-10"),
                 "\"0\" after column 70 is not read: only columns 60-70 are read, and the value is 0.1", "0.1"},
        EditCase{"IntegerShiftedRight", "N30", raw_line("Base number N30", 63, "        12"),
                 "\"2\" after column 71 is not read: only columns 60-71 are read, and the value is 1", "1"},
        EditCase{"NoDecimalPoint", "R1au", raw_line("Semi-major axis R1au, AU", 60, "          2"),
                 "\"2\" has no decimal point, so it is read with five implied decimals as 2e-05; write \"2.0\"",
                 "2e-05"},
        EditCase{"ExponentWithoutDecimalPoint", "Mstr", raw_line("Mass Mstr, kg", 60, "       2D30"),
                 "read with five implied decimals as 2e+25; write \"2.0D30\"", "2e+25"},
        EditCase{"CommaCutsAnInteger", "Ntail", raw_line("Trailer value Ntail", 60, "    12,5    "),
                 "a comma in column 66 ends the field: \"5    \" after it is not read", "12"},
        EditCase{"NameLongerThanTwelve", "fnIni", raw_line("Initial-data file fnIni", 60, "structure.init"),
                 "\"it\" after column 71 is cut off the name: only columns 60-71 are read, so the initial-data file is "
                 "named \"structure.in\"",
                 "\"structure.in\""},
        EditCase{"NumberBeforeABlankField", "Phead", raw_line("Header value Phead        2000.0", 60, ""),
                 "the field (columns 60-70) is blank and reads as 0, but the number \"2000.0\" stands before it, in "
                 "columns 27-32",
                 "0"},
        EditCase{"TabInTheLabel", "Fcen", raw_line("Central\tfraction Fcen", 60, "      0.999"),
                 "a tab in column 8 counts as one column", "0.999"}),
    CaseName());

TEST(InspectParams, RingTableRecordsReplaceTheFormulasAsInARun) {
  TempDir dir;
  dir.write("Korvane2.dat", ParameterFile().set("NRing", "3").text());
  // One record: ring 1 reads it, ring 2 meets the end of the table after it and keeps all
  // of it, ring 3 finds the table at its end and has formula values but for Ctilt and Mbr.
  dir.write("rngtbinp.dat", "1 7 0.9 0.2 2.0E11 1.0E26\n");
  const ProgramResult r = dry_run(dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // Ring, bodies, semi-major axis in m and AU (2e11 m is 1.33692 AU), body mass, okf,
  // Ctilt; "*" marks a value from the table.
  using Row = std::vector<std::string>;
  Row ring1 = ring_row(r.out, 1), ring2 = ring_row(r.out, 2), ring3 = ring_row(r.out, 3);
  ASSERT_EQ(ring1.size(), 9u);
  ring1.resize(7);  // without the period and the gravitating mass
  ring2.resize(7);
  ring3.resize(7);
  EXPECT_EQ(ring1, (Row{"1", "7*", "2e+11*", "1.33692", "1e+26*", "0.9*", "0.2*"}));
  EXPECT_EQ(ring2, (Row{"2", "7*", "2e+11*", "1.33692", "1e+26*", "0.9*", "0.2*"}));
  EXPECT_EQ(ring3, (Row{"3", "24", "299195741382", "2", "1e+26*", "0.95", "0.2*"}));  // 2 AU
  EXPECT_NE(r.out.find("  bodies in all               1 + 7 + 7 + 24 = 39\n"), std::string::npos) << r.out;
  const double Mtot = std::strtod(r.out.c_str() + r.out.find("  total mass ") + 30, nullptr);
  EXPECT_NEAR(Mtot, 0.999 * 2.0e30 + 38 * 1.0e26, 1e-15 * Mtot);

  // The run builds the same structure; rings 1 and 2 take one record and lie on each other.
  ASSERT_EQ(run_korvane2(dir).status, 4);
  const WrittenInitialData d = read_written_initial_data(dir.read("ring.ini"));
  ASSERT_TRUE(d.complete) << d.failure;
  EXPECT_EQ(d.header.NB(), 39);
  EXPECT_NEAR(d.trailer.Mtot(), Mtot, 1e-15 * Mtot);
}

// Every warning a run gives before its iteration, about the parameter file and the ring
// table, stands in the dry run's Warnings section under the inspector's name (the place
// "line N (name): " instead of "Korvane2.dat line N (name): "), in the run's order, and
// nothing is said under the program's name.
struct RunWarningsCase {
  const char* name;
  ParameterFile params;
  std::string table;  // rngtbinp.dat, when not empty
  std::size_t count;  // warnings of the run
};
void PrintTo(const RunWarningsCase& c, std::ostream* os) { *os << c.name; }

class InspectParamsRunWarnings : public ::testing::TestWithParam<RunWarningsCase> {};

TEST_P(InspectParamsRunWarnings, AreListedAsTheRunGivesThem) {
  const RunWarningsCase& c = GetParam();
  TempDir dir;
  dir.write("Korvane2.dat", c.params.text());
  if (!c.table.empty()) dir.write("rngtbinp.dat", c.table);
  const ProgramResult dry = dry_run(dir);
  EXPECT_EQ(dry.err, "");
  const ProgramResult run = run_korvane2(dir);
  std::vector<std::string> said;
  for (const std::string& line : split_lines(run.err)) {
    const std::string prefix = "korvane2: warning: ";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    std::string text = line.substr(prefix.size());
    if (text.rfind("Korvane2.dat line ", 0) == 0) text = text.substr(std::string("Korvane2.dat ").size());
    // What depends on the positions is not foretold.
    if (text.find("of the initial-data file") == std::string::npos) said.push_back(text);
  }
  EXPECT_EQ(said.size(), c.count) << run.err;
  const std::string warnings = warnings_of(dry.out) + "\n";
  std::size_t from = 0;
  for (const std::string& text : said) {
    const std::size_t at = warnings.find("\n  " + text + "\n", from);
    EXPECT_NE(at, std::string::npos) << text << "\n" << warnings;
    if (at != std::string::npos) from = at + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectParamsRunWarnings,
    ::testing::Values(
        RunWarningsCase{"RealsWithoutPoint", ParameterFile().set("Mstr", "2D30").set("Phead", "1"), "", 2},
        RunWarningsCase{"TextPastTheFields", ParameterFile().set("okf0", "0.95000000001").set("fnIni", "my_ring_run_01.ini"), "", 2},
        // Three rings, two records: ring 3 repeats record 2.
        RunWarningsCase{"ShortTable", ParameterFile().set("NRing", "3"), "1 12 0.95 0.3 1.5E11 1.0E26\n2 18 0.95 0.3 2.2E11 1.0E26\n", 1},
        // An unreadable item in record 2: ring 2 keeps what it read, ring 3 reads no record.
        RunWarningsCase{"UnreadableItem", ParameterFile().set("NRing", "3"),
                        "1 12 0.95 0.3 1.5E11 1.0E26\n2 18 0.95 0.3x 2.2E11 1.0E26\n3 24 0.95 0.3 3.0E11 1.0E26\n", 2},
        RunWarningsCase{"BothFiles", ParameterFile().set("NRing", "3").set("Rho", "2000"),
                        "1 12 0.95 0.3 1.5E11 1.0E26\n2 18 0.95 0.3 2.2E11 1.0E26\n", 2}),
    CaseName());

// The conic of a ring is about the mass inside it plus the pull of its own bodies: Mint +
// Fsum Mbr, Fsum the sum of 1 / (4 sin(m pi / N3)) over m = 1 .. N3 - 1 (a regular
// polygon's pull on a corner). Two bodies: 1/4; three: 2 / (4 sin 60 degrees) = 1/sqrt(3).
// The period shown is Kepler's for that mass.
TEST(InspectParams, GravitatingMassIsTheMassInsidePlusThePullOfTheRing) {
  TempDir dir;
  dir.write("Korvane2.dat", ParameterFile().set("NRing", "2").set("N30", "2").text());
  const ProgramResult r = dry_run(dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const double Mcen = 0.999 * 2.0e30, Mbr = (2.0e30 - 0.999 * 2.0e30) / 2;
  const double want[] = {Mcen + 0.25 * Mbr, Mcen + 2 * Mbr + Mbr / std::sqrt(3.0)};
  const double AU = 149597870691.0, G = 6.67259e-11, year = 365.25636042 * 86400.0;
  for (int ring = 1; ring <= 2; ++ring) {
    const std::vector<std::string> row = ring_row(r.out, ring);
    ASSERT_EQ(row.size(), 9u) << r.out;
    const double M = std::strtod(row[8].c_str(), nullptr);
    EXPECT_NEAR(M, want[ring - 1], 1e-14 * M) << ring;
    const double a = (1.0 + 0.5 * (ring - 1)) * AU;
    EXPECT_NEAR(std::strtod(row[7].c_str(), nullptr) * year, 2 * 3.141592653589793 * std::sqrt(a * a * a / (G * M)),
                1e-7 * year)
        << ring;
  }
}

TEST(InspectParams, ParameterFileInAnotherDirectoryUsesTheRingTableBesideIt) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("run"));
  dir.write("run/Korvane2.dat", ParameterFile().text());
  dir.write("run/rngtbinp.dat", "1 5 0.9 0.2 2.0E11 1.0E26\n");
  dir.write("Korvane2.dat", "not a parameter file\n");
  const ProgramResult r = dry_run(dir, {"--params", "run/Korvane2.dat"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Parameter file run/Korvane2.dat, as korvane2 reads it"), std::string::npos);
  EXPECT_NE(r.out.find("  bodies in all               1 + 5 = 6\n"), std::string::npos) << r.out;
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"Korvane2.dat", "run"}));
}

struct UnusableCase {
  const char* name;
  std::string file;
  std::string table;  // rngtbinp.dat, when not empty
  const char* out;    // part of standard output
  const char* err;    // part of standard error
};

void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }

class InspectParamsUnusable : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(InspectParamsUnusable, EndsWithStatusTwoAndWritesNothing) {
  const UnusableCase& c = GetParam();
  TempDir dir;
  dir.write("Korvane2.dat", c.file);
  if (!c.table.empty()) dir.write("rngtbinp.dat", c.table);
  const ProgramResult r = dry_run(dir);
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
  EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  EXPECT_EQ(dir.entries().size(), c.table.empty() ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectParamsUnusable,
    ::testing::Values(
        UnusableCase{"RealWhereAnIntegerBelongs", ParameterFile().set("NRing", "1.0").text(), "",
                     "     1  NRing  60-71    \"         1.0\"   cannot be read: not an integer\n", ""},
        UnusableCase{"SeventeenLines", ParameterFile().text(17), "",
                     "cannot be read: the file ends after 17 of its 18 lines", ""},
        UnusableCase{"InputErrorReportAnnounced", ParameterFile().set("okf0", "0.9X").text(), "",
                     "A run stops here with the input error report", ""},
        UnusableCase{"RefusedRingCount", ParameterFile().set("NRing", "0").text(), "", "A run refuses this parameter file",
                     "korvane2: Korvane2.dat line 1: NRing = 0 is refused"},
        UnusableCase{"RefusedRingFromTheTable", ParameterFile().text(), "1 0 0.9 0.2 2.0E11 1.0E26\n",
                     "A run stops at this ring", "korvane2: ring 1: the body count N3 = 0 (from the ring table"},
        UnusableCase{"ZeroMassDividesByZero", ParameterFile().set("Mstr", "0.0").text(), "",
                     "A run stops at ring 1: its quantities divide by zero", ""},
        UnusableCase{"ZeroDensity", ParameterFile().set("Rho", "0.0").text(), "", "A run refuses this parameter file",
                     "korvane2: Korvane2.dat line 15: Rho = 0 is refused"},
        UnusableCase{"NegativeTolerance", ParameterFile().set("EPS", "-1.0D-10").text(), "",
                     "A run refuses this parameter file", "korvane2: Korvane2.dat line 11: EPS = -1e-10 is refused"},
        UnusableCase{"DensityTooSmallForTheRadii", ParameterFile().set("Rho", "1.0D-320").text(), "",
                     "the density Rho (line 15) must be positive and keep every radius finite", ""}),
    CaseName());

TEST(InspectParams, MissingParameterFileEndsWithStatusTwo) {
  TempDir dir;
  const ProgramResult r = dry_run(dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("korvane2-inspect: cannot read the parameter file Korvane2.dat"), std::string::npos) << r.err;
  EXPECT_TRUE(dir.entries().empty());
}

}  // namespace
}  // namespace korvane2::testing
