// The parameters as a dict and a parameter file read in memory, through the table of the
// eighteen lines that the program's reader walks.
#include "parameter_values.hpp"

#include <cstdint>
#include <limits>
#include <type_traits>

#include "parameters/parameters.hpp"
#include "runtime/output_channel.hpp"
#include "state/parameter_lines.hpp"
#include "textio/file_names.hpp"
#include "textio/run_context.hpp"
#include "textio/text12.hpp"

namespace py = pybind11;

namespace korvane2::python {

// Walks kParameterLines with visit_parameter, which hands each line's member of Parameters to a
// generic lambda. `if constexpr` then picks the conversion by member type: Text12, 32-bit integer,
// or otherwise double. read_parameter_file runs the program's own read_parameters on a memory file
// store holding the bytes under the parameter file's name, and turns any failure into one message.
py::dict parameter_dict(const Parameters& par) {
  py::dict values;
  for (const ParameterLine& line : kParameterLines)
    visit_parameter(par, line, [&](const auto& member) {
      using Member = std::decay_t<decltype(member)>;
      if constexpr (std::is_same_v<Member, Text12>)
        values[line.name] = py::str(textio::trim_name(textio::view(member)));
      else
        values[line.name] = member;
    });
  return values;
}

Parameters parameters_of(const py::dict& values) {
  Parameters par;
  for (const ParameterLine& line : kParameterLines) {
    // Every line's name must be present, and keys that match no line are ignored.
    if (!values.contains(line.name)) throw py::value_error(std::string("the parameter ") + line.name + " is missing");
    const py::handle value = values[line.name];
    visit_parameter(par, line, [&](auto& member) {
      using Member = std::decay_t<decltype(member)>;
      if constexpr (std::is_same_v<Member, Text12>) {
        const std::string text = py::cast<std::string>(value);
        // Text longer than the field is rejected rather than cut short. The message names fnIni
        // because that is the Text12 field.
        if (text.size() > member.size())
          throw py::value_error(std::string("fnIni = '") + text + "' does not fit its 12 characters");
        member = textio::make_text12(text);
      } else if constexpr (std::is_same_v<Member, std::int32_t>) {
        // The value is read as long long first, so an out-of-range value can be reported:
        // 2147483648 exceeds the 32-bit maximum and raises ValueError.
        const long long wide = py::cast<long long>(value);
        if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
          throw py::value_error(std::string(line.name) + " = " + std::to_string(wide) + " does not fit 32 bits");
        member = static_cast<std::int32_t>(wide);
      } else {
        member = py::cast<double>(value);
      }
    });
  }
  return par;
}

ParameterFileReading read_parameter_file(const std::string& bytes) {
  ParameterFileReading reading;
  runtime::OutputChannel console, diagnostics;
  // A memory file store keeps the reading off the disk.
  textio::RunContext ctx(textio::FileStore::memory(), console, diagnostics, {}, -1);
  FileNames names;
  assign_file_names(names);
  // The bytes are stored under the trimmed default name of fnPar, which is the name
  // read_parameters opens.
  ctx.files.put(textio::trim_name(textio::view(names.fnPar)), bytes);
  ParameterReadFailure failure;
  if (!read_parameters(ctx, names, reading.par, failure)) {
    const std::string where = "Korvane2.dat line " + std::to_string(failure.line) + " (" +
                              parameter_name(failure.line) + ")";
    if (failure.fieldText.empty() && failure.status < 0)
      reading.failure = where + ": cannot be read: the file ends after " + std::to_string(failure.line - 1) +
                        " of its 18 lines";
    else
      reading.failure = where + ": columns " + std::to_string(failure.firstColumn) + "-" +
                        std::to_string(failure.lastColumn) + " \"" + failure.fieldText +
                        "\" cannot be read (read status " + std::to_string(failure.status) + ")";
  }
  ctx.units.end_run(false);
  // The warnings are collected even when reading failed, so a partial reading still reports them.
  reading.warnings = ctx.warnings.texts();
  return reading;
}

}  // namespace korvane2::python
