// Entry point of korvane2-inspect: parses the command line and runs the inspection or
// the dry run of a parameter file, exiting with its status; running out of memory, a
// standard output that refuses the report, or standard streams that cannot be opened end
// it with status 2.
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "driver/version.hpp"
#include "inspect/command/examiner.hpp"
#include "inspect/command/options.hpp"
#include "runtime/standard_streams.hpp"

namespace {

using namespace korvane2::inspect;

int inspect(const Options& options) {
  switch (options.mode) {
    case Mode::kHelp:
      std::cout << usage_text();
      return 0;
    case Mode::kVersion:
      std::cout << "korvane2-inspect " << korvane2::program_version() << "\n";
      return 0;
    case Mode::kUsageError:
      std::cerr << "korvane2-inspect: " << options.error << "\n"
                << "Try 'korvane2-inspect --help' for more information.\n";
      return 2;
    default:
      return run_inspector(options, std::cout, std::cerr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A closed standard output or error would otherwise be the descriptor of the first file
  // written (--svg, --csv, --html), and the report would land in it.
  if (!korvane2::runtime::open_standard_streams()) return 2;
  int status;
  try {
    status = inspect(parse_options(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc)));
  } catch (const std::bad_alloc&) {
    std::cout.flush();
    std::cerr << "korvane2-inspect: not enough memory\n";
    return 2;
  }
  // A report that did not reach standard output (a full disk, a closed pipe) is a failure.
  if (!std::cout.flush()) {
    std::cerr << "korvane2-inspect: cannot write the report to standard output\n";
    return 2;
  }
  return status;
}
