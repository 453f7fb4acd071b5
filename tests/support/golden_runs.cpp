// The golden runs' folders, read from the tree of the sources.
#include "support/golden_runs.hpp"

#include <algorithm>

#include "support/text_files.hpp"

namespace korvane2::testing {

namespace fs = std::filesystem;

fs::path golden_runs_folder() { return KORVANE2_GOLDEN_RUNS; }

std::vector<std::string> golden_run_names() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(golden_runs_folder()))
    if (e.is_directory()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string kind_of_stderr(const std::string& err) {
  if (err.empty()) return "empty";
  if (err.rfind("\r\nrun-time error ", 0) == 0) return "report";
  const std::vector<std::string> lines = lines_of(err);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].rfind("korvane2: warning: ", 0) == 0) continue;
    // A refusal is one line of the program's own, after any warnings.
    if (k + 1 == lines.size() && lines[k].rfind("korvane2: ", 0) == 0) return "refusal";
    return "other: " + lines[k];
  }
  return "warning";
}

std::string expected_stderr_kind(const std::string& run) {
  std::string text = read_file(golden_runs_folder() / run / "expected" / "stderr");
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace korvane2::testing
