// The golden runs of tests/golden: their folders, and the kind of standard error their
// expected/stderr files name.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace korvane2::testing {

// The folder holding the golden runs.
std::filesystem::path golden_runs_folder();

// The names of the golden runs, sorted.
std::vector<std::string> golden_run_names();

// What standard error holds, in the words of the expected/stderr files: "empty",
// "report", "warning", "refusal" (one line of the program's own after any warnings) or
// "other: " and the first other line.
std::string kind_of_stderr(const std::string& err);

// The word of a run's expected/stderr file.
std::string expected_stderr_kind(const std::string& run);

}  // namespace korvane2::testing
