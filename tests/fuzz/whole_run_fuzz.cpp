// Fuzz target: a whole run of the program on a fuzzed parameter file and ring table.
//
// Input layout: the bytes before the first occurrence of the line "%%rngtbinp.dat" (the
// marker followed by LF) are "Korvane2.dat"; the bytes after it are "rngtbinp.dat". Without
// the marker there is no ring table at all (an empty table is the marker at the very end).
//
// The run is the library's build_structure in this process, its files in memory, with no
// one to answer the question for a blank file name (it meets the end of input and ends)
// and one OpenMP thread, so that libFuzzer sees the coverage of the whole run. A run that
// hangs is caught by libFuzzer's own -timeout. The target aborts, which libFuzzer records
// as a finding, when:
//   - the run gave a status other than 0, 1, 2, 3, 4;
//   - a complete run (status 0) wrote to the console or left no report file or no ring
//     summary file; a run-time failure (status 1) left its diagnostics empty; an unusable
//     input (status 2) said nothing at all; an iteration stop (status 3) did not write
//     "Error okf2 = " to the console; a run whose structure is not the one asked for
//     (status 4) wrote to the console, left no report file or ring summary file, or gave
//     no warning;
//   - the error value does not say what the status says.
// A sanitizer report ends the process at once, which libFuzzer records as well.
#include <omp.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "library/structure_run.hpp"
#include "parameters/parameters.hpp"
#include "state/parameter_lines.hpp"
#include "state/physical_constants.hpp"
#include "textio/char_source.hpp"
#include "textio/free_format_reader.hpp"

namespace {

constexpr std::string_view kTableMarker = "%%rngtbinp.dat\n";

// Limits of the structures that are run. A run costs about N3^2 per ring (the distance
// search) and NRing^2 ring-table records (every ring reads the table from its top), and a
// fuzzed file easily asks for millions of bodies; such inputs would only make every run
// slow without reaching other code, so they are skipped. The counts are worked out the
// way the program works them out, with the same readers.
constexpr int kMaxRings = 64;
constexpr std::int64_t kMaxBodies = 2000;

// The eighteen statements of the parameter file, as the parameter phase reads them;
// false when one fails (the run then ends with the input error report at once).
bool read_parameters(std::string_view text, korvane2::Parameters& p) {
  korvane2::textio::MemorySource source(text);
  for (int line = 1; line <= korvane2::kParameterLineCount; ++line)
    if (korvane2::read_parameter_line(source, line, p).status != 0) return false;
  return true;
}

// True when the run stays within the limits above (or ends before building any ring).
bool small_enough(std::string_view parameterFile, const std::optional<std::string_view>& table) {
  korvane2::Parameters p;
  if (!read_parameters(parameterFile, p)) return true;  // input error report
  if (p.NRing < 1 || p.N30 < 1 || !(p.Ecc > -1.0 && p.Ecc < 1.0)) return true;  // refused at once
  if (p.NRing > kMaxRings) return false;

  // The ring table as the ring loop reads it: opened at the top unless a failed read left
  // it open, records 1 .. Iring, closed only when all of them were read.
  std::unique_ptr<korvane2::textio::MemorySource> open;
  std::int32_t Irtb = 0, N3 = 0;
  double okf = 0, Ctilt = 0, Rring = 0, Mbr = 0;
  const double AU = korvane2::kAstronomicalUnit;
  const double R1 = p.R1au * AU;
  std::int64_t bodies = 1;
  for (int Iring = 1; Iring <= p.NRing; ++Iring) {
    Rring = ((static_cast<double>(Iring - 1) * p.dRr + 1.0) * p.R1au) * AU;
    const double count = ((Rring / R1) * static_cast<double>(p.N30)) * p.FN3;
    if (!(count > -2147483649.0 && count < 2147483648.0)) return true;  // the ring is refused
    N3 = static_cast<std::int32_t>(count);
    if (table) {
      if (!open) open = std::make_unique<korvane2::textio::MemorySource>(*table);
      bool allRead = true;
      for (int Jrec = 1; Jrec <= Iring && allRead; ++Jrec) {
        korvane2::textio::FreeFormatReader r;
        int st = r.begin_read(*open);
        if (st == 0) st = r.read_integer(Irtb);
        if (st == 0) st = r.read_integer(N3);
        if (st == 0) st = r.read_double(okf);
        if (st == 0) st = r.read_double(Ctilt);
        if (st == 0) st = r.read_double(Rring);
        if (st == 0) st = r.read_double(Mbr);
        if (st == 0) st = r.end_read();
        allRead = st == 0;
      }
      if (allRead) open.reset();
    }
    if (N3 < 1) return true;  // the ring is refused
    bodies += N3;
    if (bodies > kMaxBodies) return false;
  }
  return true;
}

[[noreturn]] void finding(const std::string& what, const std::string& err, std::string_view param,
                          const std::optional<std::string_view>& table) {
  std::fprintf(stderr, "\nwhole run finding: %s\n", what.c_str());
  std::fprintf(stderr, "--- Korvane2.dat (%zu bytes) ---\n%.*s\n", param.size(), static_cast<int>(param.size()),
               param.data());
  if (table)
    std::fprintf(stderr, "--- rngtbinp.dat (%zu bytes) ---\n%.*s\n", table->size(), static_cast<int>(table->size()),
                 table->data());
  else
    std::fprintf(stderr, "--- no rngtbinp.dat ---\n");
  std::fprintf(stderr, "--- standard error of the run ---\n%s\n--- end ---\n", err.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view data(reinterpret_cast<const char*>(bytes), size);
  std::string_view param = data;
  std::optional<std::string_view> table;
  if (const std::size_t at = data.find(kTableMarker); at != std::string_view::npos) {
    param = data.substr(0, at);
    table = data.substr(at + kTableMarker.size());
  }
  if (!small_enough(param, table)) return 0;

  omp_set_num_threads(1);
  korvane2::RunRequest request;
  request.parameterFile = std::string(param);
  if (table) request.ringTableFile = std::string(*table);
  const korvane2::RunOutcome run = korvane2::build_structure(request);
  const std::string& err = run.diagnostics;
  const std::string& console = run.console;
  const bool haveReport = run.files.count("Korvane2Err") > 0;
  const bool haveSummary = run.files.count("rngtbout.dat") > 0;

  const int status = run.status;
  if (status < 0 || status > 4) finding("exit status " + std::to_string(status), err, param, table);
  if (run.error.has_value() != (status != 0 && status != 4))
    finding("the error value does not match status " + std::to_string(status), err, param, table);
  if (run.error && run.error->status != status)
    finding("the error value's status " + std::to_string(run.error->status) + " is not the run's", err, param, table);
  switch (status) {
    case 0:
      if (!console.empty()) finding("a complete run wrote to the console: " + console.substr(0, 400), err, param, table);
      if (!haveReport || !haveSummary)
        finding("a complete run left no report file or no ring summary file", err, param, table);
      break;
    case 1:
      if (err.empty()) finding("a run-time failure (status 1) without a report on standard error", err, param, table);
      break;
    case 2:
      if (err.empty() && console.empty()) finding("status 2 without any message", err, param, table);
      break;
    case 3:
      if (console.find("Error okf2 = ") == std::string::npos)
        finding("status 3 without \"Error okf2 = \" on the console", err, param, table);
      break;
    case 4:
      if (!console.empty()) finding("a status 4 run wrote to the console: " + console.substr(0, 400), err, param, table);
      if (!haveReport || !haveSummary)
        finding("a status 4 run left no report file or no ring summary file", err, param, table);
      if (err.find("korvane2: warning: ") == std::string::npos)
        finding("status 4 without a warning on standard error", err, param, table);
      break;
  }
  return 0;
}
