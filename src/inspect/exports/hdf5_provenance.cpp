// Reading the parameter file of a run line by line with the program's own reader, and
// checking it against the two parameters that the initial-data file carries.
#include "inspect/exports/hdf5_provenance.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "parameters/parameters.hpp"
#include "inspect/judge/text_format.hpp"
#include "state/parameter_lines.hpp"
#include "textio/char_source.hpp"

namespace korvane2::inspect {

namespace {

// The file looked for in the initial-data file's folder when no parameter file is named on the
// command line; its name is also quoted in the message when it is absent.
constexpr const char* kBesideName = "Korvane2.dat";
// The header holds Phead with 16 significant digits.
constexpr double kPheadTolerance = 1e-14;

// The bytes of a file, or why they cannot be read.
std::optional<std::string> read_bytes(const std::string& path, std::string& why) {
  std::error_code error;
  // The error_code overload does not throw: when the status cannot be read it yields false, and
  // the open below reports the failure instead.
  if (std::filesystem::is_directory(path, error)) {
    why = "it is a directory";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // The C library's reason for the failed open, e.g. a missing file or a denied permission.
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // bad() marks a read error, as distinct from simply reaching the end of the file.
  if (in.bad()) {
    why = "a read failed";
    return std::nullopt;
  }
  return bytes.str();
}

// The eighteen parameters, or the line that cannot be read.
std::optional<Parameters> read_parameter_lines(const std::string& bytes, std::string& why) {
  Parameters par;
  textio::MemorySource src(bytes);
  for (int line = 1; line <= kParameterLineCount; ++line) {
    if (read_parameter_line(src, line, par).status != 0) {
      why = "its line " + std::to_string(line) + " (" + parameter_name(line) + ") cannot be read";
      return std::nullopt;
    }
  }
  return par;
}

// Why the parameters cannot be those of the run that wrote `data`, or empty.
std::string disagreement(const Parameters& par, const InitialData& data) {
  const double Phead = data.Phead();
  // The tolerance is relative: for a file Phead of 2.5 the parameter may differ by up to 2.5e-14.
  // A file Phead of 0 allows no difference at all.
  if (std::fabs(par.Phead - Phead) > kPheadTolerance * std::fabs(Phead))
    return "its Phead " + exact_real(par.Phead) +
           format(" is not the file's (header item %d) ", initial_data::kHeaderPhead) + exact_real(Phead);
  const double Ntail = data.trailer_item(initial_data::kTrailerNtail);
  // Ntail is compared exactly, with no tolerance.
  if (par.Ntail != Ntail)
    return "its Ntail " + std::to_string(par.Ntail) +
           format(" is not the file's (trailer item %d) ", initial_data::kTrailerNtail) + exact_real(Ntail);
  // An empty string means agreement; read_provenance tests only for emptiness.
  return "";
}

}  // namespace

std::string beside_parameter_file(const std::string& dataFile) {
  // For "runs/a/init.dat" this gives "runs/a/Korvane2.dat". A bare name has an empty parent, so
  // the result is "Korvane2.dat", resolved against the working directory.
  return (std::filesystem::path(dataFile).parent_path() / kBesideName).string();
}

std::string provenance_parameter_file(const std::string& dataFile, const std::string& named) {
  if (!named.empty()) return named;
  const std::string beside = beside_parameter_file(dataFile);
  std::error_code error;
  // A missing entry, or one that is not a regular file, gives an empty name, which read_provenance
  // reports as not available without a warning.
  return std::filesystem::is_regular_file(beside, error) ? beside : "";
}

Hdf5Provenance known_provenance(const std::string& dataFile, const Parameters& parameters,
                                const std::string& parameterFile) {
  return {dataFile, parameters, "read from " + parameterFile};
}

std::optional<Hdf5Provenance> read_provenance(const std::string& dataFile, const InitialData& data,
                                              const std::string& parameterFile, bool named, std::ostream& err) {
  Hdf5Provenance p;
  p.dataFile = dataFile;
  // No parameter file at all is not a fault: the provenance carries only the reason, and nothing
  // is written to `err`.
  if (parameterFile.empty()) {
    p.source = std::string("not available: no parameter file ") + kBesideName + " beside " + dataFile +
               " (--parameter-file names one)";
    return p;
  }

  std::string why;
  const std::optional<std::string> bytes = read_bytes(parameterFile, why);
  // Only a file named on the command line ends the export. An unreadable file found beside the
  // data falls through with `why` set, and ends in the warning below.
  if (!bytes && named) {
    err << "korvane2-inspect: cannot read the parameter file " << parameterFile << ": " << why << "\n";
    return std::nullopt;
  }
  // When the bytes are missing, `parameters` stays empty and `why` still holds read_bytes' reason.
  // The next branch therefore covers both a read failure and an unreadable line.
  if (bytes) p.parameters = read_parameter_lines(*bytes, why);
  if (!p.parameters) {
    p.source = "not available: " + parameterFile + " cannot be read: " + why;
  } else if (why = disagreement(*p.parameters, data); !why.empty()) {
    // Parameters that disagree with the file are dropped, so that they are not written as if they
    // belonged to it.
    p.parameters.reset();
    p.source = "not available: " + parameterFile + " is not the parameter file of " + dataFile + ": " + why;
  } else {
    return known_provenance(dataFile, *p.parameters, parameterFile);
  }
  // Reached only from the two failure branches; the agreeing case has already returned.
  err << "korvane2-inspect: warning: the parameters are left out of the HDF5 file: " << p.source << "\n";
  return p;
}

}  // namespace korvane2::inspect
