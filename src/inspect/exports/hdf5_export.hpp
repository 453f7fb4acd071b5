// korvane2-inspect --hdf5: the structure written as HDF5 initial conditions, with the
// provenance of the run, replacing the named file only when complete.
#pragma once

#include <ostream>
#include <string>

#include "inspect/judge/initial_data_reader.hpp"
#include "inspect/judge/ring_membership.hpp"
#include "inspect/exports/output_units.hpp"

namespace korvane2::inspect {

// What --hdf5 is asked to write: the initial-data file read, the run's parameter file
// (--parameter-file, or empty for the one beside the data), the file to write and its units.
struct Hdf5Request {
  std::string dataFile;
  std::string parameterFile;
  std::string hdf5File;
  UnitSystem units = UnitSystem::kSi;
};

// Writes request.hdf5File from `data` (read from request.dataFile) in request.units.
// Returns false, with a message on `err`, when the file has no body, the named parameter
// file cannot be read, or the HDF5 file cannot be built or written.
bool export_hdf5(const Hdf5Request& request, const InitialData& data, const RingMembership* rings, std::ostream& err);

}  // namespace korvane2::inspect
