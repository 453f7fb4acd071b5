// The inspector's readers, checks and exports called on a run's files in memory, as
// korvane2-inspect calls them on the files on disk.
#include "inspection_values.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "inspect/exports/hdf5_initial_conditions.hpp"
#include "inspect/exports/hdf5_provenance.hpp"
#include "inspect/exports/output_units.hpp"
#include "inspect/judge/collision_course_text.hpp"
#include "inspect/judge/collision_courses.hpp"
#include "inspect/judge/initial_data_reader.hpp"
#include "inspect/judge/ring_membership.hpp"
#include "parameter_values.hpp"

namespace py = pybind11;

namespace korvane2::python {

namespace {

// Looks up a run's files by name, reads the initial-data file and the ring summary with the
// inspector's readers, and turns the results into Python values. A missing name raises KeyError
// and a failed read raises ValueError with the reader's text. The two exporting functions look up
// their files and convert their inputs while the GIL is held, release it for the reading and the
// computing, and build Python objects only once it is held again. The returned string references
// stay valid only while `files` lives.
const std::string& file_of(const RunFiles& files, const std::string& name) {
  const auto at = files.files.find(name);
  if (at == files.files.end()) throw py::key_error(name);
  return at->second;
}

inspect::InitialData initial_data_of(const std::string& bytes) {
  inspect::InitialData data;
  // A returned failure means `data` is incomplete, so it is never handed on; the reader's own text
  // becomes the whole ValueError message.
  if (const std::optional<inspect::ReadFailure> failure = inspect::read_initial_data(bytes, data))
    throw py::value_error(failure->text());
  return data;
}

inspect::RingMembership ring_membership_of(const std::string& summaryBytes, int bodies) {
  std::vector<inspect::SummaryRecord> records;
  if (const std::optional<inspect::ReadFailure> failure = inspect::read_ring_summary(summaryBytes, records))
    throw py::value_error("the ring summary cannot be read: " + failure->text());
  // The records are moved into the assignment, which gives each of the `bodies` bodies its ring.
  return inspect::assign_rings(std::move(records), bodies);
}

}  // namespace

py::array_t<std::int32_t> rings_of_bodies(const std::string& summaryBytes, int bodies) {
  const inspect::RingMembership membership = ring_membership_of(summaryBytes, bodies);
  // The array takes its length from the membership rather than from `bodies`, and each entry is
  // copied in one by one.
  py::array_t<std::int32_t> ring(static_cast<py::ssize_t>(membership.ringOfBody.size()));
  std::int32_t* out = ring.mutable_data();
  for (std::size_t i = 0; i < membership.ringOfBody.size(); ++i) out[i] = membership.ringOfBody[i];
  return ring;
}

py::dict collision_courses(const RunFiles& files, const std::string& dataName) {
  // The lookup runs before the GIL is released, so a missing name raises KeyError while Python
  // objects can still be made.
  const std::string& bytes = file_of(files, dataName);
  inspect::CollisionCourses k;
  {
    py::gil_scoped_release released;
    k = inspect::find_collision_courses(initial_data_of(bytes));
  }
  py::dict d;
  d["pairs"] = k.pairs;
  // A pair is reported only when the count is positive and the first pair has a real index.
  // Otherwise every per-pair field is None and the finding is empty.
  const bool found = k.pairs > 0 && k.first.i >= 0;
  // Indices are zero-based here, so (0, 4) is shown as (1, 5).
  d["first_pair"] = found ? py::object(py::make_tuple(k.first.i + 1, k.first.j + 1)) : py::none();
  d["time"] = found ? py::object(py::float_(k.firstTime)) : py::none();
  d["distance"] = found ? py::object(py::float_(k.first.distance)) : py::none();
  d["reach"] = found ? py::object(py::float_(k.first.reach)) : py::none();
  d["radii"] = found ? py::object(py::bool_(k.first.radii)) : py::none();
  d["period"] = k.period;
  d["horizon"] = k.horizon;
  d["bodies"] = k.bodies;
  d["finding"] = found ? inspect::collision_course_finding(k) : std::string();
  return d;
}

py::bytes hdf5_initial_conditions(const RunFiles& files, const std::string& dataName, const std::string& ringsName,
                                  const py::dict& parameters, const std::string& units) {
  const std::optional<inspect::UnitSystem> system = inspect::unit_system_named(units);
  // The unit name is checked first, so a wrong name fails before any file is read.
  if (!system) throw py::value_error("units must be \"si\" or \"file\", not \"" + units + "\"");
  // The dict is converted while the GIL is held, because reading it touches Python objects.
  const Parameters par = parameters_of(parameters);
  const std::string& dataBytes = file_of(files, dataName);
  const std::string& summaryBytes = file_of(files, ringsName);
  inspect::Hdf5Image image;
  {
    py::gil_scoped_release released;
    const inspect::InitialData data = initial_data_of(dataBytes);
    // The ring assignment is sized by the number of bodies actually read from the initial-data
    // file.
    const inspect::RingMembership rings = ring_membership_of(summaryBytes, static_cast<int>(data.bodies.size()));
    image = inspect::hdf5_initial_conditions(
        data, &rings, *system, inspect::known_provenance(dataName, par, inspect::beside_parameter_file(dataName)));
  }
  // The build's error is checked only after the GIL is held again, because raising ValueError
  // needs it.
  if (!image.error.empty()) throw py::value_error("the HDF5 file cannot be built: " + image.error);
  return py::bytes(image.bytes);
}

}  // namespace korvane2::python
