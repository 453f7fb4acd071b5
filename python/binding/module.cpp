// The binding _korvane2 over the core: the parameters, one build, the initial-data
// reader and the inspector's checks and exports of a run's files. A build releases the
// GIL and runs on the calling thread. Called from Python's main thread it answers Ctrl-C:
// for the build's duration SIGINT sets the build's cancellation flag (the build ends at
// its next check), and Python's handler is put back and KeyboardInterrupt raised after it.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <omp.h>

#include <signal.h>

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "inspect/judge/initial_data_reader.hpp"
#include "library/structure_run.hpp"
#include "inspection_values.hpp"
#include "parameter_values.hpp"
#include "run_values.hpp"

namespace py = pybind11;

namespace korvane2::python {

namespace {

// The cancellation flag of the build that SIGINT stops, while one runs on the main thread.
std::atomic<std::atomic<bool>*> interruptedBuild{nullptr};
static_assert(std::atomic<std::atomic<bool>*>::is_always_lock_free);

extern "C" void cancel_build_on_interrupt(int) {
  if (std::atomic<bool>* cancel = interruptedBuild.load()) cancel->store(true);
}

// SIGINT cancels the build of `cancel` while this lives; Python's handler is put back after.
class InterruptCancelsBuild {
 public:
  explicit InterruptCancelsBuild(std::atomic<bool>& cancel) {
    interruptedBuild = &cancel;
    struct sigaction action {};
    action.sa_handler = cancel_build_on_interrupt;
    sigemptyset(&action.sa_mask);
    installed_ = sigaction(SIGINT, &action, &python_) == 0;
  }
  ~InterruptCancelsBuild() {
    if (installed_) sigaction(SIGINT, &python_, nullptr);
    interruptedBuild = nullptr;
  }
  InterruptCancelsBuild(const InterruptCancelsBuild&) = delete;
  InterruptCancelsBuild& operator=(const InterruptCancelsBuild&) = delete;

 private:
  struct sigaction python_ {};
  bool installed_ = false;
};

py::dict read_parameter_bytes(const std::string& bytes) {
  ParameterFileReading reading = read_parameter_file(bytes);
  py::dict d;
  d["values"] = parameter_dict(reading.par);
  d["warnings"] = reading.warnings;
  d["failure"] = reading.failure;
  return d;
}

std::vector<RingTableRecord> table_records(const py::list& rows) {
  std::vector<RingTableRecord> records;
  for (const py::handle row : rows) {
    const py::sequence r = py::reinterpret_borrow<py::sequence>(row);
    if (r.size() != 6) throw py::value_error("a ring-table record holds six values: Irtb, N3, okf, Ctilt, Rring, Mbr");
    records.push_back({py::cast<std::int32_t>(r[0]), py::cast<std::int32_t>(r[1]), py::cast<double>(r[2]),
                       py::cast<double>(r[3]), py::cast<double>(r[4]), py::cast<double>(r[5])});
  }
  return records;
}

// Builds the structure of `parameters` (a dict of the eighteen values) with the ring
// table given as the bytes of a file, or as records, or none, with `threads` threads
// for the parallel regions (0: as many as OpenMP gives; the result is the same for any
// count). `interruptible`: called from Python's main thread, which takes Ctrl-C.
py::dict build(const py::dict& parameters, const py::object& tableBytes, const py::object& tableRows,
               int threads, bool interruptible) {
  RunRequest request;
  request.parameters = parameters_of(parameters);
  if (!tableBytes.is_none()) request.ringTableFile = py::cast<std::string>(tableBytes);
  if (!tableRows.is_none()) request.ringTableRecords = table_records(tableRows);
  std::atomic<bool> cancel{false};
  request.cancel = &cancel;

  RunOutcome outcome;
  {
    py::gil_scoped_release released;
    if (threads > 0) omp_set_num_threads(threads);
    if (interruptible) {
      const InterruptCancelsBuild interrupts(cancel);
      outcome = build_structure(request);
    } else {
      outcome = build_structure(request);
    }
  }
  if (cancel) {
    PyErr_SetNone(PyExc_KeyboardInterrupt);
    throw py::error_already_set();
  }
  return outcome_dict(std::move(outcome));
}

// The initial-data file's values, and with the bytes of its ring summary the ring of
// every body ("ring" among the bodies; None without the summary).
py::dict read_initial_data(const std::string& bytes, const py::object& summaryBytes) {
  inspect::InitialData data;
  if (const std::optional<inspect::ReadFailure> failure = inspect::read_initial_data(bytes, data))
    throw py::value_error(failure->text());
  py::dict values = initial_data_dict(data);
  values["bodies"]["ring"] =
      summaryBytes.is_none()
          ? py::object(py::none())
          : py::object(rings_of_bodies(py::cast<std::string>(summaryBytes), static_cast<int>(data.bodies.size())));
  return values;
}

void write_files(const RunFiles& files, const std::string& directory) {
  bool written = false;
  {
    py::gil_scoped_release released;
    written = write_run_files(files.files, directory);
  }
  if (!written) {
    PyErr_SetFromErrnoWithFilename(PyExc_OSError, directory.c_str());
    throw py::error_already_set();
  }
}

std::vector<std::string> file_names(const RunFiles& files) {
  std::vector<std::string> names;
  for (const auto& entry : files.files) names.push_back(entry.first);
  return names;
}

py::bytes file_bytes(const RunFiles& files, const std::string& name) {
  const auto at = files.files.find(name);
  if (at == files.files.end()) throw py::key_error(name);
  return py::bytes(at->second);
}

}  // namespace

}  // namespace korvane2::python

PYBIND11_MODULE(_korvane2, m) {
  using namespace korvane2::python;
  m.doc() = "The core of korvane2: parameters, one build as values, the initial-data reader";
  m.def("read_parameter_bytes", &read_parameter_bytes, py::arg("bytes"),
        "The parameters of a parameter file's bytes: {values, warnings, failure}");
  m.def("build", &build, py::arg("parameters"), py::arg("table_bytes") = py::none(),
        py::arg("table_rows") = py::none(), py::arg("threads") = 0, py::arg("interruptible") = true,
        "One build as a dict; the GIL is released while it runs");
  py::class_<RunFiles>(m, "RunFiles", "The files of a run, by name")
      .def("names", &file_names, "The names of the files, in order")
      .def("bytes", &file_bytes, py::arg("name"), "The bytes of one file")
      .def("write", &write_files, py::arg("directory"), "Writes the files into the directory")
      // Pickled as {name: bytes}, so that a Run travels to and from Dask workers.
      .def(py::pickle([](const RunFiles& files) { return py::make_tuple(files.files); },
                      [](const py::tuple& state) {
                        return RunFiles{py::cast<std::map<std::string, std::string>>(state[0])};
                      }));
  m.def("read_initial_data", &read_initial_data, py::arg("bytes"), py::arg("rings_bytes") = py::none(),
        "An initial-data file's bytes read back: {header, trailer, bodies}; the bodies' rings from the "
        "bytes of its ring summary");
  m.def("collision_courses", &collision_courses, py::arg("files"), py::arg("data_name"),
        "The inspector's collision-course search on a run's initial-data file");
  m.def("hdf5_initial_conditions", &hdf5_initial_conditions, py::arg("files"), py::arg("data_name"),
        py::arg("rings_name"), py::arg("parameters"), py::arg("units"),
        "The bytes of the HDF5 initial conditions korvane2-inspect --hdf5 writes for a run's files");
}
