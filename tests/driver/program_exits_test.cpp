// The ways a run ends, through the built program in a fresh directory: missing
// parameter file, input error report, refused parameters, arithmetic faults, the
// iteration stop, the command-line options.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.hpp"
#include "support/parameter_file.hpp"
#include "support/program_run.hpp"

namespace korvane2::testing {
namespace {

const std::string Z = "0.000000000000000E+000";  // 0.0 in the double field
// Z is 22 characters, so Z25 fills a 25-character field, and three of them make one 75-character
// echo line.
const std::string Z25 = "   " + Z;                  // ... after a number

// The input error echo of a file whose every value is still zero, as the report file
// holds it (each line complete) and the console shows it.
std::vector<std::string> zero_echo_lines(const std::string& fnIni) {
  // Each integer is right-aligned in a 12-character field; the header's trailing space begins the
  // first field. The name field is 12 characters wide. The integer after it stays 0 in every echo
  // built in this file.
  return {" *01KV Error reading file Korvane2.dat *** " + std::string(10, ' ') + "0" + std::string(11, ' ') + "0",
          Z25 + Z25 + Z25,
          Z25 + Z25 + Z25,
          Z25 + Z25 + Z25,
          std::string(11, ' ') + "0" + Z25 + Z25,
          Z25 + fnIni + std::string(10, ' ') + "0"};
}

// Every line, the last included, ends with CR LF, so {"a","b"} gives "a\r\nb\r\n" and an empty
// list gives "".
std::string as_file(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// This differs from as_file only in dropping the first character of each line, a space in every
// line built here. For example, {" a"," b"} gives "a\r\nb\r\n".
std::string as_console(const std::vector<std::string>& lines) {
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) s += (i ? "\r\n" : "") + lines[i].substr(1);
  return s + "\r\n";
}

// With no parameter file the run ends with status 1 and a run-time error on standard error alone;
// the folder is still empty afterwards, so no output file is created before the parameter file is
// opened.
TEST(ProgramExits, MissingParameterFileIsReportedAndCreatesNothing) {
  TempDir dir;
  ProgramResult r = run_korvane2(dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "\r\nrun-time error F6416: OPEN(Korvane2.dat)\r\n- file not found\r\n");
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(dir.entries().empty());
}

// An empty file is an input error with status 2. The same echo goes to standard output (via
// as_console) and to Korvane2Err (via as_file), and nothing reaches standard error.
TEST(ProgramExits, EmptyParameterFileGivesTheZeroEchoTwice) {
  TempDir dir;
  dir.write("Korvane2.dat", "");
  ProgramResult r = run_korvane2(dir);
  EXPECT_EQ(r.status, 2);
  // Nothing is read for fnIni, so its 12-character field holds twelve zero bytes.
  auto lines = zero_echo_lines(std::string(12, '\0'));
  EXPECT_EQ(r.out, as_console(lines));
  EXPECT_EQ(dir.read("Korvane2Err"), as_file(lines));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"Korvane2.dat", "Korvane2Err"}));
}

// The values are set in file order and come back in that order. In these expected lines, values of
// magnitude 1 to 1024 print in fixed notation, while 0.0625, 0.125 and 2.5D30 print in E notation.
TEST(ProgramExits, SeventeenLinesEchoEveryValueButNtail) {
  TempDir dir;
  ParameterFile p;
  // Values whose texts are exact: binary fractions.
  p.set("NRing", "3").set("N30", "-7").set("Mstr", "2.5D30").set("Fcen", "0.75").set("R1au", "1.0").set("Ecc", "0.125").set("dRr", "0.5");
  p.set("FN3", "2.0").set("okf0", "0.25").set("Ctilt", "0.375").set("EPS", "0.0625").set("Irot", "4").set("Incl", "0.5");
  p.set("Rho", "1024.0").set("Phead", "-1.5").set("fnIni", "abc.ini");
  dir.write("Korvane2.dat", p.text(17));
  ProgramResult r = run_korvane2(dir);
  EXPECT_EQ(r.status, 2);
  // one and two are 24 characters wide, so each is joined after a space to fill its 25-character
  // field.
  const std::string one = "       1.000000000000000", two = "       2.000000000000000";
  std::vector<std::string> lines = {
      " *01KV Error reading file Korvane2.dat *** " + std::string(10, ' ') + "3" + std::string(10, ' ') + "-7",
      "   2.500000000000000E+030   7.500000000000000E-001 " + one,
      "   1.250000000000000E-001   5.000000000000000E-001 " + two,
      "   2.500000000000000E-001   3.750000000000000E-001   6.250000000000000E-002",
      std::string(11, ' ') + "4   5.000000000000000E-001     1024.000000000000000",
      "       -1.500000000000000abc.ini     " + std::string(10, ' ') + "0"};
  EXPECT_EQ(dir.read("Korvane2Err"), as_file(lines));
  EXPECT_EQ(r.out, as_console(lines));
  EXPECT_EQ(r.err, "");
}

TEST(ProgramExits, UnreadableLine13EchoesTheValuesBeforeIt) {
  TempDir dir;
  ParameterFile p;
  p.set("NRing", "2").set("N30", "5").set("Mstr", "1.0").set("Fcen", "0.5").set("R1au", "1.0").set("Ecc", "0.0").set("dRr", "0.0");
  p.set("FN3", "1.0").set("okf0", "0.5").set("Ctilt", "0.0").set("EPS", "0.5").set("Irot", "1").set("Itab", "1.0");
  dir.write("Korvane2.dat", p.text());
  ProgramResult r = run_korvane2(dir);
  EXPECT_EQ(r.status, 2);
  const std::string one = "       1.000000000000000", half = "   5.000000000000000E-001";
  std::vector<std::string> lines = {
      " *01KV Error reading file Korvane2.dat *** " + std::string(10, ' ') + "2" + std::string(11, ' ') + "5",
      " " + one + half + " " + one,
      Z25 + Z25 + " " + one,
      half + Z25 + half,
      std::string(11, ' ') + "1" + Z25 + Z25,
      Z25 + std::string(12, '\0') + std::string(10, ' ') + "0"};
  EXPECT_EQ(dir.read("Korvane2Err"), as_file(lines));
  EXPECT_EQ(r.out, as_console(lines));
  // The report is on the console and in the report file only.
  EXPECT_EQ(r.err, "");
}

// The earlier 5000-byte report is cut to the echo, not partly overwritten. The summary and the
// initial-data file keep their old bytes because the input error ends the run before they are
// touched.
TEST(ProgramExits, InputErrorReplacesAnEarlierReportButLeavesTheOtherFiles) {
  TempDir dir;
  dir.write("Korvane2.dat", "");
  dir.write("Korvane2Err", std::string(5000, 'x'));
  dir.write("rngtbout.dat", "old summary\r\n");
  dir.write("ring.ini", "old data\r\n");
  ProgramResult r = run_korvane2(dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(dir.read("Korvane2Err"), as_file(zero_echo_lines(std::string(12, '\0'))));
  EXPECT_EQ(dir.read("rngtbout.dat"), "old summary\r\n");
  EXPECT_EQ(dir.read("ring.ini"), "old data\r\n");
}

// Each case is one out-of-range value, all others being the ParameterFile defaults, plus the text
// its diagnostic must contain.
struct Refusal {
  const char* parameter;
  std::string value;
  std::string named;  // what the diagnostic must name
};

class RefusedParameter : public ::testing::TestWithParam<Refusal> {};

// A refusal means status 2, an empty standard output and a one-line diagnostic that names the
// value and its line in the parameter file. No file is created and the existing summary keeps its
// bytes.
TEST_P(RefusedParameter, IsRefusedBeforeAnyFileIsWritten) {
  TempDir dir;
  ParameterFile p;
  p.set(GetParam().parameter, GetParam().value);
  dir.write("Korvane2.dat", p.text());
  dir.write("rngtbout.dat", "summary\r\n");
  ProgramResult r = run_korvane2(dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(GetParam().named), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line " + std::to_string(parameter_line_number(GetParam().parameter))), std::string::npos) << r.err;
  // Exactly one newline means the diagnostic is a single line.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"Korvane2.dat", "rngtbout.dat"}));
  EXPECT_EQ(dir.read("rngtbout.dat"), "summary\r\n");
}

// Values appear in their shortest form, so "1.0" is named "Ecc = 1" and "-1.0D-10" is named "EPS =
// -1e-10". Both 1 and -1 are refused for Ecc, as is even a tiny negative EPS. fnIni is refused
// when it is a name the run itself reads or writes.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedParameter,
    ::testing::Values(Refusal{"NRing", "0", "NRing = 0"}, Refusal{"NRing", "-3", "NRing = -3"}, Refusal{"N30", "0", "N30 = 0"},
                      Refusal{"N30", "-12", "N30 = -12"}, Refusal{"Ecc", "1.0", "Ecc = 1"}, Refusal{"Ecc", "-1.0", "Ecc = -1"},
                      Refusal{"EPS", "-1.0D-10", "EPS = -1e-10"}, Refusal{"EPS", "-1.0", "EPS = -1"},
                      Refusal{"Rho", "0.0", "Rho = 0"}, Refusal{"Rho", "-2000.0", "Rho = -2000"},
                      Refusal{"Ecc", "1.5", "Ecc = 1.5"}, Refusal{"fnIni", "Korvane2Err", "Korvane2Err"},
                      Refusal{"fnIni", "rngtbout.dat", "rngtbout.dat"}, Refusal{"fnIni", "Korvane2.dat", "Korvane2.dat"},
                      Refusal{"fnIni", "rngtbinp.dat", "rngtbinp.dat"}));

// Two refused values: the one of the earlier line is named, alone.
struct RefusalOrder {
  const char* firstParameter;
  std::string firstValue, firstNamed;
  const char* laterParameter;
  std::string laterValue, laterNamed;
};

class RefusalInFileOrder : public ::testing::TestWithParam<RefusalOrder> {};

// Only the earlier line's value may be named. With exactly one newline, no second diagnostic
// follows.
TEST_P(RefusalInFileOrder, TheEarlierLineWins) {
  const RefusalOrder& c = GetParam();
  TempDir dir;
  ParameterFile p;
  p.set(c.firstParameter, c.firstValue).set(c.laterParameter, c.laterValue);
  dir.write("Korvane2.dat", p.text());
  ProgramResult r = run_korvane2(dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(c.firstNamed), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(c.laterNamed), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// The pairs follow the file's order N30, Ecc, EPS, Rho, fnIni, one pair for each neighbouring two.
INSTANTIATE_TEST_SUITE_P(Table, RefusalInFileOrder,
                         ::testing::Values(RefusalOrder{"N30", "0", "N30", "Ecc", "2.0", "Ecc"},
                                           RefusalOrder{"N30", "0", "N30", "EPS", "-1.0", "EPS"},
                                           RefusalOrder{"Ecc", "2.0", "Ecc", "EPS", "-1.0", "EPS"},
                                           RefusalOrder{"EPS", "-1.0", "EPS", "Rho", "0.0", "Rho"},
                                           RefusalOrder{"Rho", "0.0", "Rho", "fnIni", "Korvane2Err", "fnIni"}));

// EPS 0 is a tolerance too: the iteration stops when a step repeats its coefficient
// exactly, which the secant does at its root: a complete run.
TEST(ProgramExits, AToleranceOfZeroIsAllowed) {
  // EPS 0.0 is accepted and the run completes with status 0, writing ring.ini.
  TempDir dir;
  dir.write("Korvane2.dat", ParameterFile().set("EPS", "0.0").text());
  ProgramResult r = run_korvane2(dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(dir.exists("ring.ini"));
}

// alias.dat is a hard link to Korvane2Err, so the two names differ but share one inode. The
// refusal comes before the report is opened, which leaves "old report" untouched.
TEST(ProgramExits, AnInitialDataNameThatIsAnotherOutputByInodeIsRefused) {
  TempDir dir;
  ParameterFile p;
  p.set("fnIni", "alias.dat");
  dir.write("Korvane2.dat", p.text());
  dir.write("Korvane2Err", "old report\r\n");
  ASSERT_EQ(::link(dir.file("Korvane2Err").c_str(), dir.file("alias.dat").c_str()), 0);
  ProgramResult r = run_korvane2(dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(dir.read("Korvane2Err"), "old report\r\n");
}

// The overflow is trapped with status 1, and the phase is named on standard error. By then the
// report holds ring 1's parameters and the last iteration step but no "all structure" section. The
// summary has been written, while ring.ini is never created.
TEST(ProgramExits, OverflowIsTrappedAfterTheRingRecordsAreWrittenAndItsPhaseNamed) {
  TempDir dir;
  ParameterFile p;
  p.set("Rho", "1.0D-320");  // Rho = 1e-320: the body radius overflows
  dir.write("Korvane2.dat", p.text());
  ProgramResult r = run_korvane2(dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"
            "korvane2: the arithmetic fault arose in the structure's frame (inclination, barycentre, angular momentum, "
            "radii)\n");
  EXPECT_EQ(r.out, "");
  std::string report = dir.read("Korvane2Err");
  // rfind from position 0 can match only at position 0, so this is a starts-with check.
  EXPECT_EQ(report.rfind(" ******  Parameters of           1 ring   ******\r\n", 0), 0u) << report;
  EXPECT_NE(report.find(" Last step of itrrtn I1m"), std::string::npos);
  EXPECT_EQ(report.find("all structure"), std::string::npos);
  // The first 24 characters are two 12-character integer fields, holding 1 and 12.
  EXPECT_EQ(dir.read("rngtbout.dat").substr(0, 24), "           1          12");
  EXPECT_FALSE(dir.exists("ring.ini"));
}

// The negative root is an invalid operation, giving status 1 with ring 1's phase named. The report
// file exists but stays empty.
TEST(ProgramExits, SquareRootOfANegativeNumberIsAnInvalidOperation) {
  TempDir dir;
  ParameterFile p;
  p.set("Mstr", "-2.0D30");  // a negative mass: the pericentre speed is the root of a negative number
  dir.write("Korvane2.dat", p.text());
  ProgramResult r = run_korvane2(dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n"
            "korvane2: the arithmetic fault arose in ring 1, in the quantities (semi-major axis, masses, conic, period)\n");
  EXPECT_EQ(dir.read("Korvane2Err"), "");
}

// Status 3 is the iteration stop. The only console line is the message with the zero coefficient,
// and standard error stays empty.
TEST(ProgramExits, ZeroStartingCoefficientStopsTheIterationWithStatus3) {
  TempDir dir;
  ParameterFile p;
  p.set("okf0", "0.0");
  dir.write("Korvane2.dat", p.text());
  dir.write("rngtbout.dat", "earlier summary\r\n");
  ProgramResult r = run_korvane2(dir);
  EXPECT_EQ(r.status, 3);
  // Three spaces come between the equals sign and the 22-character zero.
  EXPECT_EQ(r.out, "Error okf2 =   " + Z + "\r\n");
  EXPECT_EQ(r.err, "");
  // Ring 1 failed: the report file and the summary were opened, and so cut, but never
  // written; no earlier run's summary is left to pass for this run's.
  EXPECT_EQ(dir.read("Korvane2Err"), "");
  EXPECT_EQ(dir.read("rngtbout.dat"), "");
  EXPECT_FALSE(dir.exists("ring.ini"));
}

// Options on the command line, with a parameter file whose line 17 is blank, so that any
// argument taken for a name would become the initial-data file: the first option
// decides, and none of them touches a file.
struct OptionCase {
  // PrintTo uses this name to label the generated test, so it appears in test names and failure
  // messages.
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* outStart;  // the beginning of standard output
  const char* errEnd;    // the end of standard error
};
// With this overload, gtest prints a case as its name instead of dumping its raw bytes.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class CommandLineOptions : public ::testing::TestWithParam<OptionCase> {};

// The parameter file has a blank fnIni line. Each case checks the status, a prefix of standard
// output and a suffix of standard error. Afterwards the folder must hold only the parameter file,
// with its bytes unchanged.
TEST_P(CommandLineOptions, HelpOrRefuseAndTouchNoFile) {
  const OptionCase& c = GetParam();
  TempDir dir;
  const std::string params = ParameterFile().set("fnIni", "").text();
  dir.write("Korvane2.dat", params);
  ProgramResult r = run_korvane2(dir, {.args = c.args});
  EXPECT_EQ(r.status, c.status) << r.err;
  // An empty outStart is a prefix of any output, so those cases leave standard output unchecked.
  EXPECT_EQ(r.out.substr(0, std::string(c.outStart).size()), c.outStart) << r.out;
  const std::string errEnd = c.errEnd;
  // The size test comes first so the offset cannot underflow. An empty errEnd always matches.
  EXPECT_TRUE(r.err.size() >= errEnd.size() && r.err.compare(r.err.size() - errEnd.size(), errEnd.size(), errEnd) == 0)
      << r.err;
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"Korvane2.dat"});
  EXPECT_EQ(dir.read("Korvane2.dat"), params);
}

// On help this line begins standard output, and on a refused option it ends standard error.
const char kUsageLine[] = "Usage: korvane2 [INITIAL-DATA-FILE-NAME]\n";

// The first option decides the outcome. Help or version before anything else exits 0, even when an
// unknown option follows. An unknown option after a name, or "--" alone, is refused with status 2.
INSTANTIATE_TEST_SUITE_P(
    ProgramExits, CommandLineOptions,
    ::testing::Values(OptionCase{"Help", {"--help"}, 0, kUsageLine, ""},
                      OptionCase{"ShortHelp", {"-h"}, 0, kUsageLine, ""},
                      OptionCase{"HelpBeforeAName", {"--help", "x.ini"}, 0, kUsageLine, ""},
                      OptionCase{"HelpBeforeAnUnknownOption", {"-h", "--verbose"}, 0, kUsageLine, ""},
                      OptionCase{"Version", {"--version"}, 0, "korvane2 ", ""},
                      OptionCase{"VersionBeforeAName", {"--version", "x.ini"}, 0, "korvane2 ", ""},
                      OptionCase{"UnknownOption", {"--verbose"}, 2, "", kUsageLine},
                      OptionCase{"UnknownOptionAfterAName", {"x.ini", "--out=y"}, 2, "", kUsageLine},
                      OptionCase{"DoubleDashAlone", {"--"}, 2, "", kUsageLine}),
    CaseName());

// Each listed text must appear somewhere in the help output; their order is not checked.
TEST(ProgramExits, HelpNamesEveryExitStatus) {
  TempDir dir;
  ProgramResult r = run_korvane2(dir, {.args = {"--help"}});
  for (const char* status : {"0 complete run", "1 run-time failure", "2 input that cannot be used", "3 ring iteration",
                             "4 every file written", "130, 143 interrupted", "128 + N ended by another signal N"})
    EXPECT_NE(r.out.find(status), std::string::npos) << status;
}

// A complete run prints nothing on either stream. The folder then holds exactly the parameter file
// plus the report, the initial-data file and the summary.
TEST(ProgramExits, ACompleteRunIsSilentAndWritesItsThreeFiles) {
  TempDir dir;
  dir.write("Korvane2.dat", ParameterFile().text());
  ProgramResult r = run_korvane2(dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"Korvane2.dat", "Korvane2Err", "ring.ini", "rngtbout.dat"}));
}

}  // namespace
}  // namespace korvane2::testing
