// The parameters of the run that made an initial-data file, for the Parameters group of
// its HDF5 file: read from the parameter file named with --parameter-file, or from the
// Korvane2.dat beside the initial-data file when there is one.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "inspect/exports/hdf5_initial_conditions.hpp"
#include "inspect/judge/initial_data_reader.hpp"

namespace korvane2::inspect {

// The parameter file to read: `named` when given, otherwise Korvane2.dat in the folder of
// the initial-data file when it exists there, otherwise empty.
std::string provenance_parameter_file(const std::string& dataFile, const std::string& named);

// The provenance of the initial-data file `dataFile` made by a run of these parameters,
// read from `parameterFile`: what read_provenance gives when that file agrees.
Hdf5Provenance known_provenance(const std::string& dataFile, const Parameters& parameters,
                                const std::string& parameterFile);

// The parameter file beside the initial-data file `dataFile` (Korvane2.dat in its folder).
std::string beside_parameter_file(const std::string& dataFile);

// The provenance of the initial-data file `dataFile` (read as `data`). The parameters are
// taken when the eighteen lines of `parameterFile` read without an error and agree with
// the file's Phead (header item 17) and Ntail (trailer item 1); otherwise `source` says
// why not, with a warning on `err` when the file is there but cannot be used. A file
// given by name (`named`) that cannot be opened ends with nullopt and a message.
std::optional<Hdf5Provenance> read_provenance(const std::string& dataFile, const InitialData& data,
                                              const std::string& parameterFile, bool named, std::ostream& err);

}  // namespace korvane2::inspect
