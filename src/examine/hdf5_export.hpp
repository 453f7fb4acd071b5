// korvane2-inspect --hdf5: the structure written as HDF5 initial conditions, with the
// provenance of the run, replacing the named file only when complete.
#pragma once

#include <ostream>

#include "examine/initial_data_reader.hpp"
#include "examine/options.hpp"
#include "examine/ring_membership.hpp"

namespace korvane2::examine {

// Writes options.hdf5File from `data` (read from options.dataFile) in options.units.
// Returns false, with a message on `err`, when the file has no body, the named parameter
// file cannot be read, or the HDF5 file cannot be built or written.
bool export_hdf5(const Options& options, const InitialData& data, const RingMembership* rings, std::ostream& err);

}  // namespace korvane2::examine
