// The run's values copied into Python objects; the arrays keep the body order of the
// initial-data file.
#include "run_values.hpp"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <utility>
#include <vector>

namespace py = pybind11;

namespace korvane2::python {

namespace {

// A numpy array that owns the vector's values, without copying them.
template <typename T>
py::array_t<T> array_of(std::vector<T>&& values, std::vector<py::ssize_t> shape) {
  // The vector is moved to the heap so its buffer outlives this call. The capsule is the array's
  // base object and deletes that vector when numpy releases the array, so the array points
  // straight at the moved buffer.
  auto* owned = new std::vector<T>(std::move(values));
  const py::capsule owner(owned, [](void* p) { delete static_cast<std::vector<T>*>(p); });
  return py::array_t<T>(std::move(shape), owned->data(), owner);
}

// Makes a one-dimensional array whose length is the number of values. The vector is moved in, so
// the caller's vector is left empty.
template <typename T>
py::array_t<T> column(std::vector<T>&& values) {
  const auto n = static_cast<py::ssize_t>(values.size());
  return array_of(std::move(values), {n});
}

// Reads the values as x, y, z of one body after another. The row count is the size divided by
// three, rounded down: 12 values give shape (4, 3), and 14 values also give 4 rows.
py::array_t<double> rows_of_three(std::vector<double>&& values) {
  const auto n = static_cast<py::ssize_t>(values.size() / 3);
  return array_of(std::move(values), {n, py::ssize_t{3}});
}

// Gives the string that Python sees as the error's "kind".
const char* kind_name(RunError::Kind kind) {
  switch (kind) {
    case RunError::Kind::kInputErrorReport: return "input_error_report";
    case RunError::Kind::kRefusal: return "refusal";
    case RunError::Kind::kIterationStop: return "iteration_stop";
    case RunError::Kind::kRunTimeFailure: return "run_time_failure";
    case RunError::Kind::kArithmeticFault: return "arithmetic_fault";
    case RunError::Kind::kOutOfMemory: return "out_of_memory";
    case RunError::Kind::kCancelled: return "cancelled";
  }
  // Reached only by a value that is none of the listed enumerators; it then reads as a run-time
  // failure.
  return "run_time_failure";
}

// Copies one ring's results by value. The verdict's closed, change and seam fields become
// top-level keys of the same dict.
py::dict ring_dict(const RingOutcome& r) {
  py::dict d;
  d["ring"] = r.ring;
  d["N3"] = r.N3;
  d["first_body"] = r.firstBody;
  d["okf_start"] = r.okfStart;
  d["okf"] = r.okf;
  d["okf1"] = r.okf1;
  d["steps"] = r.steps;
  d["closed"] = r.verdict.closed;
  d["change"] = r.verdict.change;
  d["seam"] = r.verdict.seam;
  d["Rmin"] = r.Rmin;
  d["imin"] = r.imin;
  d["jmin"] = r.jmin;
  d["Ctilt"] = r.Ctilt;
  d["Rring"] = r.Rring;
  d["Mbr"] = r.Mbr;
  d["Tyear"] = r.Tyear;
  return d;
}

}  // namespace

// Takes the outcome as an rvalue because the body arrays and the file map are moved out of it.
// After the call those members are left moved-from.
py::dict outcome_dict(RunOutcome&& outcome) {
  py::dict d;
  d["status"] = outcome.status;
  d["warnings"] = outcome.warnings;
  // Without an error the key still exists and holds None, so a Python caller can test it with "is
  // None".
  if (outcome.error) {
    py::dict e;
    e["kind"] = kind_name(outcome.error->kind);
    e["status"] = outcome.error->status;
    e["text"] = outcome.error->text;
    e["phase"] = outcome.error->phase;
    e["ring"] = outcome.error->ring;
    d["error"] = e;
  } else {
    d["error"] = py::none();
  }
  py::list rings;
  for (const RingOutcome& r : outcome.rings) rings.append(ring_dict(r));
  d["rings"] = rings;
  Bodies& b = outcome.bodies;
  py::dict bodies, bodiesSI, units;
  // Built once and put in both dicts, so "bodies" and "bodies_si" share one numpy object. A second
  // move of b.ring would yield an empty array.
  const py::array_t<std::int32_t> ring = column(std::move(b.ring));
  bodies["mass"] = column(std::move(b.mass));
  bodies["position"] = rows_of_three(std::move(b.position));
  bodies["velocity"] = rows_of_three(std::move(b.velocity));
  bodies["radius"] = column(std::move(b.radius));
  bodies["ring"] = ring;
  bodiesSI["mass"] = column(std::move(b.massSI));
  bodiesSI["position"] = rows_of_three(std::move(b.positionSI));
  bodiesSI["velocity"] = rows_of_three(std::move(b.velocitySI));
  bodiesSI["radius"] = column(std::move(b.radiusSI));
  bodiesSI["ring"] = ring;
  d["bodies"] = bodies;
  d["bodies_si"] = bodiesSI;
  units["Mtot"] = outcome.units.Mtot;
  units["Runit"] = outcome.units.Runit;
  units["Tinv"] = outcome.units.Tinv;
  units["Vfac"] = outcome.units.Vfac;
  d["units"] = units;
  // The file map is moved into a RunFiles object rather than turned into bytes here.
  d["files"] = RunFiles{std::move(outcome.files)};
  // The console and diagnostics text is handed over as bytes, so Python applies no decoding to it.
  d["console"] = py::bytes(outcome.console);
  d["diagnostics"] = py::bytes(outcome.diagnostics);
  return d;
}

// Header and trailer items are numbered from 1. Items marked as integers go through a long long
// cast, which truncates toward zero: a stored 3.0 gives the int 3, and a 2.7 would give 2.
py::dict initial_data_dict(const inspect::InitialData& data) {
  py::list header, trailer;
  for (int item = 1; item <= initial_data::kHeaderItems; ++item) {
    const double v = data.header_item(item);
    header.append(is_integer_item(initial_data::kHeader, item) ? py::object(py::int_(static_cast<long long>(v)))
                                                                : py::object(py::float_(v)));
  }
  for (int item = 1; item <= initial_data::kTrailerItems; ++item) {
    const double v = data.trailer_item(item);
    trailer.append(is_integer_item(initial_data::kTrailer, item) ? py::object(py::int_(static_cast<long long>(v)))
                                                                  : py::object(py::float_(v)));
  }
  // Flattens the body records into contiguous vectors. Component k of body i lands at 3 * i + k,
  // so body 2's z is at index 8.
  const std::size_t NB = data.bodies.size();
  std::vector<double> mass(NB), radius(NB), position(3 * NB), velocity(3 * NB);
  for (std::size_t i = 0; i < NB; ++i) {
    const inspect::BodyRecord& r = data.bodies[i];
    mass[i] = r.mass();
    radius[i] = r.radius();
    for (int k = 0; k < 3; ++k) {
      position[3 * i + static_cast<std::size_t>(k)] = r.x(k);
      velocity[3 * i + static_cast<std::size_t>(k)] = r.v(k);
    }
  }
  // Unlike the bodies of outcome_dict, these have no "ring" entry.
  py::dict bodies;
  bodies["mass"] = column(std::move(mass));
  bodies["position"] = rows_of_three(std::move(position));
  bodies["velocity"] = rows_of_three(std::move(velocity));
  bodies["radius"] = column(std::move(radius));
  py::dict d;
  d["header"] = header;
  d["trailer"] = trailer;
  d["bodies"] = bodies;
  return d;
}

}  // namespace korvane2::python
