// The HDF5 initial conditions built with the HDF5 C library in memory (the core driver
// without a backing file), then taken out as one file image. Every value is the file's
// double times its unit, one multiplication or division in double as written; positions
// are then moved by BoxSize/2.
#include "inspect/exports/hdf5_initial_conditions.hpp"

#include <hdf5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "driver/version.hpp"
#include "state/parameter_lines.hpp"
#include "textio/units.hpp"

namespace korvane2::inspect {

namespace {

constexpr int kParticleTypes = 6;
constexpr int kBodyType = 1;  // PartType1: collisionless, moved by gravity alone
constexpr double kBoxPerLargestCoordinate = 4.0;

// What stopped the file from being built: a failed call of the HDF5 library (what it
// was building) or a value that the units make infinite.
struct ExportFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An identifier of the HDF5 library closed with its own close function.
class Handle {
 public:
  Handle(hid_t id, herr_t (*close)(hid_t), const std::string& what) : id_(id), close_(close) {
    if (id_ < 0) throw ExportFailure(what);
  }
  ~Handle() { close_(id_); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  operator hid_t() const { return id_; }

 private:
  hid_t id_;
  herr_t (*close_)(hid_t);
};

void check(herr_t status, const std::string& what) {
  if (status < 0) throw ExportFailure(what);
}

// The HDF5 file and memory types of a C++ value type.
template <typename T>
std::pair<hid_t, hid_t> types_of() {
  if constexpr (std::is_same_v<T, double>) return {H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE};
  else if constexpr (std::is_same_v<T, std::int32_t>) return {H5T_STD_I32LE, H5T_NATIVE_INT32};
  else if constexpr (std::is_same_v<T, std::uint32_t>) return {H5T_STD_U32LE, H5T_NATIVE_UINT32};
  else return {H5T_STD_U64LE, H5T_NATIVE_UINT64};
}

// A scalar attribute, or an array attribute of `count` values when `count` is not 0.
template <typename T>
void put_attribute(hid_t object, const char* name, const T* values, hsize_t count) {
  const auto [fileType, memoryType] = types_of<T>();
  Handle space(count == 0 ? H5Screate(H5S_SCALAR) : H5Screate_simple(1, &count, nullptr), H5Sclose,
               std::string("the dataspace of attribute ") + name);
  Handle attribute(H5Acreate2(object, name, fileType, space, H5P_DEFAULT, H5P_DEFAULT), H5Aclose,
                   std::string("attribute ") + name);
  check(H5Awrite(attribute, memoryType, values), std::string("attribute ") + name);
}

template <typename T>
void put_scalar(hid_t object, const char* name, T value) {
  put_attribute(object, name, &value, 0);
}

// A text attribute as a variable-length UTF-8 string, which h5py reads as str.
void put_text(hid_t object, const char* name, const std::string& text) {
  Handle type(H5Tcopy(H5T_C_S1), H5Tclose, "a string type");
  check(H5Tset_size(type, H5T_VARIABLE), "a string type");
  check(H5Tset_cset(type, H5T_CSET_UTF8), "a string type");
  Handle space(H5Screate(H5S_SCALAR), H5Sclose, std::string("the dataspace of attribute ") + name);
  Handle attribute(H5Acreate2(object, name, type, space, H5P_DEFAULT, H5P_DEFAULT), H5Aclose,
                   std::string("attribute ") + name);
  const char* value = text.c_str();
  check(H5Awrite(attribute, type, &value), std::string("attribute ") + name);
}

// A dataset of NB rows of `columns` values (a column vector when `columns` is 1).
template <typename T>
void put_dataset(hid_t group, const char* name, const std::vector<T>& values, hsize_t columns,
                 const char* description = nullptr) {
  const auto [fileType, memoryType] = types_of<T>();
  const std::array<hsize_t, 2> dims{values.size() / columns, columns};
  Handle space(H5Screate_simple(columns == 1 ? 1 : 2, dims.data(), nullptr), H5Sclose,
               std::string("the dataspace of ") + name);
  Handle dataset(H5Dcreate2(group, name, fileType, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT), H5Dclose,
                 std::string("dataset ") + name);
  check(H5Dwrite(dataset, memoryType, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()), std::string("dataset ") + name);
  if (description != nullptr) put_text(dataset, "Description", description);
}

Handle group(hid_t file, const char* name) {
  return Handle(H5Gcreate2(file, name, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT), H5Gclose, std::string("group ") + name);
}

void write_header(hid_t file, std::uint64_t bodies, double boxSize) {
  Handle header = group(file, "Header");
  std::array<std::int32_t, kParticleTypes> thisFile{};
  std::array<std::uint32_t, kParticleTypes> total{}, highWord{};
  thisFile[kBodyType] = static_cast<std::int32_t>(bodies);
  total[kBodyType] = static_cast<std::uint32_t>(bodies & 0xffffffffu);
  highWord[kBodyType] = static_cast<std::uint32_t>(bodies >> 32);
  const std::array<double, kParticleTypes> massTable{};  // zeros: every body has its own mass
  put_attribute(header, "NumPart_ThisFile", thisFile.data(), kParticleTypes);
  put_attribute(header, "NumPart_Total", total.data(), kParticleTypes);
  put_attribute(header, "NumPart_Total_HighWord", highWord.data(), kParticleTypes);
  put_attribute(header, "MassTable", massTable.data(), kParticleTypes);
  put_scalar(header, "Time", 0.0);
  put_scalar(header, "Redshift", 0.0);
  put_scalar(header, "BoxSize", boxSize);
  put_scalar(header, "NumFilesPerSnapshot", std::int32_t{1});
  put_scalar(header, "Flag_Entropy_ICs", std::int32_t{0});
  put_scalar(header, "Flag_DoublePrecision", std::int32_t{1});
  put_scalar(header, "Dimension", std::int32_t{3});
  // Not a cosmological run: readers that find OmegaLambda 0 integrate without expansion.
  put_scalar(header, "Omega0", 0.0);
  put_scalar(header, "OmegaLambda", 0.0);
  put_scalar(header, "HubbleParam", 1.0);
}

// SWIFT's five units, each a one-element array as SWIFT writes them.
void write_units(hid_t file, const CgsUnits& cgs) {
  Handle units = group(file, "Units");
  const double one = 1.0;
  put_attribute(units, "Unit length in cgs (U_L)", &cgs.length, 1);
  put_attribute(units, "Unit mass in cgs (U_M)", &cgs.mass, 1);
  put_attribute(units, "Unit time in cgs (U_t)", &cgs.time, 1);
  put_attribute(units, "Unit current in cgs (U_I)", &one, 1);
  put_attribute(units, "Unit temperature in cgs (U_T)", &one, 1);
}

void write_bodies(hid_t file, const InitialData& data, const RingMembership* rings, const OutputUnits& units,
                  double boxSize) {
  const std::size_t n = data.bodies.size();
  std::vector<double> coordinates(3 * n), velocities(3 * n), masses(n), radii(n);
  std::vector<std::uint64_t> ids(n);
  std::vector<std::int32_t> ringNumbers(n);
  const double centre = boxSize / 2.0;
  for (std::size_t j = 0; j < n; ++j) {
    const BodyRecord& b = data.bodies[j];
    for (int k = 0; k < 3; ++k) {
      coordinates[3 * j + static_cast<std::size_t>(k)] = units.length(b.x(k)) + centre;
      velocities[3 * j + static_cast<std::size_t>(k)] = units.velocity(b.v(k));
    }
    masses[j] = units.mass(b.mass());
    radii[j] = units.length(b.radius());
    ids[j] = j + 1;
    ringNumbers[j] = j == 0 ? kCentralBody
                     : rings != nullptr && j < rings->ringOfBody.size() ? rings->ringOfBody[j]
                                                                        : kNoRing;
  }

  Handle bodies = group(file, "PartType1");
  put_dataset(bodies, "Coordinates", coordinates, 3);
  put_dataset(bodies, "Velocities", velocities, 3);
  put_dataset(bodies, "Masses", masses, 1);
  put_dataset(bodies, "ParticleIDs", ids, 1);
  put_dataset(bodies, "Radii", radii, 1,
              "radius of each body, a homogeneous sphere of density Rho, in the length unit");
  put_dataset(bodies, "RingNumbers", ringNumbers, 1,
              "ring of each body: 0 the central body, 1 ... NRing the rings, -1 not known (no ring summary given)");
}

// Refuses a body with a value that the units make infinite (or that is not finite).
void check_finite(const InitialData& data, const OutputUnits& units) {
  for (std::size_t j = 0; j < data.bodies.size(); ++j) {
    const BodyRecord& b = data.bodies[j];
    bool finite = std::isfinite(units.mass(b.mass())) && std::isfinite(units.length(b.radius()));
    for (int k = 0; k < 3; ++k)
      finite = finite && std::isfinite(units.length(b.x(k))) && std::isfinite(units.velocity(b.v(k)));
    if (!finite)
      throw ExportFailure("body " + std::to_string(j + 1) + " has a value that is not finite in " + units.massName +
                          ", " + units.lengthName + " and " + units.velocityName);
  }
}

void write_parameters(hid_t file, const InitialData& data, const RingMembership* rings, UnitSystem units,
                      const Hdf5Provenance& provenance) {
  Handle parameters = group(file, "Parameters");
  if (provenance.parameters) {
    for (const ParameterLine& line : kParameterLines) {
      visit_parameter(*provenance.parameters, line, [&](const auto& value) {
        using Value = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, Text12>)
          put_text(parameters, line.name, textio::trim_name(textio::view(value)));
        else
          put_scalar(parameters, line.name, value);
      });
    }
  } else {
    // What the initial-data file and the ring summary tell of the parameters.
    put_scalar(parameters, "Phead", data.Phead());
    put_scalar(parameters, "Ntail", static_cast<std::int32_t>(data.Ntail()));
    if (rings != nullptr) put_scalar(parameters, "NRing", static_cast<std::int32_t>(rings->rings.size()));
  }
  put_scalar(parameters, "ParametersAvailable", std::int32_t{provenance.parameters ? 1 : 0});
  put_text(parameters, "ParametersSource", provenance.source);
  put_text(parameters, "InitialDataFile", provenance.dataFile);
  put_text(parameters, "Units", unit_system_name(units));
  put_text(parameters, "Version", std::string("korvane2-inspect ") + program_version());
}

// The library's error stack is not printed: a failure comes back as a message.
class QuietHdf5Errors {
 public:
  QuietHdf5Errors() {
    H5Eget_auto2(H5E_DEFAULT, &function_, &data_);
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
  }
  ~QuietHdf5Errors() { H5Eset_auto2(H5E_DEFAULT, function_, data_); }
  QuietHdf5Errors(const QuietHdf5Errors&) = delete;
  QuietHdf5Errors& operator=(const QuietHdf5Errors&) = delete;

 private:
  H5E_auto2_t function_ = nullptr;
  void* data_ = nullptr;
};

}  // namespace

double box_size(const InitialData& data, const OutputUnits& units) {
  double largest = 0.0;
  for (const BodyRecord& b : data.bodies)
    for (int k = 0; k < 3; ++k) largest = std::max(largest, std::fabs(units.length(b.x(k))));
  return largest > 0.0 ? kBoxPerLargestCoordinate * largest : units.length(1.0);
}

Hdf5Image hdf5_initial_conditions(const InitialData& data, const RingMembership* rings, UnitSystem units,
                                  const Hdf5Provenance& provenance) {
  QuietHdf5Errors quiet;
  const OutputUnits written = output_units(data, units);
  Hdf5Image image;
  try {
    check_finite(data, written);
    const double boxSize = box_size(data, written);
    if (!std::isfinite(boxSize))
      throw ExportFailure("the box, 4 times the largest coordinate, is not finite in " +
                          std::string(written.lengthName));
    // About nine values a body and the groups' metadata: one allocation of the image.
    const std::size_t expected = data.bodies.size() * 9 * sizeof(double) + (1 << 16);
    Handle access(H5Pcreate(H5P_FILE_ACCESS), H5Pclose, "the file access properties");
    check(H5Pset_fapl_core(access, expected, 0), "the in-memory file driver");
    Handle file(H5Fcreate("korvane2-initial-conditions.hdf5", H5F_ACC_TRUNC, H5P_DEFAULT, access), H5Fclose,
                "the file in memory");
    write_header(file, data.bodies.size(), boxSize);
    write_units(file, cgs_units(data, units));
    write_bodies(file, data, rings, written, boxSize);
    write_parameters(file, data, rings, units, provenance);
    check(H5Fflush(file, H5F_SCOPE_GLOBAL), "the file in memory");
    const ssize_t size = H5Fget_file_image(file, nullptr, 0);
    if (size < 0) throw ExportFailure("the image of the file");
    image.bytes.resize(static_cast<std::size_t>(size));
    if (H5Fget_file_image(file, image.bytes.data(), image.bytes.size()) != size)
      throw ExportFailure("the image of the file");
  } catch (const ExportFailure& failure) {
    image.bytes.clear();
    image.error = failure.what();
  }
  return image;
}

}  // namespace korvane2::inspect
