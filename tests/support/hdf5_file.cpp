// Reading an HDF5 file image through the library's in-memory driver.
#include "support/hdf5_file.hpp"

#include <gtest/gtest.h>
#include <hdf5.h>

#include <algorithm>

namespace korvane2::testing {

namespace {

// The element count of a dataspace, closed after.
hssize_t element_count(hid_t space) {
  // Takes over the dataspace handle it is given and closes it, so callers pass H5Aget_space or
  // H5Dget_space straight in. A failed count is negative and is returned as it is.
  const hssize_t n = H5Sget_simple_extent_npoints(space);
  H5Sclose(space);
  return n;
}

template <typename T>
std::vector<T> read_attribute(hid_t file, const std::string& path, const std::string& name, hid_t memoryType) {
  const hid_t a = H5Aopen_by_name(file, path.c_str(), name.c_str(), H5P_DEFAULT, H5P_DEFAULT);
  if (a < 0) {
    ADD_FAILURE() << "no attribute " << path << " " << name;
    return {};
  }
  // The vector gets one slot per element of the attribute's dataspace, so a scalar gives one
  // value. H5Aread converts the stored type to memoryType as it fills the slots.
  std::vector<T> values(static_cast<std::size_t>(element_count(H5Aget_space(a))));
  if (H5Aread(a, memoryType, values.data()) < 0) {
    ADD_FAILURE() << "attribute " << path << " " << name << " does not read as that type";
    // A failed read leaves an empty list, the same result a missing attribute gives, after the
    // failure has been recorded in the test.
    values.clear();
  }
  H5Aclose(a);
  return values;
}

template <typename T>
std::vector<T> read_dataset(hid_t file, const std::string& path, hid_t memoryType) {
  const hid_t d = H5Dopen2(file, path.c_str(), H5P_DEFAULT);
  if (d < 0) {
    ADD_FAILURE() << "no dataset " << path;
    return {};
  }
  std::vector<T> values(static_cast<std::size_t>(element_count(H5Dget_space(d))));
  if (H5Dread(d, memoryType, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()) < 0) {
    ADD_FAILURE() << "dataset " << path << " does not read as that type";
    values.clear();
  }
  H5Dclose(d);
  return values;
}

}  // namespace

Hdf5File::Hdf5File(const std::string& bytes) : bytes_(bytes) {
  // An empty image is reported and file_ stays -1, so the destructor closes nothing.
  if (bytes_.empty()) {
    ADD_FAILURE() << "no HDF5 file";
    return;
  }
  const hid_t access = H5Pcreate(H5P_FILE_ACCESS);
  // The core driver keeps the file in memory and grows it in steps of 1 << 16 bytes. The 0 turns
  // off writing it back to disk.
  H5Pset_fapl_core(access, 1 << 16, 0);
  // With a file image set on the access list, H5Fopen below reads these bytes, and "image.hdf5"
  // names no file on disk.
  H5Pset_file_image(access, bytes_.data(), bytes_.size());
  file_ = H5Fopen("image.hdf5", H5F_ACC_RDONLY, access);
  H5Pclose(access);
  if (file_ < 0) ADD_FAILURE() << "the bytes are not an HDF5 file";
}

Hdf5File::~Hdf5File() {
  // Only a handle that actually opened is closed.
  if (file_ >= 0) H5Fclose(file_);
}

bool Hdf5File::has(const std::string& path) const { return H5Lexists(file_, path.c_str(), H5P_DEFAULT) > 0; }

std::vector<std::string> Hdf5File::attribute_names(const std::string& path) const {
  std::vector<std::string> names;
  // The callback gets &names as its last argument and appends each attribute's name. Returning 0
  // lets the iteration go on to the next attribute.
  H5Aiterate_by_name(
      file_, path.c_str(), H5_INDEX_NAME, H5_ITER_INC, nullptr,
      [](hid_t, const char* name, const H5A_info_t*, void* out) -> herr_t {
        static_cast<std::vector<std::string>*>(out)->push_back(name);
        return 0;
      },
      &names, H5P_DEFAULT);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<long long> Hdf5File::integers(const std::string& path, const std::string& attribute) const {
  return read_attribute<long long>(file_, path, attribute, H5T_NATIVE_LLONG);
}

std::vector<double> Hdf5File::reals(const std::string& path, const std::string& attribute) const {
  return read_attribute<double>(file_, path, attribute, H5T_NATIVE_DOUBLE);
}

std::string Hdf5File::text(const std::string& path, const std::string& attribute) const {
  const hid_t a = H5Aopen_by_name(file_, path.c_str(), attribute.c_str(), H5P_DEFAULT, H5P_DEFAULT);
  if (a < 0) {
    ADD_FAILURE() << "no attribute " << path << " " << attribute;
    return "";
  }
  const hid_t type = H5Aget_type(a);
  std::string value;
  char* text = nullptr;
  // Only a variable-length string is read. The library allocates the text, which is copied into
  // value and then released with H5free_memory. A fixed-length string or a failed read fails the
  // test and returns "".
  if (H5Tis_variable_str(type) > 0 && H5Aread(a, type, &text) >= 0 && text != nullptr) {
    value = text;
    H5free_memory(text);
  } else {
    ADD_FAILURE() << "attribute " << path << " " << attribute << " is not a variable-length text";
  }
  H5Tclose(type);
  H5Aclose(a);
  return value;
}

std::vector<long long> Hdf5File::integer_dataset(const std::string& path) const {
  return read_dataset<long long>(file_, path, H5T_NATIVE_LLONG);
}

std::vector<double> Hdf5File::real_dataset(const std::string& path) const {
  return read_dataset<double>(file_, path, H5T_NATIVE_DOUBLE);
}

std::vector<long long> Hdf5File::dims(const std::string& path) const {
  const hid_t d = H5Dopen2(file_, path.c_str(), H5P_DEFAULT);
  if (d < 0) {
    ADD_FAILURE() << "no dataset " << path;
    return {};
  }
  const hid_t space = H5Dget_space(d);
  // The shape is read into a buffer of eight. A negative rank from a failed query gives an empty
  // list through std::max.
  hsize_t dims[8] = {};
  const int rank = H5Sget_simple_extent_dims(space, dims, nullptr);
  H5Sclose(space);
  H5Dclose(d);
  return std::vector<long long>(dims, dims + std::max(rank, 0));
}

}  // namespace korvane2::testing
