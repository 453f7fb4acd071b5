// Whole runs against bytes worked out independently of the program: each folder of
// tests/golden holds the inputs of one run and, in expected/, every file it must
// leave, its console bytes, its exit status and the kind of its standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/golden_runs.hpp"
#include "support/program_run.hpp"
#include "support/text_files.hpp"

namespace korvane2::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kRuns = golden_runs_folder();

const char* const kInputs[] = {"Korvane2.dat", "rngtbinp.dat"};

class GoldenRun : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenRun, LeavesExactlyTheExpectedBytes) {
  const fs::path folder = kRuns / GetParam(), expected = folder / "expected";
  TempDir dir;
  std::vector<std::string> wantEntries;
  for (const char* input : kInputs)
    if (fs::exists(folder / input)) {
      dir.write(input, read_file(folder / input));
      wantEntries.push_back(input);
    }
  RunOptions options;
  if (fs::exists(folder / "args.txt")) options.args = lines_of(read_file(folder / "args.txt"));
  const ProgramResult r = run_korvane2(dir, options);

  EXPECT_EQ(r.status, std::stoi(read_file(expected / "status"))) << r.err;
  EXPECT_EQ(kind_of_stderr(r.err), expected_stderr_kind(GetParam())) << r.err;
  EXPECT_EQ(first_difference(r.out, read_file(expected / "stdout")), "identical") << "standard output";
  for (const auto& e : fs::directory_iterator(expected)) {
    const std::string name = e.path().filename().string();
    if (name == "stdout" || name == "status" || name == "stderr") continue;
    wantEntries.push_back(name);
    ASSERT_TRUE(dir.exists(name)) << name << " was not written";
    EXPECT_EQ(first_difference(dir.read(name), read_file(e.path())), "identical") << name;
  }
  std::sort(wantEntries.begin(), wantEntries.end());
  EXPECT_EQ(dir.entries(), wantEntries);
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenRun, ::testing::ValuesIn(golden_run_names()),
                         [](const ::testing::TestParamInfo<std::string>& testCase) { return testCase.param; });

}  // namespace
}  // namespace korvane2::testing
