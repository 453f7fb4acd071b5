// The unit table: files reached through unit numbers (an input opened read-only, an
// output cut when it is opened or written beside its name and put in place when closed,
// buffered records, close), the console with its first-column rule, blank file names
// resolved from the command line or the console question, and the end of the run.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/interrupt_hold.hpp"
#include "runtime/output_channel.hpp"
#include "runtime/run_signals.hpp"
#include "runtime/run_termination.hpp"
#include "runtime/warning.hpp"
#include "textio/char_source.hpp"
#include "textio/file_store.hpp"
#include "textio/line_sink.hpp"

namespace korvane2::textio {

// How a unit reaches its file. kRead: an existing file (status "OLD"), read-only, so that
// nothing written can land in it. kWrite: created, or cut to nothing when it is opened.
// kReplace: written as a temporary file beside it that replaces it when the unit is
// closed; a device or a pipe is written directly.
enum class UnitUse { kRead, kWrite, kReplace };

// Run-time failure report numbers of input/output statements.
enum IoReport : int {
  kReportBadName = 6412,
  kReportAlreadyConnected = 6413,
  kReportAccessDenied = 6414,
  kReportNotFound = 6416,
  kReportWriteFault = 6422,
  kReportCloseFault = 6423,
};

// How a unit opened for an atomic replacement reaches its file.
struct Replacement {
  bool guarded = false;   // opened for an atomic replacement
  std::string temporary;  // non-empty: written here and renamed over `target` when closed
  std::string target;     // the named file with the symbolic links of its name followed
};

// What became of the file opened for an atomic replacement (the initial-data file).
enum class ReplacedFile { kNotWritten, kWritten, kOverwrittenIncomplete, kIncomplete };

class UnitTable;

// One connected unit: a file open for reading (as a CharSource) or writing (as a
// LineSink, each line followed by CR LF).
class Unit final : public CharSource, public LineSink {
 public:
  static constexpr std::size_t kBufferSize = 1 << 18;

  Unit(UnitTable& table, int number, std::string name, int fd, dev_t dev, ino_t ino, Replacement replacement = {});
  ~Unit() override;

  int number() const { return number_; }
  const std::string& name() const { return name_; }
  bool same_file(dev_t dev, ino_t ino) const { return dev == dev_ && ino == ino_; }

  void put_line(std::string_view line) override;
  // Appends raw bytes (already terminated records) to the unit.
  void write_bytes(const char* data, std::size_t size);
  // Writes out the buffer; returns 0, or the errno of the write the file refused.
  int flush();
  // Flushes and closes the file descriptor; returns 0, or the errno of the first step that
  // failed. A unit written through a temporary file then puts it in place of the named
  // file.
  int close_file();
  // For a unit opened with a temporary name (its `Replacement::temporary`, ending in
  // XXXXXX): creates that file and takes it as the unit's file. The unit is in the table
  // before, so that whatever ends the run from here on removes the file. Returns 0, or the
  // errno of the creation (the unit then has no temporary file).
  int create_temporary();
  // For a unit written through a temporary file: removes that file (the named file keeps
  // its earlier contents). Uses system calls only.
  void discard_temporary() const;
  bool writes_through_temporary() const { return !replacement_.temporary.empty(); }

  // For the fault handler: the descriptor and the bytes not yet written.
  int fd() const { return fd_; }
  const char* pending_data() const { return out_.get(); }
  std::size_t pending_size() const { return outLen_; }

 protected:
  long refill(char* buf, std::size_t cap) override;

 private:
  UnitTable& table_;
  int number_;
  std::string name_;
  int fd_;
  dev_t dev_;
  ino_t ino_;
  bool written_ = false;  // a record was written to the unit
  bool writeFailed_ = false;  // bytes were lost: the file is not complete
  std::unique_ptr<char[]> out_;
  std::size_t outLen_ = 0;
  Replacement replacement_;
};

// The console (standard output for korvane2): each line shown from its second column;
// CR LF is written before every line but the first, and at the end of the run if a line
// is open.
class Console final : public LineSink {
 public:
  Console(runtime::OutputChannel& out, runtime::UnitGate& gate) : out_(out), gate_(gate) {}
  void put_line(std::string_view line) override;
  // Ends the open line, if any, with CR LF.
  void end_line();
  bool line_open() const { return lineOpen_; }
  runtime::OutputChannel& channel() const { return out_; }

 private:
  runtime::OutputChannel& out_;
  runtime::UnitGate& gate_;
  bool lineOpen_ = false;
};

// The units of one run: its files in `files`, its console, the run-time failure reports
// and refusals on `diagnostics`, the command-line arguments that blank file names take in
// turn, and the console question answered from `questionInput` (-1: no one to ask).
class UnitTable final : public runtime::SignalledUnits {
 public:
  static constexpr int kMaxUnit = 9;

  UnitTable(const FileStore& files, runtime::OutputChannel& console, runtime::OutputChannel& diagnostics,
            runtime::Warnings& warnings,
            std::vector<std::string> arguments, int questionInput);
  UnitTable(const UnitTable&) = delete;
  UnitTable& operator=(const UnitTable&) = delete;

  const FileStore& files() const { return files_; }
  // The command-line arguments that blank file names take in turn.
  const std::vector<std::string>& arguments() const { return args_; }
  runtime::OutputChannel& diagnostics() const override { return diagnostics_; }
  // The gate that every change of a unit holds.
  runtime::UnitGate& gate() const override { return gate_; }

  // Trims a 12-character name. A blank name takes the next command-line argument, then
  // the console question (repeated until a non-blank line); the end of standard input
  // is a run-time failure. A name taken from the command line or the console that holds
  // a control character (a CR that is not the line's end included), or a console answer
  // longer than 260 characters, is refused with one line on standard error and
  // RunTermination{2}.
  std::string resolve_name(int unit, std::string_view name12);

  // Connects `unit` to the file of the (trimmed, non-blank) name, as `use` says. Without
  // an error branch a failure writes the run-time failure report and throws
  // RunTermination; with one it returns the report number instead (0 on success), except
  // for a failure of the process's own resources (no descriptor or memory left), which
  // is always the report. A kReplace unit leaves the named file as it was until it is
  // closed; where no temporary file can be made beside it, the open fails with the
  // reason, except in a folder that takes no new file (permission denied) while the
  // existing file may be written: that file is then written in place after a warning.
  int open_unit(int unit, const std::string& name, UnitUse use, bool errorBranch);
  // Writes out the buffer, closes the file and frees the unit number.
  void close_unit(int unit);
  // The connected unit, or nullptr.
  Unit* unit(int number) const;
  Console& console() { return console_; }

  // Writes the run-time failure report of a statement on a unit and throws
  // RunTermination{1}.
  [[noreturn]] void io_failure(int report, const char* statement, const std::string& name,
                               const char* message);
  // The run-time failure report of a failed open: the report number and message that
  // errno `error` means.
  [[noreturn]] void open_failure(UnitUse use, const std::string& name, int error);

  // End of the run: closes every connected unit, ends an open console line. After a
  // failure (`complete` false) a temporary file is removed instead of put in place, and a
  // file replaced in place that is left incomplete is said so on standard error.
  void end_run(bool complete);

  // For the signal handlers: writes out every buffer (only with `writePending`: no unit
  // is being changed), closes every file and removes every temporary file, with system
  // calls only.
  void emergency_flush(bool writePending) const override;

  // What became of the file opened for an atomic replacement in this run, as the end of
  // a sentence ("the initial-data file was written").
  const char* replaced_file_outcome() const override;
  void note_replaced_file(ReplacedFile state) { replaced_ = state; }

 private:
  // A kReplace unit whose folder takes no temporary file: the existing file itself, cut
  // after a warning.
  int open_in_place(int unit, const std::string& name);

  const FileStore& files_;
  runtime::OutputChannel& diagnostics_;
  runtime::Warnings& warnings_;
  mutable runtime::UnitGate gate_;
  std::unique_ptr<Unit> units_[kMaxUnit + 1];
  Console console_;
  std::vector<std::string> args_;
  std::size_t nextArg_ = 0;
  int questionInput_;
  std::atomic<ReplacedFile> replaced_{ReplacedFile::kNotWritten};
};

// Leading and trailing blanks removed.
std::string trim_name(std::string_view name);

}  // namespace korvane2::textio
