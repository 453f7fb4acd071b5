// The export in its order: the provenance, the file built in memory, then put in place.
#include "examine/hdf5_export.hpp"

#include "examine/file_replacement.hpp"
#include "examine/hdf5_initial_conditions.hpp"
#include "examine/hdf5_provenance.hpp"

namespace korvane2::examine {

bool export_hdf5(const Options& options, const InitialData& data, const RingMembership* rings, std::ostream& err) {
  // An empty body list is refused before the parameter file is read, so nothing is built and the
  // target file is left as it was.
  if (data.bodies.empty()) {
    err << "korvane2-inspect: no bodies to write in " << options.hdf5File << "\n";
    return false;
  }
  // The last argument tells read_provenance whether a parameter file was named in the options. On
  // failure the message is already on err, so the caller only returns false.
  const std::optional<Hdf5Provenance> provenance =
      read_provenance(options.dataFile, data, provenance_parameter_file(options.dataFile, options.parameterFile),
                      !options.parameterFile.empty(), err);
  if (!provenance) return false;
  const Hdf5Image image = hdf5_initial_conditions(data, rings, options.units, *provenance);
  if (!image.error.empty()) {
    err << "korvane2-inspect: cannot build " << options.hdf5File << ": " << image.error << "\n";
    return false;
  }
  // The whole image is in memory before options.hdf5File is touched.
  return write_replacing(options.hdf5File, image.bytes, err);
}

}  // namespace korvane2::examine
