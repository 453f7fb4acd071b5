// The eighteen parameters between Python and the core: a dict by parameter name, and a
// parameter file read with korvane2's reader in memory.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "state/run_state.hpp"

namespace korvane2::python {

// The parameters by name; fnIni without its trailing blanks.
pybind11::dict parameter_dict(const Parameters& par);

// The parameters of a dict holding all eighteen names; a ValueError names a missing one
// or a value its kind cannot hold (an integer beyond 32 bits, fnIni longer than 12).
Parameters parameters_of(const pybind11::dict& values);

// The parameters of the bytes of a parameter file, read as korvane2 reads Korvane2.dat,
// and the warnings the reading gave. `failure` is empty when every line was read, and
// otherwise names the line, its parameter and its field.
struct ParameterFileReading {
  Parameters par;
  std::vector<std::string> warnings;
  std::string failure;
};
ParameterFileReading read_parameter_file(const std::string& bytes);

}  // namespace korvane2::python
