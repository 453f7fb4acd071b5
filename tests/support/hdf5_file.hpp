// An HDF5 file read back for the tests with the HDF5 library, from its bytes: the
// attributes of a group (as integers, reals or a text), datasets and their dimensions.
#pragma once

#include <string>
#include <vector>

namespace korvane2::testing {

class Hdf5File {
 public:
  explicit Hdf5File(const std::string& bytes);
  ~Hdf5File();
  Hdf5File(const Hdf5File&) = delete;
  Hdf5File& operator=(const Hdf5File&) = delete;

  // Whether the file holds an object of this path ("PartType1", "PartType1/Masses").
  bool has(const std::string& path) const;
  // The attributes of the object `path`, by name in alphabetical order.
  std::vector<std::string> attribute_names(const std::string& path) const;
  // Every value of an attribute (one for a scalar), converted by the library; a failed
  // read fails the test and gives an empty list.
  std::vector<long long> integers(const std::string& path, const std::string& attribute) const;
  std::vector<double> reals(const std::string& path, const std::string& attribute) const;
  std::string text(const std::string& path, const std::string& attribute) const;
  // Every value of a dataset, row after row, and its dimensions.
  std::vector<long long> integer_dataset(const std::string& path) const;
  std::vector<double> real_dataset(const std::string& path) const;
  std::vector<long long> dims(const std::string& path) const;

 private:
  std::string bytes_;
  long long file_ = -1;
};

}  // namespace korvane2::testing
