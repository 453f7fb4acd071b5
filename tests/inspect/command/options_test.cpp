// The inspector's command line: long options with separate and attached values, the
// optional file of --params, --help and --version, and the usage errors that end the
// program with status 2 and a message on standard error.
#include "inspect/command/options.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/case_name.hpp"
#include "support/program_run.hpp"

namespace korvane2::inspect {
namespace {

// One row of the parse table, turned into a test name through name by CaseName. The fields are
// what parse_options must return for args. htmlFile defaults to empty so rows without a page can
// leave it out. paramsFile expects Korvane2.dat in every row but the two that name a file, so that
// is its value when none is given.
struct ParseCase {
  const char* name;
  std::vector<std::string> args;
  Mode mode;
  std::string dataFile, ringsFile, svgFile, csvFile, paramsFile, htmlFile = "";
};

class InspectOptionsParse : public ::testing::TestWithParam<ParseCase> {};

// Every file field is compared, not only the mode, so a value parsed into the wrong field, or left
// over in help or version mode, still fails; o.error is printed to explain a wrong mode.
TEST_P(InspectOptionsParse, GivesTheModeAndFiles) {
  const ParseCase& c = GetParam();
  const Options o = parse_options(c.args);
  EXPECT_EQ(o.mode, c.mode) << o.error;
  EXPECT_EQ(o.dataFile, c.dataFile);
  EXPECT_EQ(o.ringsFile, c.ringsFile);
  EXPECT_EQ(o.svgFile, c.svgFile);
  EXPECT_EQ(o.csvFile, c.csvFile);
  EXPECT_EQ(o.paramsFile, c.paramsFile);
  EXPECT_EQ(o.htmlFile, c.htmlFile);
}

// Rows cover options before and after the file and attached values. In DoubleDashEndsOptions the
// "--" makes "--odd-name" the data file. In HelpWinsOverErrors an unknown option before --help
// still gives help. In Version the file given alongside --version is not kept.
INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectOptionsParse,
    ::testing::Values(
        ParseCase{"FileAlone", {"ring.ini"}, Mode::kInspect, "ring.ini", "", "", "", "Korvane2.dat"},
        ParseCase{"SeparateValues",
                  {"--rings", "rngtbout.dat", "--svg", "a.svg", "--csv", "a.csv", "ring.ini"},
                  Mode::kInspect, "ring.ini", "rngtbout.dat", "a.svg", "a.csv", "Korvane2.dat"},
        ParseCase{"AttachedValuesAfterTheFile",
                  {"ring.ini", "--rings=r.dat", "--svg=p.svg", "--csv=t.csv"},
                  Mode::kInspect, "ring.ini", "r.dat", "p.svg", "t.csv", "Korvane2.dat"},
        ParseCase{"HtmlPage", {"--html", "s.html", "--rings=r.dat", "ring.ini"}, Mode::kInspect, "ring.ini", "r.dat",
                  "", "", "Korvane2.dat", "s.html"},
        ParseCase{"HtmlPageAttached", {"ring.ini", "--html=s.html"}, Mode::kInspect, "ring.ini", "", "", "",
                  "Korvane2.dat", "s.html"},
        ParseCase{"DoubleDashEndsOptions", {"--", "--odd-name"}, Mode::kInspect, "--odd-name", "", "", "",
                  "Korvane2.dat"},
        ParseCase{"ParamsWithoutFile", {"--params"}, Mode::kParams, "", "", "", "", "Korvane2.dat"},
        ParseCase{"ParamsWithFile", {"--params", "run/Korvane2.dat"}, Mode::kParams, "", "", "", "",
                  "run/Korvane2.dat"},
        ParseCase{"ParamsAttached", {"--params=run/Korvane2.dat"}, Mode::kParams, "", "", "", "", "run/Korvane2.dat"},
        ParseCase{"HelpWinsOverErrors", {"--bogus", "--help"}, Mode::kHelp, "", "", "", "", "Korvane2.dat"},
        ParseCase{"ShortHelp", {"-h"}, Mode::kHelp, "", "", "", "", "Korvane2.dat"},
        ParseCase{"Version", {"ring.ini", "--version"}, Mode::kVersion, "", "", "", "", "Korvane2.dat"}),
    testing::CaseName());

// A usage-error row: message is looked for anywhere in the error text, so the full message may be
// longer than it.
struct ErrorCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;  // part of the error text
};

class InspectOptionsError : public ::testing::TestWithParam<ErrorCase> {};

// An error must both set kUsageError and explain itself; an empty or unrelated error text fails
// the find.
TEST_P(InspectOptionsError, IsAUsageErrorNamingTheFault) {
  const Options o = parse_options(GetParam().args);
  EXPECT_EQ(o.mode, Mode::kUsageError);
  EXPECT_NE(o.error.find(GetParam().message), std::string::npos) << o.error;
}

// In UnknownOption, --ring is a near miss of --rings and is rejected, not taken as a prefix. In
// EmptyAttachedValue, "--csv=" counts as a missing name. --params clashes with --svg and with
// --html in either order.
INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectOptionsError,
    ::testing::Values(ErrorCase{"NoFile", {}, "no initial-data file"},
                      ErrorCase{"TwoFiles", {"a.ini", "b.ini"}, "more than one"},
                      ErrorCase{"UnknownOption", {"--ring", "x", "a.ini"}, "unknown option --ring"},
                      ErrorCase{"ValueMissingAtTheEnd", {"a.ini", "--svg"}, "--svg needs a file name"},
                      ErrorCase{"EmptyAttachedValue", {"a.ini", "--csv="}, "--csv needs a file name"},
                      ErrorCase{"OptionTwice", {"--rings", "a", "--rings=b", "x.ini"}, "given twice"},
                      ErrorCase{"ParamsWithPictureOptions", {"--params", "--svg", "p.svg"}, "cannot be combined"},
                      ErrorCase{"ParamsWithPage", {"--html=p.html", "--params"}, "cannot be combined"},
                      ErrorCase{"PageWithoutName", {"a.ini", "--html"}, "--html needs a file name"},
                      ErrorCase{"PageTwice", {"--html", "a", "--html", "b", "x.ini"}, "--html is given twice"},
                      ErrorCase{"ParamsWithTwoFiles", {"--params", "a.dat", "b.dat"}, "at most one"}),
    testing::CaseName());

using testing::run_inspect;
using testing::run_korvane2;
using testing::RunOptions;
using testing::TempDir;

// Runs the built inspector, not parse_options, to check the streams and status that the parse
// tests cannot see.
TEST(InspectOptionsProgram, HelpAndVersionGoToStandardOutputWithStatusZero) {
  TempDir dir;
  auto help = run_inspect(dir, RunOptions{.args = {"--help"}});
  EXPECT_EQ(help.status, 0);
  // rfind from position 0 can only match at the start, so this checks that the help text begins
  // with the usage line.
  EXPECT_EQ(help.out.rfind("Usage: korvane2-inspect", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--rings FILE"), std::string::npos);
  EXPECT_NE(help.out.find("--html FILE"), std::string::npos);
  EXPECT_EQ(help.err, "");
  auto version = run_inspect(dir, RunOptions{.args = {"--version"}});
  EXPECT_EQ(version.status, 0);
  // The inspector belongs to the program it checks: one version, major.minor.patch.
  auto programVersion = run_korvane2(dir, RunOptions{.args = {"--version"}});
  // The version number is taken from korvane2's own --version output and expected, byte for byte,
  // from the inspector. For instance "korvane2 1.2.3" and a newline leaves "1.2.3" and the
  // newline, which passes both checks: only digits, dots and newline, and exactly two dots.
  ASSERT_EQ(programVersion.out.rfind("korvane2 ", 0), 0u) << programVersion.out;
  const std::string number = programVersion.out.substr(std::string("korvane2 ").size());
  EXPECT_EQ(number.find_first_not_of("0123456789.\n"), std::string::npos) << number;
  EXPECT_EQ(std::count(number.begin(), number.end(), '.'), 2) << number;
  EXPECT_EQ(version.out, "korvane2-inspect " + number);
}

// Bad usage must fail before any work: status 2, nothing on standard output, a message starting
// with the program name, and no file left in the directory.
TEST(InspectOptionsProgram, BadUsageEndsWithStatusTwoAndAMessageOnStandardError) {
  TempDir dir;
  auto r = run_inspect(dir, RunOptions{.args = {"--frobnicate", "ring.ini"}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("korvane2-inspect: unknown option --frobnicate\n", 0), 0u) << r.err;
  EXPECT_TRUE(dir.entries().empty());
}

}  // namespace
}  // namespace korvane2::inspect
