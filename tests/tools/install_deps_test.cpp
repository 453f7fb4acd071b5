// The install step of the test command, run.sh and .ci/run (tools/install-deps.sh)
// against stand-ins for dpkg, id and apt-get: it installs as root, otherwise prints the one
// apt-get line to run and stops, and does nothing when everything is there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/program_run.hpp"

namespace korvane2::testing {
namespace {

// Runs tools/install-deps.sh under bash with PATH set to a temporary folder holding small sh
// scripts named dpkg, id and apt-get, so the package checks, the root test and the installs are
// all answered by them. Each InstallCase sets which packages dpkg reports as absent, the uid that
// id prints and the options, and the test compares exit status, standard output and the logged
// apt-get arguments. A separate test runs the script with no dpkg on PATH at all.
struct InstallCase {
  const char* what;
  std::vector<std::string> options;  // of the script
  const char* missing;               // packages the stand-in dpkg does not know
  // What id prints; in these cases "0" leads to apt-get calls and status 0, and "1000" to a
  // printed apt-get line and status 1.
  const char* uid;
  // Expected exit status: 0 when nothing needed is missing or root installed it, 1 when a user is
  // told what to install, 2 for an unknown option.
  int status;
  const char* out;     // standard output
  // Empty means apt-get must never have been run.
  const char* aptGet;  // the apt-get calls, one line each
};

class InstallDeps : public ::testing::TestWithParam<InstallCase> {};

TEST_P(InstallDeps, InstallsOrSaysWhatToInstall) {
  const InstallCase& c = GetParam();
  TempDir dir;
  // Writes an sh script under dir and makes it executable, so a lookup through PATH finds and runs
  // it.
  const auto stand_in = [&](const std::string& name, const std::string& body) {
    dir.write(name, "#!/bin/sh\n" + body);
    ::chmod(dir.file(name).c_str(), 0755);
  };
  // dpkg exits 1 when its second argument is one of the packages in MISSING and 0 otherwise, so
  // every package not listed counts as installed.
  stand_in("dpkg", "for p in $MISSING; do [ \"$p\" = \"$2\" ] && exit 1; done\nexit 0\n");
  stand_in("id", "echo \"$FAKE_UID\"\n");
  // Each apt-get call appends its arguments as one line to APT_LOG, so the log keeps the order,
  // for example update -qq before install -y -qq.
  stand_in("apt-get", "echo \"$*\" >> \"$APT_LOG\"\n");
  RunOptions options;
  options.args = {KORVANE2_SOURCE_DIR "/tools/install-deps.sh"};
  options.args.insert(options.args.end(), c.options.begin(), c.options.end());
  // PATH is dir alone, so only the three scripts written here answer those commands.
  options.env = {{"PATH", dir.path()}, {"MISSING", c.missing}, {"FAKE_UID", c.uid}, {"APT_LOG", dir.file("apt.log")}};
  const ProgramResult r = run_program("/bin/bash", dir, options);
  EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
  EXPECT_EQ(r.out, c.out) << c.what;
  // A log that was never created reads as empty, which is what the cases where apt-get must not
  // run expect.
  EXPECT_EQ(dir.exists("apt.log") ? dir.read("apt.log") : "", c.aptGet) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstallDeps,
    ::testing::Values(
        InstallCase{"everything there", {}, "", "1000", 0, "", ""},
        InstallCase{"a user without the renderer", {}, "librsvg2-bin", "1000", 1, "apt-get install librsvg2-bin\n", ""},
        InstallCase{"a user without two packages", {}, "cmake libgtest-dev", "1000", 1,
                    "apt-get install cmake libgtest-dev\n", ""},
        InstallCase{"root without the renderer", {}, "librsvg2-bin", "0", 0, "",
                    "update -qq\ninstall -y -qq librsvg2-bin\n"},
        InstallCase{"a user without the browser", {}, "chromium", "1000", 1, "apt-get install chromium\n", ""},
        InstallCase{"root without the renderer and the browser", {}, "librsvg2-bin chromium", "0", 0, "",
                    "update -qq\ninstall -y -qq librsvg2-bin chromium\n"},
        InstallCase{"the fuzz tools are asked for only with --fuzz", {}, "clang", "1000", 0, "", ""},
        InstallCase{"a user without clang, with --fuzz", {"--fuzz"}, "clang", "1000", 1, "apt-get install clang\n", ""},
        InstallCase{"root without the fuzz tools", {"--fuzz"}, "clang libomp-dev", "0", 0, "",
                    "update -qq\ninstall -y -qq clang libomp-dev\n"},
        InstallCase{"the benchmark library is asked for only with --bench", {"--fuzz"}, "libbenchmark-dev", "1000",
                    0, "", ""},
        InstallCase{"root without clang and the benchmark library, with both options", {"--fuzz", "--bench"},
                    "clang libbenchmark-dev", "0", 0, "", "update -qq\ninstall -y -qq clang libbenchmark-dev\n"},
        InstallCase{"an unknown option", {"--all"}, "", "0", 2, "", ""},
        InstallCase{"an unknown option after a known one", {"--bench", "--all"}, "", "0", 2, "", ""}));

TEST(InstallDeps, ChecksNothingWithoutDpkg) {
  TempDir dir;  // a PATH that holds no dpkg (and no apt-get)
  RunOptions options;
  options.args = {KORVANE2_SOURCE_DIR "/tools/install-deps.sh"};
  options.env = {{"PATH", dir.path()}};
  const ProgramResult r = run_program("/bin/bash", dir, options);
  // With no dpkg to ask, the script exits 0 and prints nothing.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace korvane2::testing
