// The layer check of the sources (tools/check-layers.sh): on the program's own tree, and
// on small trees of one source file that includes one header, each allowed or not by
// the layers runtime <- textio <- state <- parameters, rings, structure, output <- library <- driver,
// geometry on runtime alone below the phases, and the inspector's parts: inspect/judge on
// runtime, textio, state and geometry alone, below
// inspect/dry_run and inspect/exports, below inspect/command.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_run.hpp"

namespace korvane2::testing {
namespace {

// Runs tools/check-layers.sh under bash against source trees and checks its exit status and error
// output. One test runs it on the real src folder, which must pass silently. A parameterized test
// builds, for each LayerCase, a temporary src tree holding a single a.cpp with one include, and
// expects status 0 when the include is allowed or status 1 naming the file and line when it is
// not. A last test shows that a folder with no layer fails by itself.
const std::string kScript = KORVANE2_SOURCE_DIR "/tools/check-layers.sh";

// Passes the tree to check as the script's only argument, hands dir to run_program with it, and
// returns the status, out and err that every test here compares.
ProgramResult check_layers(const std::string& sourceDir, const TempDir& dir) {
  RunOptions options;
  options.args = {kScript, sourceDir};
  return run_program("/bin/bash", dir, options);
}

TEST(CheckLayers, TheProgramsOwnTreeKeepsItsLayers) {
  TempDir dir;
  // The real tree must pass with no complaint, so any include across the layers in src makes this
  // test fail, with the script's message in the failure output.
  const ProgramResult r = check_layers(KORVANE2_SOURCE_DIR "/src", dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

// One include to check: the folder sets where a.cpp lives and so which layer's rules apply, and
// allowed is the expected verdict.
struct LayerCase {
  const char* folder;   // of the one source file, src/<folder>/a.cpp
  const char* include;  // the line it holds
  // True expects exit status 0 and empty error output, false expects status 1.
  bool allowed;
};

class CheckLayersOneInclude : public ::testing::TestWithParam<LayerCase> {};

TEST_P(CheckLayersOneInclude, FailsExactlyOnAnIncludeAgainstTheLayers) {
  const LayerCase& c = GetParam();
  TempDir dir;
  // create_directories also makes the parent of a nested folder such as inspect/judge.
  std::filesystem::create_directories(dir.file(std::string("src/") + c.folder));
  dir.write(std::string("src/") + c.folder + "/a.cpp", std::string("// one file\n") + c.include + "\n");
  // None of the headers named is ever created, so the verdict rests only on the include text and
  // the folder.
  const ProgramResult r = check_layers(dir.file("src"), dir);
  EXPECT_EQ(r.status, c.allowed ? 0 : 1) << c.folder << ": " << c.include << "\n" << r.err;
  if (c.allowed) {
    EXPECT_EQ(r.err, "");
  } else {
    // The offending file and line are named.
    EXPECT_NE(r.err.find(std::string(c.folder) + "/a.cpp:2:"), std::string::npos) << r.err;
  }
}

// Besides allowed and forbidden pairs across layers, these cases show that sibling phases may not
// include each other (rings to output, output to structure, parameters to output), that spaces
// after # do not hide an include, and that an angle-bracket include passes even from a sibling.
INSTANTIATE_TEST_SUITE_P(
    Layers, CheckLayersOneInclude,
    ::testing::Values(LayerCase{"textio", "#include \"textio/units.hpp\"", true},
                      LayerCase{"textio", "#include \"state/run_state.hpp\"", false},
                      LayerCase{"state", "#include \"textio/text12.hpp\"", true},
                      LayerCase{"state", "#include \"rings/ring_table.hpp\"", false},
                      LayerCase{"rings", "#include \"state/run_state.hpp\"", true},
                      LayerCase{"rings", "#include \"driver/run.hpp\"", false},
                      LayerCase{"rings", "#include \"output/ring_reports.hpp\"", false},
                      LayerCase{"output", "#  include \"structure/body_pairs.hpp\"", false},
                      LayerCase{"structure", "#include <rings/anything.hpp>", true},
                      LayerCase{"driver", "#include \"output/report_files.hpp\"", true},
                      LayerCase{"driver", "#include \"inspect/command/examiner.hpp\"", false},
                      LayerCase{"geometry", "#include \"runtime/warning.hpp\"", true},
                      LayerCase{"geometry", "#include \"state/run_state.hpp\"", false},
                      LayerCase{"geometry", "#include \"textio/units.hpp\"", false},
                      LayerCase{"structure", "#include \"geometry/body_pairs.hpp\"", true},
                      LayerCase{"rings", "#include \"geometry/axis_sweep.hpp\"", true},
                      LayerCase{"state", "#include \"geometry/vec3.hpp\"", false},
                      LayerCase{"inspect/judge", "#include \"geometry/body_pairs.hpp\"", true},
                      LayerCase{"inspect/judge", "#include \"state/physical_constants.hpp\"", true},
                      LayerCase{"inspect/judge", "#include \"rings/ring_distances.hpp\"", false},
                      LayerCase{"inspect/judge", "#include \"structure/body_pairs.hpp\"", false},
                      LayerCase{"inspect/judge", "#include \"parameters/parameters.hpp\"", false},
                      LayerCase{"inspect/judge", "#include \"driver/version.hpp\"", false},
                      LayerCase{"inspect/judge", "#include \"inspect/exports/csv_table.hpp\"", false},
                      LayerCase{"inspect/dry_run", "#include \"rings/ring_table.hpp\"", true},
                      LayerCase{"inspect/dry_run", "#include \"inspect/judge/text_format.hpp\"", true},
                      LayerCase{"inspect/dry_run", "#include \"inspect/exports/csv_table.hpp\"", false},
                      LayerCase{"inspect/exports", "#include \"driver/version.hpp\"", true},
                      LayerCase{"inspect/exports", "#include \"inspect/command/options.hpp\"", false},
                      LayerCase{"inspect/command", "#include \"inspect/dry_run/parameter_dry_run.hpp\"", true},
                      LayerCase{"textio", "#include \"runtime/warning.hpp\"", true},
                      LayerCase{"runtime", "#include \"textio/units.hpp\"", false},
                      LayerCase{"parameters", "#include \"output/parameter_echo.hpp\"", false},
                      LayerCase{"library", "#include \"parameters/parameters.hpp\"", true},
                      LayerCase{"library", "#include \"driver/run.hpp\"", false}));

// A folder the layers do not name fails until it is given its place.
TEST(CheckLayers, AFolderInNoLayerFails) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("src/newfolder"));
  // This include is allowed from layers above textio, so the failure here comes from the folder
  // alone.
  dir.write("src/newfolder/a.cpp", "#include \"textio/units.hpp\"\n");
  const ProgramResult r = check_layers(dir.file("src"), dir);
  EXPECT_EQ(r.status, 1);
  // The message names the folder by its path under src.
  EXPECT_NE(r.err.find("src/newfolder is in no layer"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace korvane2::testing
