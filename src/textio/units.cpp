// Units, files and the console: how opening, writing, reading and closing a unit act on
// its file, and the input/output run-time failure reports.
// Byte-frozen: the run-time failure reports are the program's own bytes; tests hold them.
#include "textio/units.hpp"

#include "textio/file_names.hpp"
#include "textio/temporary_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvane2::textio {

namespace {

// Only the space counts as blank: a tab or other control character at either end stays in the
// name.
bool is_blank(char c) { return c == ' '; }

}  // namespace

// For "  A.DAT     " b stops at 2 and e at 7, giving "A.DAT"; an all-blank name ends with b equal
// to e and gives an empty string.
std::string trim_name(std::string_view name) {
  std::size_t b = 0, e = name.size();
  while (b < e && is_blank(name[b])) ++b;
  while (e > b && is_blank(name[e - 1])) --e;
  return std::string(name.substr(b, e - b));
}

// ---------------------------------------------------------------------------- Unit

Unit::Unit(UnitTable& table, int number, std::string name, int fd, dev_t dev, ino_t ino, Replacement replacement)
    : CharSource(1 << 16),
      table_(table),
      number_(number),
      name_(std::move(name)),
      fd_(fd),
      dev_(dev),
      ino_(ino),
      replacement_(std::move(replacement)) {}

Unit::~Unit() {
  if (fd_ >= 0) ::close(fd_);
}

void Unit::discard_temporary() const {
  if (writes_through_temporary()) table_.files().unlink(replacement_.temporary);
}

// A read interrupted by a signal is retried; any other failure returns -1 with errno kept, and 0
// is the end of the file.
long Unit::refill(char* buf, std::size_t cap) {
  for (;;) {
    ssize_t n = ::read(fd_, buf, cap);
    if (n >= 0) return static_cast<long>(n);
    if (errno != EINTR) return -1;
  }
}

// The 256 KiB buffer is allocated at the first write; each time it fills it is written out, and a
// write the file refuses ends the run with the write-fault report.
void Unit::write_bytes(const char* data, std::size_t size) {
  runtime::InterruptHold hold(table_.gate());
  if (!out_) out_.reset(new char[kBufferSize]);
  written_ = true;
  while (size > 0) {
    std::size_t room = kBufferSize - outLen_;
    std::size_t n = size < room ? size : room;
    std::memcpy(out_.get() + outLen_, data, n);
    outLen_ += n;
    data += n;
    size -= n;
    if (outLen_ == kBufferSize)
      if (const int error = flush()) table_.io_failure(kReportWriteFault, "WRITE", name_, std::strerror(error));
  }
}

// One hold over both writes keeps a line and its CR LF in one change of the unit.
void Unit::put_line(std::string_view line) {
  runtime::InterruptHold hold(table_.gate());
  write_bytes(line.data(), line.size());
  write_bytes("\r\n", 2);
}

// outLen_ is reset even when the write fails, so the lost bytes are not written again;
// writeFailed_ then keeps close_file from noting the file as written.
int Unit::flush() {
  if (outLen_ == 0) return 0;
  runtime::InterruptHold hold(table_.gate());
  const bool ok = runtime::write_all(fd_, out_.get(), outLen_);
  const int error = ok ? 0 : errno;
  outLen_ = 0;
  if (!ok) writeFailed_ = true;
  return error;
}

// The steps run flush, fsync (only for a written temporary, so its data is on disk before the
// rename), close, then rename or removal; each later step records its errno only while no earlier
// one failed, and EINTR from close is not counted.
int Unit::close_file() {
  runtime::InterruptHold hold(table_.gate());
  int error = flush();
  if (error == 0 && writes_through_temporary() && written_ && ::fsync(fd_) != 0) error = errno;
  if (fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR && error == 0) error = errno;
  fd_ = -1;
  if (writes_through_temporary()) {
    // Nothing written: the named file keeps its contents.
    if (error == 0 && written_ && table_.files().rename(replacement_.temporary, replacement_.target) != 0)
      error = errno;
    if (error != 0 || !written_) discard_temporary();
    // Cleared so that writes_through_temporary() is false from here on and no later
    // discard_temporary() unlinks by that name.
    replacement_.temporary.clear();
  }
  // A unit opened in place was noted kIncomplete when it was opened; only a clean close that wrote
  // records turns that into kWritten.
  if (error == 0 && written_ && !writeFailed_ && replacement_.guarded)
    table_.note_replaced_file(ReplacedFile::kWritten);
  return error;
}

// ------------------------------------------------------------------------- Console

void Console::put_line(std::string_view line) {
  runtime::InterruptHold hold(gate_);
  // The CR LF that ends a line is written only when the next line comes, so the last line stays
  // open until end_line. A line " hello" shows "hello"; a line of one character shows nothing but
  // still opens a line.
  if (lineOpen_) out_.write("\r\n", 2);
  // The first column is the line-control character; the system always puts a blank
  // there, which means "start on a new line", and it is not shown.
  if (line.size() > 1) out_.write(line.data() + 1, line.size() - 1);
  lineOpen_ = true;
}

void Console::end_line() {
  runtime::InterruptHold hold(gate_);
  if (lineOpen_) out_.write("\r\n", 2);
  lineOpen_ = false;
}

// ----------------------------------------------------------------------- UnitTable

UnitTable::UnitTable(const FileStore& files, runtime::OutputChannel& console, runtime::OutputChannel& diagnostics,
                     runtime::Warnings& warnings, std::vector<std::string> arguments, int questionInput)
    : files_(files),
      diagnostics_(diagnostics),
      warnings_(warnings),
      console_(console, gate_),
      args_(std::move(arguments)),
      questionInput_(questionInput) {}

// Numbers outside 0 to 9 give nullptr instead of an index outside units_.
Unit* UnitTable::unit(int number) const {
  if (number < 0 || number > kMaxUnit) return nullptr;
  return units_[number].get();
}

namespace {

// Failures of the process's own resources rather than of the file: never a statement's
// error branch.
bool resources_exhausted(int error) { return error == EMFILE || error == ENFILE || error == ENOMEM; }

// The report number of an open that failed with errno `error`.
int open_report(UnitUse use, int error) {
  // ENOENT on a read is F6416; on a write or replace the folder is missing, so it is F6412. EISDIR
  // and ENAMETOOLONG also fall to F6412, with their own messages.
  switch (error) {
    case ENOENT:
    case ENOTDIR: return use == UnitUse::kRead ? kReportNotFound : kReportBadName;
    case EACCES:
    case EPERM:
    case EROFS: return kReportAccessDenied;
    default: return kReportBadName;
  }
}

// The one-line message of that report: the cause in the report's own words where they
// exist, otherwise the system's.
std::string open_message(UnitUse use, int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return use == UnitUse::kRead ? "file not found" : "file name cannot be used: no such directory";
    case EACCES:
    case EPERM: return "permission to access file denied";
    case EISDIR: return "file name names a directory";
    case ENAMETOOLONG: return "file name cannot be used: name too long";
    default: return std::strerror(error);
  }
}

}  // namespace

void UnitTable::open_failure(UnitUse use, const std::string& name, int error) {
  io_failure(open_report(use, error), "OPEN", name, open_message(use, error).c_str());
}

int UnitTable::open_unit(int unit, const std::string& name, UnitUse use, bool errorBranch) {
  runtime::InterruptHold hold(gate_);
  // The report number is returned only with an error branch and a failure that is not the
  // process's own resources; otherwise open_failure throws and never returns.
  auto fail = [&](int error) -> int {
    if (errorBranch && !resources_exhausted(error)) return open_report(use, error);
    open_failure(use, name, error);
  };

  struct stat st {};
  const bool exists = files_.stat(name, st) == 0;
  // Kept at once, so that a read of a missing file reports the reason stat gave.
  const int statErrno = errno;
  if (exists) {
    // Opening the file a unit already holds changes nothing: its position and buffer stay.
    if (Unit* u = units_[unit].get(); u && u->same_file(st.st_dev, st.st_ino)) return 0;
  }
  // Any other file on this unit is flushed, closed and, if written through a temporary, put in
  // place before the new one is opened.
  if (units_[unit]) close_unit(unit);
  if (exists) {
    // Files are compared by device and inode, so another spelling or a link of a file held by
    // another unit is still refused.
    for (int other = 0; other <= kMaxUnit; ++other)
      if (other != unit && units_[other] && units_[other]->same_file(st.st_dev, st.st_ino)) {
        if (errorBranch) return kReportAlreadyConnected;
        io_failure(kReportAlreadyConnected, "OPEN", name, "file already connected to another unit");
      }
    if (S_ISDIR(st.st_mode)) return fail(EISDIR);
  }
  if (use == UnitUse::kRead && !exists) return fail(statErrno);

  // Only a new name or an existing regular file is replaced through a temporary; a device or pipe
  // falls through to a direct open.
  if (use == UnitUse::kReplace && (!exists || S_ISREG(st.st_mode))) {
    Replacement replacement;
    replacement.guarded = true;
    replacement.target = follow_links(files_, name);
    replacement.temporary = temporary_name(replacement.target);
    // In the table before the temporary file exists: whatever ends the run from here on
    // removes it.
    units_[unit] = std::make_unique<Unit>(*this, unit, name, -1, st.st_dev, st.st_ino, std::move(replacement));
    const int error = units_[unit]->create_temporary();
    if (error == 0) return 0;
    units_[unit].reset();
    // Only permission denied on an existing file falls back to writing it in place; any other
    // error, or a new name, is the open's failure.
    if (!exists || (error != EACCES && error != EPERM)) return fail(error);
    return open_in_place(unit, name);
  }

  // O_TRUNC cuts an output when it is opened; O_CLOEXEC keeps the descriptor out of child
  // processes and O_NOCTTY keeps a terminal from becoming the controlling one.
  const int flags = use == UnitUse::kRead ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
  const int fd = files_.open(name, flags | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return fail(errno);
  // A directory opens read-only without error, so the opened object itself is checked.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return fail(error);
  }
  Replacement replacement;
  if (use == UnitUse::kReplace) {
    // A device or a pipe: written as it comes.
    replacement.guarded = true;
    note_replaced_file(ReplacedFile::kIncomplete);
  }
  units_[unit] = std::make_unique<Unit>(*this, unit, name, fd, st.st_dev, st.st_ino, std::move(replacement));
  return 0;
}

void UnitTable::close_unit(int unit) {
  runtime::InterruptHold hold(gate_);
  // Moved out first, so the number is free even when a report throws; the Unit's destructor then
  // closes its descriptor.
  std::unique_ptr<Unit> u = std::move(units_[unit]);
  if (!u) return;
  // A failed flush removes the temporary, so the named file keeps its contents, and the report
  // throws before close_file is reached.
  if (const int error = u->flush()) {
    u->discard_temporary();
    io_failure(kReportWriteFault, "WRITE", u->name(), std::strerror(error));
  }
  if (const int error = u->close_file()) io_failure(kReportCloseFault, "CLOSE", u->name(), std::strerror(error));
}

void UnitTable::io_failure(int report, const char* statement, const std::string& name,
                           const char* message) {
  // Report 6416 on OPEN of "A.DAT" gives "\r\nrun-time error F6416: OPEN(A.DAT)\r\n- file not
  // found\r\n", carried out with exit status 1.
  std::string text = "\r\nrun-time error F" + std::to_string(report) + ": " + statement + "(" + name +
                     ")\r\n- " + message + "\r\n";
  throw runtime::RunTermination{runtime::kExitRunTimeFailure, text};
}

// After a failure a temporary is removed and its unit not closed, so nothing is renamed; units
// written in place are still closed so their buffered records reach the file.
void UnitTable::end_run(bool complete) {
  runtime::InterruptHold hold(gate_);
  for (auto& u : units_) {
    if (u && !complete) u->discard_temporary();
    if (u && (complete || !u->writes_through_temporary())) u->close_file();
    u.reset();
  }
  console_.end_line();
  // Reset so that a following run takes its blank names from the first argument again.
  nextArg_ = 0;
  const ReplacedFile replaced = replaced_;
  // Only a failed run that wrote a file in place says so; a temporary removed needs no word.
  if (!complete && (replaced == ReplacedFile::kOverwrittenIncomplete || replaced == ReplacedFile::kIncomplete)) {
    diagnostics_.write(std::string("korvane2: ") + replaced_file_outcome() + "\n");
  }
}

// Without writePending the buffers are dropped, since a unit may be in the middle of a change;
// temporary files are removed either way.
void UnitTable::emergency_flush(bool writePending) const {
  for (const auto& u : units_) {
    if (!u) continue;
    if (u->writes_through_temporary()) {
      u->discard_temporary();
    } else if (writePending && u->fd() >= 0) {
      runtime::write_all(u->fd(), u->pending_data(), u->pending_size());
    }
    if (u->fd() >= 0) ::close(u->fd());
  }
  if (writePending && console_.line_open() && console_.channel().fd() >= 0)
    runtime::write_all(console_.channel().fd(), "\r\n", 2);
}

const char* UnitTable::replaced_file_outcome() const {
  // kNotWritten falls to the last text.
  switch (replaced_.load()) {
    case ReplacedFile::kWritten: return "the initial-data file was written";
    case ReplacedFile::kOverwrittenIncomplete:
      return "the earlier initial-data file was overwritten in place and is now incomplete";
    case ReplacedFile::kIncomplete: return "the initial-data file was written in place and is incomplete";
    default: return "the initial-data file was not written";
  }
}

}  // namespace korvane2::textio
