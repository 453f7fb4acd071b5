// The context of one run, which every phase that reaches a file, the console or the
// warnings takes: where the files are, the console, the diagnostics (run-time failure
// reports, refusals, warnings), the warnings as texts, the command-line names and the
// name question. korvane2 makes one for the current directory and the process's standard
// descriptors; a caller of the library makes its own, with files in memory if it likes.
#pragma once

#include <string>
#include <vector>

#include "runtime/output_channel.hpp"
#include "runtime/warning.hpp"
#include "textio/file_store.hpp"
#include "textio/units.hpp"

namespace korvane2::textio {

struct RunContext {
  // `questionInput`: the descriptor the console question reads its answer from, -1 for a
  // run that has no one to ask (a blank name then ends the run as at the end of input).
  RunContext(FileStore fileStore, runtime::OutputChannel& console, runtime::OutputChannel& diagnosticsChannel,
             std::vector<std::string> arguments, int questionInput)
      : files(std::move(fileStore)),
        diagnostics(diagnosticsChannel),
        warnings(diagnosticsChannel),
        units(files, console, diagnosticsChannel, warnings, std::move(arguments), questionInput) {}
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  // A refusal of the input: one line on the diagnostics, kept as the run's refusal.
  void refuse(const std::string& line) {
    refusal = line;
    diagnostics.write(line);
  }

  FileStore files;
  runtime::OutputChannel& diagnostics;
  runtime::Warnings warnings;
  UnitTable units;
  std::string refusal;  // the last refusal line written, if any
};

}  // namespace korvane2::textio
