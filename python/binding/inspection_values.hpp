// The inspector's readings of a run's files as Python values: the ring of every body from
// a ring summary, the collision courses of the bodies and the HDF5 initial conditions.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

#include "run_values.hpp"

namespace korvane2::python {

// The ring of each of `bodies` bodies from the bytes of a ring summary (rngtbout.dat), read
// with the inspector's reader: 0 for the central body, the ring's number, -1 for a body
// beyond the rings it lists. A ValueError says where reading stopped.
pybind11::array_t<std::int32_t> rings_of_bodies(const std::string& summaryBytes, int bodies);

// The collision courses of the bodies of the initial-data file `dataName` of `files`:
// {"pairs", "first_pair" (bodies counted from 1, or None), "time", "distance", "reach",
// "radii", "period", "horizon", "bodies", "finding" (the inspector's words, empty without
// a pair)}. The GIL is released while the bodies are followed.
pybind11::dict collision_courses(const RunFiles& files, const std::string& dataName);

// The bytes of the HDF5 initial conditions korvane2-inspect --hdf5 writes for the
// initial-data file `dataName` of `files`, with the rings of its ring summary `ringsName`
// and the run's parameters as read from the parameter file beside it, in the units
// "si" or "file". The GIL is released while the file is built.
pybind11::bytes hdf5_initial_conditions(const RunFiles& files, const std::string& dataName,
                                        const std::string& ringsName, const pybind11::dict& parameters,
                                        const std::string& units);

}  // namespace korvane2::python
