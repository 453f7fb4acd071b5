// The export in its order: the provenance, the file built in memory, then put in place.
#include "inspect/exports/hdf5_export.hpp"

#include "inspect/exports/file_replacement.hpp"
#include "inspect/exports/hdf5_initial_conditions.hpp"
#include "inspect/exports/hdf5_provenance.hpp"

namespace korvane2::inspect {

bool export_hdf5(const Hdf5Request& request, const InitialData& data, const RingMembership* rings, std::ostream& err) {
  // An empty body list is refused before any provenance is read or any file is touched, so the
  // target stays as it was.
  if (data.bodies.empty()) {
    err << "korvane2-inspect: no bodies to write in " << request.hdf5File << "\n";
    return false;
  }
  // The last argument tells read_provenance whether the parameter file was named in the request
  // rather than taken from beside the data file.
  const std::optional<Hdf5Provenance> provenance =
      read_provenance(request.dataFile, data, provenance_parameter_file(request.dataFile, request.parameterFile),
                      !request.parameterFile.empty(), err);
  if (!provenance) return false;
  const Hdf5Image image = hdf5_initial_conditions(data, rings, request.units, *provenance);
  // The image is built wholly in memory; a non-empty error means no bytes exist, so the target
  // file is left untouched.
  if (!image.error.empty()) {
    err << "korvane2-inspect: cannot build " << request.hdf5File << ": " << image.error << "\n";
    return false;
  }
  // Only a complete image reaches the disk, and write_replacing puts it in place whole or not at
  // all.
  return write_replacing(request.hdf5File, image.bytes, err);
}

}  // namespace korvane2::inspect
