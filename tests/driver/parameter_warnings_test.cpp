// What a run says about a parameter file that it reads completely: a real whose kept
// characters hold a digit but no decimal point, characters other than blanks and tabs
// after a field's last column, and command-line arguments that name no file. Exactly
// those warn, in line order, before the values are checked; none of them changes a file
// byte or the status, and none comes with the input error report.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.hpp"
#include "support/initial_data.hpp"
#include "support/parameter_file.hpp"
#include "support/program_run.hpp"

namespace korvane2::testing {
namespace {

const char* const kPrefix = "korvane2: warning: ";

// A line of the default file whose field, of `width` columns from column 60, holds
// `field` and is followed by `tail` before the CR LF.
std::string line_with_tail(const char* label, int width, const std::string& field, const std::string& tail) {
  std::string text = field;
  if (text.size() < static_cast<std::size_t>(width)) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return raw_line(label, 60, text + tail);
}

struct WarningCase {
  const char* name;
  ParameterFile params;
  std::vector<std::string> args;
  // Each warning, in order: a text it begins with after "korvane2: warning: ".
  std::vector<std::string> warnings;
  std::string named{};  // a text the first warning holds: the value read, the name kept
};
void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

class ParameterWarnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(ParameterWarnings, WarnExactlyAndChangeNoFile) {
  const WarningCase& c = GetParam();
  TempDir dir, quiet;
  for (const TempDir* d : {&dir, &quiet}) d->write("Korvane2.dat", c.params.text());
  const ProgramResult r = run_korvane2(dir, {.args = c.args});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const std::vector<std::string> lines = split_lines(r.err);
  ASSERT_EQ(lines.size(), c.warnings.size()) << r.err;
  for (std::size_t k = 0; k < lines.size(); ++k)
    EXPECT_EQ(lines[k].rfind(kPrefix + c.warnings[k], 0), 0u) << lines[k];
  if (!c.named.empty()) {
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
  }

  // The same run with standard error going nowhere: the same status and the same files.
  std::vector<std::string> args = {"-c", "exec \"$0\" \"$@\" 2>/dev/null", KORVANE2_EXE};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const ProgramResult q = run_program("/bin/sh", quiet, {.args = args});
  EXPECT_EQ(q.status, r.status);
  EXPECT_EQ(quiet.entries(), dir.entries());
  for (const std::string& f : dir.entries()) EXPECT_EQ(quiet.read(f), dir.read(f)) << f;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterWarnings,
    ::testing::Values(
        WarningCase{"CleanFile", ParameterFile(), {}, {}},
        // Five implied decimals: "9" is 9e-05, "2D30" is 2e25 kg, "1D-10" is 1e-15.
        WarningCase{"FractionWithoutPoint", ParameterFile().set("Fcen", "9"), {}, {"Korvane2.dat line 4 (Fcen): \"9\" "},
                    "read with five implied decimals as 9e-05; write \"9.0\""},
        WarningCase{"ExponentWithoutPoint", ParameterFile().set("Mstr", "2D30"), {}, {"Korvane2.dat line 3 (Mstr): "},
                    "as 2e+25; write \"2.0D30\""},
        WarningCase{"ToleranceWithoutPoint", ParameterFile().set("EPS", "1D-10"), {}, {"Korvane2.dat line 11 (EPS): "},
                    "as 1e-15; write \"1.0D-10\""},
        WarningCase{"DensityWithoutPoint", ParameterFile().set("Rho", "2000"), {}, {"Korvane2.dat line 15 (Rho): "},
                    "as 0.02; write \"2000.0\""},
        // A zero written "0" reads as 0 all the same, but it is a real without a point.
        WarningCase{"ZeroWithoutPoint", ParameterFile().set("Incl", "0"), {}, {"Korvane2.dat line 14 (Incl): \"0\" "}},
        WarningCase{"NegativeWithoutPoint", ParameterFile().set("Phead", "-5"), {}, {"Korvane2.dat line 16 (Phead): "},
                    "as -5e-05"},
        // A comma ends the field: "1,5" keeps "1", which has no point.
        WarningCase{"CommaKeepsADigitWithoutPoint", ParameterFile().set("Phead", "1,5"), {},
                    {"Korvane2.dat line 16 (Phead): \"1\" "}},
        // ... and "1.0,5" keeps "1.0"; a point, however placed, or no digit never warns.
        WarningCase{"CommaKeepsAPoint", ParameterFile().set("Phead", "1.0,5"), {}, {}},
        WarningCase{"PointAlone", ParameterFile().set("Phead", "."), {}, {}},
        WarningCase{"LeadingPoint", ParameterFile().set("Phead", ".5"), {}, {}},
        WarningCase{"TrailingPoint", ParameterFile().set("Phead", "5."), {}, {}},
        WarningCase{"SignAlone", ParameterFile().set("Phead", "-"), {}, {}},
        WarningCase{"BlankField", ParameterFile().set("Phead", ""), {}, {}},
        // Integers and the name have no implied decimals.
        WarningCase{"Integers", ParameterFile().set("NRing", "1").set("N30", "12").set("Irot", "0").set("Itab", "1").set("Ntail", "7"), {}, {}},
        WarningCase{"NameOfDigits", ParameterFile().set("fnIni", "12345"), {}, {}},
        // Text past the field: column 71 for a real, 72 for an integer or the name.
        WarningCase{"RealShiftedRight", ParameterFile().set("okf0", "0.95000000001"), {},
                    {"Korvane2.dat line 9 (okf0): \"01\" after column 70 is not read"}, "the value is 0.95"},
        WarningCase{"IntegerShiftedRight",
                    ParameterFile().set_raw("N30", line_with_tail("Base number N30", 12, "1", "2")), {},
                    {"Korvane2.dat line 2 (N30): \"2\" after column 71"}, "the value is 1"},
        WarningCase{"LongName", ParameterFile().set("fnIni", "my_ring_run_01.ini"), {},
                    {"Korvane2.dat line 17 (fnIni): \"01.ini\" after column 71 is cut off the name"},
                    "named \"my_ring_run_\""},
        WarningCase{"CommentAfterAReal",
                    ParameterFile().set_raw("Rho", line_with_tail("Density Rho, kg/m3", 11, "2000.0", "  kg/m3")), {},
                    {"Korvane2.dat line 15 (Rho): \"kg/m3\" after column 70"}},
        WarningCase{"BlanksAndTabsPastTheField",
                    ParameterFile().set_raw("Rho", line_with_tail("Density Rho, kg/m3", 11, "2000.0", " \t  \t")), {},
                    {}},
        // A CR ends the line: what follows it is not part of it.
        WarningCase{"TextAfterACarriageReturn",
                    ParameterFile().set_raw("Rho", line_with_tail("Density Rho, kg/m3", 11, "2000.0", "\rkg/m3")), {},
                    {}},
        // Both kinds on one line: the real without a point first.
        WarningCase{"BothOnOneLine", ParameterFile().set("Phead", "000000000005"), {},
                    {"Korvane2.dat line 16 (Phead): \"00000000000\" ",
                     "Korvane2.dat line 16 (Phead): \"5\" after column 70"}},
        // Line order, whatever order the edits were made in.
        WarningCase{"InLineOrder", ParameterFile().set("Rho", "2000").set("Mstr", "2D30").set("fnIni", "my_ring_run_01.ini"), {},
                    {"Korvane2.dat line 3 (Mstr)", "Korvane2.dat line 15 (Rho)", "Korvane2.dat line 17 (fnIni)"}},
        // Arguments: none is used while line 17 names the file, only the first while it is
        // blank.
        WarningCase{"ArgumentBesideAName", ParameterFile(), {"other.ini"},
                    {"the command-line argument \"other.ini\" is not used: line 17 of Korvane2.dat names"}},
        WarningCase{"TwoArgumentsForABlankName", ParameterFile().set("fnIni", ""), {"a.ini", "b.ini"},
                    {"the command-line argument \"b.ini\" is not used: line 17 of Korvane2.dat is blank"}},
        WarningCase{"OneArgumentForABlankName", ParameterFile().set("fnIni", ""), {"a.ini"}, {}},
        // The arguments' warning stands with line 17, before the warnings of line 18.
        WarningCase{"ArgumentsWithLine17",
                    ParameterFile().set_raw("Ntail", line_with_tail("Trailer value Ntail", 12, "0", "x")).set("Phead", "1"),
                    {"other.ini"},
                    {"Korvane2.dat line 16 (Phead)", "the command-line argument", "Korvane2.dat line 18 (Ntail)"}}),
    CaseName());

// An unreadable line gives the input error report alone: the lines before it are not
// judged, however they were written.
TEST(ParameterWarnings, NeverComeWithTheInputErrorReport) {
  TempDir dir;
  dir.write("Korvane2.dat", ParameterFile().set("Mstr", "2D30").set("okf0", "0.95000000001").set("Ctilt", "0.3X").text());
  const ProgramResult r = run_korvane2(dir, {.args = {"other.ini"}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("*01KV Error reading file Korvane2.dat *** "), std::string::npos) << r.out;
}

// The warnings come before the checks of the values: a refused density after them.
TEST(ParameterWarnings, ComeBeforeARefusal) {
  TempDir dir;
  dir.write("Korvane2.dat", ParameterFile().set("Mstr", "2D30").set("Rho", "0").text());
  const ProgramResult r = run_korvane2(dir);
  EXPECT_EQ(r.status, 2);
  const std::vector<std::string> lines = split_lines(r.err);
  ASSERT_EQ(lines.size(), 3u) << r.err;
  EXPECT_EQ(lines[0].rfind("korvane2: warning: Korvane2.dat line 3 (Mstr)", 0), 0u) << r.err;
  EXPECT_EQ(lines[1].rfind("korvane2: warning: Korvane2.dat line 15 (Rho)", 0), 0u) << r.err;
  EXPECT_EQ(lines[2].rfind("korvane2: Korvane2.dat line 15: Rho = 0 is refused", 0), 0u) << r.err;
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"Korvane2.dat"});
}

}  // namespace
}  // namespace korvane2::testing
