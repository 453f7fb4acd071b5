// The order of an inspection: read, measure, check, report, then the optional picture
// and table and the page; file reading and writing with their messages.
#include "inspect/command/examiner.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "inspect/exports/csv_table.hpp"
#include "inspect/exports/hdf5_export.hpp"
#include "inspect/exports/hdf5_provenance.hpp"
#include "inspect/exports/html_page.hpp"
#include "inspect/judge/initial_data_reader.hpp"
#include "inspect/dry_run/parameter_dry_run.hpp"
#include "inspect/judge/ring_membership.hpp"
#include "inspect/judge/structure_checks.hpp"
#include "inspect/judge/structure_measures.hpp"
#include "inspect/judge/structure_summary.hpp"
#include "inspect/exports/svg_picture.hpp"
#include "textio/file_names.hpp"

namespace korvane2::inspect {

namespace {

// Starts every message written to err here, so each one names the program.
constexpr const char* kProgram = "korvane2-inspect: ";

// Reads the whole file as bytes, opened in binary so no line ends change, or writes one message to
// err and gives nullopt; a directory is refused before any open is tried, so its message can say
// why.
std::optional<std::string> read_file(const std::string& path, std::ostream& err) {
  if (std::filesystem::is_directory(path)) {
    err << kProgram << "cannot read " << path << ": it is a directory\n";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err << kProgram << "cannot read " << path << ": " << std::strerror(errno) << "\n";
    return std::nullopt;
  }
  std::ostringstream s;
  s << in.rdbuf();
  // An empty file reads as an empty string, not as a failure: a copy that inserts nothing marks s,
  // which is not tested.
  if (in.bad()) {
    err << kProgram << "cannot read " << path << "\n";
    return std::nullopt;
  }
  return s.str();
}

bool write_file(const std::string& path, const std::string& bytes, std::ostream& err) {
  // Each step runs only while the stream is still good; close flushes, so a failure that shows
  // only then, such as a full disk, still fails the stream and gets the one message below.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (out) out.close();
  if (!out) {
    err << kProgram << "cannot write " << path << ": " << std::strerror(errno) << "\n";
    return false;
  }
  return true;
}

// Whether writing the file of name `a` would destroy or overwrite the file of name `b`:
// devices and pipes never clash, since writing them replaces nothing.
bool same_file(const std::string& a, const std::string& b) {
  const textio::FileStore here = textio::FileStore::current_directory();
  const textio::FileIdentity ia = textio::identify_file(here, a), ib = textio::identify_file(here, b);
  return ia.regular && ib.regular && textio::same_file(ia, ib);
}

// An output that is an input or another output would destroy it or be lost: refused
// before anything is read or written.
bool outputs_are_separate(const Options& options, std::ostream& err) {
  struct Named {
    const char* what;
    const char* option;
    const std::string& name;
  };
  // The parameter file counts as an input only for an --hdf5 export, the one path that reads it;
  // otherwise its empty name makes the checks skip it.
  const std::string parameterFile =
      options.hdf5File.empty() ? "" : provenance_parameter_file(options.dataFile, options.parameterFile);
  const Named inputs[] = {{"the initial-data file", "", options.dataFile},
                          {"the --rings file", "--rings", options.ringsFile},
                          {"the parameter file", "--parameter-file", parameterFile}};
  const Named outputs[] = {{"the --svg picture", "--svg", options.svgFile},
                           {"the --csv table", "--csv", options.csvFile},
                           {"the --html page", "--html", options.htmlFile},
                           {"the --hdf5 file", "--hdf5", options.hdf5File}};
  // Each output is checked against every input, then against each output before it, so a clash of
  // two outputs is reported once, by the later one: with --svg a and --html a, the page is refused
  // as overwriting the picture.
  for (std::size_t o = 0; o < std::size(outputs); ++o) {
    const Named& out = outputs[o];
    if (out.name.empty()) continue;
    auto refuse = [&](const Named& other, const char* harm) {
      err << kProgram << out.what << " " << out.name << " is the same file as " << other.what << " " << other.name
          << ", which writing it would " << harm << "; nothing is written: give " << out.option
          << " another file name\n";
      return false;
    };
    for (const Named& in : inputs)
      if (!in.name.empty() && same_file(out.name, in.name)) return refuse(in, "destroy");
    for (std::size_t earlier = 0; earlier < o; ++earlier)
      if (!outputs[earlier].name.empty() && same_file(out.name, outputs[earlier].name))
        return refuse(outputs[earlier], "overwrite");
  }
  return true;
}

}  // namespace

int run_inspector(const Options& options, std::ostream& out, std::ostream& err) {
  // The dry run writes no file, so it needs no clash check; the check comes before any read, so a
  // refusal leaves every file as it was.
  if (options.mode == Mode::kParams) return dry_run_parameters(options.paramsFile, out, err);
  if (!outputs_are_separate(options, err)) return kCannotRead;

  const std::optional<std::string> bytes = read_file(options.dataFile, err);
  if (!bytes) return kCannotRead;
  InitialData data;
  if (auto failure = read_initial_data(*bytes, data)) {
    err << kProgram << options.dataFile << ": cannot be read: " << failure->text() << "\n";
    return kCannotRead;
  }

  std::optional<RingMembership> rings;
  if (!options.ringsFile.empty()) {
    const std::optional<std::string> ringBytes = read_file(options.ringsFile, err);
    if (!ringBytes) return kCannotRead;
    std::vector<SummaryRecord> records;
    if (auto failure = read_ring_summary(*ringBytes, records)) {
      err << kProgram << options.ringsFile << ": cannot be read: " << failure->text() << "\n";
      return kCannotRead;
    }
    // Rings are assigned against the number of bodies just read, so the data file has to be read
    // first.
    rings = assign_rings(std::move(records), static_cast<int>(data.bodies.size()));
  }
  // Null without --rings; every later step takes this pointer.
  const RingMembership* ringsShown = rings ? &*rings : nullptr;

  int status = kAllChecksHold;
  if (!options.hdf5File.empty()) {
    // An export: the summary's pair sums would take minutes for 100 000 bodies.
    if (!export_hdf5({options.dataFile, options.parameterFile, options.hdf5File, options.units}, data, ringsShown, err)) status = kCannotRead;
  } else {
    // The checks use the measures; a failed check gives status 1, which a later write failure may
    // still raise to 2.
    const StructureMeasures measures = measure_structure(data);
    const CheckReport report = check_structure(data, measures, ringsShown);
    out << summary_text(options.dataFile, data, measures, ringsShown) << checks_text(report);
    if (!report.passed()) status = kCheckFailed;
  }
  // The data file's name without its directories, used as the title of the picture and the page.
  const std::string title = std::filesystem::path(options.dataFile).filename().string();
  // A picture, written when asked for and there is a body to draw.
  auto write_picture = [&](const std::string& file, auto draw) {
    // draw is called only once there are bodies, so a picture is built only when it is about to be
    // written.
    if (file.empty()) return;
    if (data.bodies.empty()) {
      err << kProgram << "no bodies to draw in " << file << "\n";
      status = kCannotRead;
    } else if (!write_file(file, draw(), err)) {
      status = kCannotRead;
    }
  };
  // A structure that no finite scale holds is not drawn; the report above says what is
  // wrong with it.
  if (const std::string undrawable = options.svgFile.empty() ? std::string() : svg_refusal(data);
      !undrawable.empty()) {
    // svg_refusal runs only when --svg was given; an empty text means the structure can be drawn.
    err << kProgram << "the --svg picture " << options.svgFile << " is not drawn: " << undrawable << "\n";
    // Only a status of 0 is raised, so a 2 from reading or from the export is never lowered to 1.
    if (status == kAllChecksHold) status = kCheckFailed;
  } else {
    write_picture(options.svgFile, [&] { return svg_picture(title, data, ringsShown); });
  }
  // Unlike the pictures, the table has no check for bodies, so it is written even for an empty
  // structure.
  if (!options.csvFile.empty() && !write_file(options.csvFile, csv_table(data, ringsShown, options.units), err))
    status = kCannotRead;
  // No failed output stops a later one: each failure only sets status 2, and the page comes last.
  write_picture(options.htmlFile, [&] { return html_page(title, data, ringsShown); });
  return status;
}

}  // namespace korvane2::inspect
