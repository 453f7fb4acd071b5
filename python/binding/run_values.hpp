// A run of the core and an initial-data file as Python values: numpy arrays for the
// bodies, dicts for the rings, the units, the error and the files.
#pragma once

#include <pybind11/pybind11.h>

#include <map>
#include <string>

#include "inspect/judge/initial_data_reader.hpp"
#include "library/structure_run.hpp"

namespace korvane2::python {

// The files of a run, by name, kept as the run made them: handed to Python as bytes only
// when asked for, and written from here (the initial-data file of a large ring is tens of
// megabytes).
struct RunFiles {
  std::map<std::string, std::string> files;
};

// {"status", "warnings", "error" (None or a dict: kind, status, text, phase, ring),
// "rings", "bodies", "bodies_si", "units", "files" (a RunFiles), "console",
// "diagnostics"}. The outcome's arrays and files are moved into the values.
pybind11::dict outcome_dict(RunOutcome&& outcome);

// {"header", "trailer" (lists of numbers, integer items as int), "bodies" (mass,
// position, velocity, radius as numpy arrays)}.
pybind11::dict initial_data_dict(const inspect::InitialData& data);

}  // namespace korvane2::python
